#include "devtools/reflection/ExpressionError.h"
#include "devtools/syntax/Parser.h"
#include "devtools/syntax/SyntaxTree.h"

#include <gtest/gtest.h>

using namespace Xpron;
using namespace Xpron::Syntax;

namespace {

std::string Printed(const std::string& line)
{
    std::string printed;
    for (const auto& token : SyntaxTree::Lex(line)) {
        printed += token->ToString();
    }
    return printed;
}

std::vector<SyntaxType> Kinds(const std::string& line)
{
    std::vector<SyntaxType> kinds;
    for (const auto& token : SyntaxTree::Lex(line)) {
        kinds.push_back(token->Type());
    }
    kinds.pop_back();
    return kinds;
}

std::string ErrorOf(const std::string& line)
{
    try {
        SyntaxTree::Parse(line);
    } catch (const ExpressionError& error) {
        EXPECT_EQ(error.Kind(), ErrorKind::Syntax) << line;
        return error.what();
    }
    return "";
}

// The nodes below the root, depth first, by kind.
void Walk(const SyntaxNode* node, std::vector<std::string>& kinds)
{
    kinds.push_back(base::EnumName(node->Type()));
    for (const SyntaxNode* child : node->GetChildren()) {
        if (child) {
            Walk(child, kinds);
        }
    }
}

} // namespace

TEST(SyntaxTest, TokensPrintTheirKindTextAndValue)
{
    const std::pair<std::string, std::string> cases[] = {
        {"42", "(IntLiteral, 42, 42)(EndOfFile, , ~)"},
        {"null", "(NullKeyword, null, ~)(EndOfFile, , ~)"},
        {"true", "(TrueKeyword, true, True)(EndOfFile, , ~)"},
        {"1.5", "(FloatLiteral, 1.5, 1.5)(EndOfFile, , ~)"},
        {"2147483647", "(IntLiteral, 2147483647, 2147483647)(EndOfFile, , ~)"},
        {"2147483648", "(LongLiteral, 2147483648, 2147483648)(EndOfFile, , ~)"},
        {R"("say""hi""")", R"((StringLiteral, "say""hi""", say"hi")(EndOfFile, , ~))"},
        {R"("a\n")", R"((StringLiteral, "a\n", a\n)(EndOfFile, , ~))"},
        {"  ", "(EndOfFile, , ~)"},
        {"_a1 True 水位",
         "(IdentifierToken, _a1, ~)(IdentifierToken, True, ~)(IdentifierToken, 水位, ~)(EndOfFile, , ~)"},
    };
    for (const auto& [line, tokens] : cases) {
        EXPECT_EQ(Printed(line), tokens) << line;
    }
    EXPECT_EQ(SyntaxTree::Lex("  ab  c")[1]->Position(), 6);
}

TEST(SyntaxTest, SignsAndNumbersSplitWhereTheLanguageSays)
{
    using enum SyntaxType;
    const std::pair<std::string, std::vector<SyntaxType>> cases[] = {
        {"a/2", {IdentifierToken, DivideToken, IntLiteral}},
        {"a==b", {IdentifierToken, EqualsEqualsToken, IdentifierToken}},
        {"a===b", {IdentifierToken, EqualsEqualsToken, EqualsToken, IdentifierToken}},
        {"1.2.3", {FloatLiteral, DotToken, IntLiteral}},
        {"1.x", {FloatLiteral, IdentifierToken}},
        {"12ab", {IntLiteral, IdentifierToken}},
        {">>", {CloseAngleBracketToken, CloseAngleBracketToken}},
        {"new typeof var using out false",
         {NewKeyword, TypeOfKeyword, VarKeyword, UsingKeyword, OutKeyword, FalseKeyword}},
    };
    for (const auto& [line, kinds] : cases) {
        EXPECT_EQ(Kinds(line), kinds) << line;
    }
}

TEST(SyntaxTest, FloatsReadTheSameUnderEveryLocale)
{
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    const std::string kept = before ? before : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_EQ(SyntaxTree::Lex("2.5")[0]->Value(), Value(2.5F));
    }
    std::setlocale(LC_NUMERIC, kept.c_str());
    EXPECT_EQ(SyntaxTree::Lex("2.5")[0]->Value(), Value(2.5F));
    EXPECT_EQ(SyntaxTree::Lex("3.")[0]->Value(), Value(3.0F));
}

