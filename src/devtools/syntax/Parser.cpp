/*
 * Builds the syntax tree of one line by recursive descent. The constructor lexes everything into
 * m_Tokens, and the parse methods then walk that list through m_Position. ParseExpression() is the
 * centre: it reads a term, completes it if the term is a keyword, and wraps it in the postfix
 * operations that follow; nested expressions come back to it, which is how the depth limit sees
 * them. Errors are thrown as syntax errors, with no attempt to recover.
 */
#include "devtools/syntax/Parser.h"

#include "base/text/EnumNames.h"
#include "devtools/reflection/ExpressionError.h"
#include "devtools/syntax/Lexer.h"
#include "devtools/syntax/SyntaxDefinition.h"
#include "devtools/syntax/SyntaxTree.h"

namespace Xpron::Syntax {

namespace {

[[noreturn]] void Fail(const std::string& message)
{
    throw ExpressionError(ErrorKind::Syntax, message);
}

// Narrows an expression to one node class; the result is empty when the expression is of another
// class, and callers use that as their test.
template <class T>
base::Ptr<T> As(const ExpressionPtr& expression)
{
    return expression.As<T>();
}

} // namespace

Parser::Parser(const SyntaxTree& tree) : m_SyntaxTree(tree)
{
    Lexer lexer(tree);
    // The list ends with an EndOfFile token and so is not empty, which PeekToken() relies on.
    // Lexical errors are thrown from here, before Parse() is called.
    do {
        m_Tokens.push_back(lexer.NextToken());
    } while (m_Tokens.back()->Type() != SyntaxType::EndOfFile);
}

SyntaxToken* Parser::PeekToken(int offset) const
{
    const size_t index = m_Position + static_cast<size_t>(offset);
    // Past the end the final EndOfFile token is repeated, so looking ahead needs no check. The
    // pointer is borrowed from m_Tokens.
    return index < m_Tokens.size() ? m_Tokens[index].Get() : m_Tokens.back().Get();
}

TokenPtr Parser::EatToken()
{
    TokenPtr token = CurrentToken();
    // Only the position moves; the token stays in m_Tokens, so Tokens() still lists the whole
    // line. Eating the EndOfFile token moves the position past the list, and PeekToken() goes on
    // answering EndOfFile.
    ++m_Position;
    return token;
}

TokenPtr Parser::ExpectToken(SyntaxType type)
{
    if (CurrentToken()->Type() != type) {
        Fail("Syntax Error: unexpected token '" + CurrentToken()->Text() + "' while " + base::EnumName(type) +
             " expected");
    }
    return EatToken();
}

ExpressionPtr Parser::Parse()
{
    ExpressionPtr expression = ParseExpression();
    // The whole line or nothing: a line such as "x = 1 + 2" would otherwise store 1 and drop the rest unseen.
    ExpectToken(SyntaxType::EndOfFile);
    return expression;
}

ExpressionPtr Parser::ParseExpression()
{
    // Counts the calls that are active at once. With 63 minus signs before a 1 the literal is read
    // by the 64th call and passes; with 64 signs a 65th call finds m_Depth at 64 and fails. Chains
    // such as a.b.c are read by the loop of ParsePostfix() and use no depth of their own.
    if (m_Depth >= kMaxDepth) {
        Fail("Syntax Error: the expression is nested more than " + std::to_string(kMaxDepth) + " levels deep");
    }
    ++m_Depth;
    ExpressionPtr term = ParseTerm();
    // ParseTerm() returns a bare keyword node for "new", "typeof", "var" and "using"; the rest of
    // the form is read here. "out" comes back already complete, as another class.
    if (auto keyword = As<KeywordExpressionSyntax>(term)) {
        term = ParseKeywordForm(std::move(keyword));
    }
    // Also applied to a finished keyword form, so that typeof(x).Name takes a member of the typeof
    // expression.
    ExpressionPtr expression = ParsePostfix(std::move(term));
    --m_Depth;
    return expression;
}

ExpressionPtr Parser::ParseTerm()
{
    const SyntaxTree* tree = &m_SyntaxTree;
    if (SyntaxDefinition::IsLiteral(CurrentToken()->Type())) {
        return base::New<LiteralExpressionSyntax>(tree, EatToken());
    }
    switch (CurrentToken()->Type()) {
    case SyntaxType::MinusToken: {
        // Eaten in a statement of its own because C++ leaves the order in which call arguments are
        // evaluated open; the operand must be read after the sign. The operand is a whole
        // expression, so -a.b(1) negates the result of the call.
        TokenPtr minus = EatToken();
        return base::New<UnaryExpressionSyntax>(tree, std::move(minus), ParseExpression());
    }
    case SyntaxType::DollarToken: {
        TokenPtr dollar = EatToken();
        return base::New<StringInterpolationExpressionSyntax>(tree, std::move(dollar),
                                                              As<LiteralExpressionSyntax>(ParseExpression()));
    }
    case SyntaxType::IdentifierToken:
        return base::New<IdentifierNameSyntax>(tree, EatToken());
    case SyntaxType::NewKeyword:
    case SyntaxType::TypeOfKeyword:
    case SyntaxType::VarKeyword:
    case SyntaxType::UsingKeyword:
        return base::New<KeywordExpressionSyntax>(tree, EatToken());
    case SyntaxType::OutKeyword: {
        auto keyword = base::New<KeywordExpressionSyntax>(tree, EatToken());
        auto name = base::New<IdentifierNameSyntax>(tree, ExpectToken(SyntaxType::IdentifierToken));
        return base::New<OutExpressionSyntax>(tree, std::move(keyword), std::move(name));
    }
    default:
        // An opening parenthesis ends up here too: parentheses belong to argument lists and typeof
        // and do not group expressions.
        Fail("Syntax Error: Unexpected token " + CurrentToken()->ToString());
    }
}

ExpressionPtr Parser::ParseKeywordForm(base::Ptr<KeywordExpressionSyntax> keyword)
{
    const SyntaxTree* tree = &m_SyntaxTree;
    switch (keyword->KeywordToken->Type()) {
    case SyntaxType::NewKeyword:
        // The operand is read with its postfix operations, so the brackets after the type name are
        // already part of an invocation. A generic invocation passes the cast as well, being
        // derived from the plain one.
        return base::New<ConstructorExpressionSyntax>(tree, std::move(keyword),
                                                      As<InvocationExpressionSyntax>(ParseExpression()));
    case SyntaxType::TypeOfKeyword: {
        TokenPtr open = ExpectToken(SyntaxType::OpenParenthesisToken);
        ExpressionPtr type = ParseExpression();
        TokenPtr close = ExpectToken(SyntaxType::CloseParenthesisToken);
        return base::New<TypeOfExpressionSyntax>(tree, std::move(keyword), std::move(open), std::move(type),
                                                 std::move(close));
    }
    case SyntaxType::VarKeyword:
        // In "var x = 1" the operand is the assignment x = 1, since ParsePostfix() consumes the
        // equals sign.
        return base::New<DeclarationExpressionSyntax>(tree, std::move(keyword),
                                                      As<AssignmentExpressionSyntax>(ParseExpression()));
    default:
        return base::New<UsingExpressionSyntax>(tree, std::move(keyword), ParseExpression());
    }
}

ExpressionPtr Parser::ParsePostfix(ExpressionPtr expression)
{
    const SyntaxTree* tree = &m_SyntaxTree;
    while (true) {
        switch (CurrentToken()->Type()) {
        case SyntaxType::DotToken: {
            TokenPtr dot = EatToken();
            auto name = base::New<IdentifierNameSyntax>(tree, ExpectToken(SyntaxType::IdentifierToken));
            expression =
                base::New<MemberAccessExpressionSyntax>(tree, std::move(expression), std::move(dot), std::move(name));
            break;
        }
        case SyntaxType::OpenParenthesisToken:
            expression =
                base::New<InvocationExpressionSyntax>(tree, std::move(expression), ParseParenthesisedArguments());
            break;
        // After an expression "<" can only open a generic call, as there is no comparison rule.
        // The two lists are read into locals to fix their order, and the parenthesised one is
        // required.
        case SyntaxType::OpenAngleBracketToken: {
            auto generic = ParseGenericArguments();
            auto arguments = ParseParenthesisedArguments();
            expression = base::New<GenericInvocationExpressionSyntax>(tree, std::move(expression), std::move(generic),
                                                                      std::move(arguments));
            break;
        }
        case SyntaxType::OpenSquareBracketToken: {
            TokenPtr open = EatToken();
            ExpressionPtr key = ParseExpression();
            // Whatever follows the key closes the index, so "a[1" at the end of a line reads as "a[1]".
            TokenPtr close = EatToken();
            expression = base::New<IndexAccessExpressionSyntax>(tree, std::move(expression), std::move(open),
                                                                std::move(key), std::move(close));
            break;
        }
        case SyntaxType::EqualsToken: {
            TokenPtr equals = EatToken();
            // Returns instead of looping, because the right side has taken all postfix operations
            // that follow. Assignments therefore nest to the right: a = b = 1 is a = (b = 1).
            return base::New<AssignmentExpressionSyntax>(tree, std::move(expression), std::move(equals),
                                                         ParseExpression());
        }
        default:
            return expression;
        }
    }
}

std::vector<base::Ptr<SyntaxNode>> Parser::ParseArguments(SyntaxType close)
{
    std::vector<base::Ptr<SyntaxNode>> nodes;
    // The closing bracket is left for the caller to eat. Stopping at the end of the line as well
    // lets the caller's ExpectToken() report the missing bracket. As the test is repeated after
    // each comma, "f(1,)" is accepted with one argument.
    while (CurrentToken()->Type() != close && CurrentToken()->Type() != SyntaxType::EndOfFile) {
        nodes.push_back(base::New<ArgumentSyntax>(&m_SyntaxTree, ParseExpression()));
        if (CurrentToken()->Type() != SyntaxType::CommaToken) {
            break;
        }
        nodes.push_back(ExpectToken(SyntaxType::CommaToken));
    }
    return nodes;
}

base::Ptr<ParenthesisedArgumentListSyntax> Parser::ParseParenthesisedArguments()
{
    TokenPtr open = ExpectToken(SyntaxType::OpenParenthesisToken);
    // For "(1, 2)" the nodes are argument, comma, argument; for "()" there are none.
    SeparatedSyntaxList<ArgumentSyntax> arguments(ParseArguments(SyntaxType::CloseParenthesisToken));
    TokenPtr close = ExpectToken(SyntaxType::CloseParenthesisToken);
    return base::New<ParenthesisedArgumentListSyntax>(&m_SyntaxTree, std::move(open), std::move(arguments),
                                                      std::move(close));
}

base::Ptr<GenericArgumentListSyntax> Parser::ParseGenericArguments()
{
    TokenPtr open = ExpectToken(SyntaxType::OpenAngleBracketToken);
    SeparatedSyntaxList<ArgumentSyntax> arguments(ParseArguments(SyntaxType::CloseAngleBracketToken));
    TokenPtr close = ExpectToken(SyntaxType::CloseAngleBracketToken);
    return base::New<GenericArgumentListSyntax>(&m_SyntaxTree, std::move(open), std::move(arguments), std::move(close));
}

} // namespace Xpron::Syntax