TEST(SyntaxTest, BadLinesNameWhatIsWrong)
{
    const std::pair<std::string, std::string> cases[] = {
        {"a;", "Illegal character: ;"},
        {R"("open)", "Syntax Error: illegal string open"},
        {"9223372036854775808", "Syntax Error: illegal number 9223372036854775808"},
        {"   ", "Syntax Error: Unexpected token (EndOfFile, , ~)"},
        {"+1", "Syntax Error: Unexpected token (PlusToken, +, ~)"},
        {"(a)", "Syntax Error: Unexpected token (OpenParenthesisToken, (, ~)"},
        {"a<b", "Syntax Error: unexpected token '' while CloseAngleBracketToken expected"},
        {"a<b>", "Syntax Error: unexpected token '' while OpenParenthesisToken expected"},
        {"typeof x", "Syntax Error: unexpected token 'x' while OpenParenthesisToken expected"},
        {"a.1", "Syntax Error: unexpected token '1' while IdentifierToken expected"},
        {"f(a,,b)", "Syntax Error: Unexpected token (CommaToken, ,, ~)"},
        // Tokens after the expression are refused.
        {"x = 1 + 2", "Syntax Error: unexpected token '+' while EndOfFile expected"},
        {"a b", "Syntax Error: unexpected token 'b' while EndOfFile expected"},
        {"a[1) + 2", "Syntax Error: unexpected token '+' while EndOfFile expected"},
        {std::string(Parser::kMaxDepth + 1, '-') + "1",
         "Syntax Error: the expression is nested more than 64 levels deep"},
    };
    for (const auto& [line, message] : cases) {
        EXPECT_EQ(ErrorOf(line), message) << line;
    }
    EXPECT_EQ(ErrorOf(std::string(Parser::kMaxDepth - 1, '-') + "1"), "");
}

TEST(SyntaxTest, ExpressionsNestAsTheGrammarSays)
{
    const auto assignment = SyntaxTree::Parse("a = b = 5");
    const auto* outer = dynamic_cast<AssignmentExpressionSyntax*>(assignment->Root());
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->Left->Text(), "a");
    EXPECT_EQ(outer->Right->Type(), SyntaxType::AssignmentExpression);

    const auto call = SyntaxTree::Parse("f(a, b,)");
    const auto* invocation = dynamic_cast<InvocationExpressionSyntax*>(call->Root());
    ASSERT_TRUE(invocation);
    EXPECT_EQ(invocation->ParenthesisedArgumentList->Count(), 2);

    // Whatever follows the key closes an index, the end of the line too.
    for (const std::string line : {"a[1]", "a[1)", "a[1"}) {
        const auto indexed = SyntaxTree::Parse(line);
        const auto* access = dynamic_cast<IndexAccessExpressionSyntax*>(indexed->Root());
        ASSERT_TRUE(access) << line;
        EXPECT_EQ(access->Expression->Text(), "a") << line;
        EXPECT_EQ(access->Key->Type(), SyntaxType::IntLiteral) << line;
        EXPECT_EQ(indexed->GetParent(access->CloseSquareBracket.Get()), access) << line;
    }

    const auto dotted = SyntaxTree::Parse("A.B.C");
    EXPECT_EQ(dotted->Root()->Text(), "A.B.C");
    EXPECT_EQ(dotted->GetParent(dotted->Root()), nullptr);

    const auto made = SyntaxTree::Parse("new L<T>(x, 1)");
    std::vector<std::string> kinds;
    Walk(made->Root(), kinds);
    const std::vector<std::string> expected{"ConstructorExpression",
                                            "KeywordExpression",
                                            "NewKeyword",
                                            "GenericInvocationExpression",
                                            "IdentifierName",
                                            "IdentifierToken",
                                            "GenericArgumentList",
                                            "OpenAngleBracketToken",
                                            "Argument",
                                            "IdentifierName",
                                            "IdentifierToken",
                                            "CloseAngleBracketToken",
                                            "ArgumentList",
                                            "OpenParenthesisToken",
                                            "Argument",
                                            "IdentifierName",
                                            "IdentifierToken",
                                            "CommaToken",
                                            "Argument",
                                            "IntLiteral",
                                            "IntLiteral",
                                            "CloseParenthesisToken"};
    EXPECT_EQ(kinds, expected);
    const SyntaxNode* name = made->Root()->GetChildren()[1]->GetChildren()[0];
    EXPECT_EQ(name->Parent()->Type(), SyntaxType::GenericInvocationExpression);
}
