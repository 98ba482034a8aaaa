/*
 * Defines the node classes that the parser builds, one for each form of expression plus the
 * argument lists. A node holds its parts as constant pointers set at construction, and
 * GetChildren() returns them in the order of the line, tokens included. The shape of a tree is
 * thus fixed; what changes later is the stored values, the type and symbol records and the text of
 * identifiers. Type() tells the forms apart without a cast.
 */
#pragma once

#include "devtools/syntax/SeparatedSyntaxList.h"
#include "devtools/syntax/SyntaxNode.h"
#include "devtools/syntax/SyntaxToken.h"

namespace Xpron::Syntax {

using TokenPtr = base::Ptr<SyntaxToken>;
using ExpressionPtr = base::Ptr<ExpressionSyntax>;

// Wraps one argument so that a list can hold arguments and commas alike as SyntaxNodes. It is not
// an expression itself: name, type record and value are read through Expression, as
// GetArgumentTypes() does.
class ArgumentSyntax final : public SyntaxNode
{
public:
    ArgumentSyntax(const SyntaxTree* tree, ExpressionPtr expression)
        : SyntaxNode(tree), Expression(std::move(expression))
    {}
    SyntaxType Type() const override { return SyntaxType::Argument; }
    std::vector<SyntaxNode*> GetChildren() const override { return {Expression.Get()}; }

    const ExpressionPtr Expression;
};

/// The arguments of a call or of a generic list, between their brackets.
class ArgumentListSyntax : public SyntaxNode
{
public:
    ArgumentListSyntax(const SyntaxTree* tree, TokenPtr open, SeparatedSyntaxList<ArgumentSyntax> arguments,
                       TokenPtr close)
        : SyntaxNode(tree), Open(std::move(open)), Arguments(std::move(arguments)), Close(std::move(close))
    {}
    int Count() const { return Arguments.Count(); }
    /// The type of each argument's value, null where that value is null.
    virtual std::vector<const Xpron::Type*> GetArgumentTypes() const;
    // Open and close brackets come first and last, with the arguments and their commas between
    // them.
    std::vector<SyntaxNode*> GetChildren() const override;

    const TokenPtr Open;
    // May be empty, as in "f()", and then Count() is 0.
    const SeparatedSyntaxList<ArgumentSyntax> Arguments;
    const TokenPtr Close;
};

// The list of ordinary arguments, whose types are those of their values. Until an argument has
// been evaluated its value is null and so is its type; literals have theirs from the lexer.
class ParenthesisedArgumentListSyntax final : public ArgumentListSyntax
{
public:
    using ArgumentListSyntax::ArgumentListSyntax;
    SyntaxType Type() const override { return SyntaxType::ArgumentList; }
};

// The list between angle brackets. Its arguments name types instead of having values that matter,
// hence the override of GetArgumentTypes().
class GenericArgumentListSyntax final : public ArgumentListSyntax
{
public:
    using ArgumentListSyntax::ArgumentListSyntax;
    SyntaxType Type() const override { return SyntaxType::GenericArgumentList; }
    /// The first type that each argument was found to name.
    std::vector<const Xpron::Type*> GetArgumentTypes() const override;
};

// A single name, be it a variable, a member or a type. Words such as "int" arrive here too, since
// the lexer does not treat them as keywords.
class IdentifierNameSyntax final : public ExpressionSyntax
{
public:
    IdentifierNameSyntax(const SyntaxTree* tree, TokenPtr identifier)
        : ExpressionSyntax(tree), Identifier(std::move(identifier))
    {}
    SyntaxType Type() const override { return SyntaxType::IdentifierName; }
    std::vector<SyntaxNode*> GetChildren() const override { return {Identifier.Get()}; }
    std::optional<std::string> Text() const override { return Identifier->Text(); }
    // Changes the token itself, which is the same object as in the parser's token list, so the new
    // text is seen there as well.
    void SetText(std::string text) { Identifier->SetText(std::move(text)); }

    const TokenPtr Identifier;
};

// A literal adds nothing to its token: both the type and the value are the token's. Code that
// switches on Type() therefore meets IntLiteral or NullKeyword here, not one common kind.
class LiteralExpressionSyntax final : public ExpressionSyntax
{
public:
    LiteralExpressionSyntax(const SyntaxTree* tree, TokenPtr literal)
        : ExpressionSyntax(tree), LiteralSyntaxToken(std::move(literal))
    {}
    SyntaxType Type() const override { return LiteralSyntaxToken->Type(); }
    // Answers from the token, so a value stored on this node with the inherited SetValue() is not
    // what this returns.
    const Xpron::Value& Value() const override { return LiteralSyntaxToken->Value(); }
    std::vector<SyntaxNode*> GetChildren() const override { return {LiteralSyntaxToken.Get()}; }

    const TokenPtr LiteralSyntaxToken;
};

// The keyword at the head of a form. Type() is the same for all of them; which keyword it is must
// be read from KeywordToken->Type(), as Parser::ParseKeywordForm() does.
class KeywordExpressionSyntax final : public ExpressionSyntax
{
public:
    KeywordExpressionSyntax(const SyntaxTree* tree, TokenPtr keyword)
        : ExpressionSyntax(tree), KeywordToken(std::move(keyword))
    {}
    SyntaxType Type() const override { return SyntaxType::KeywordExpression; }
    std::vector<SyntaxNode*> GetChildren() const override { return {KeywordToken.Get()}; }

    const TokenPtr KeywordToken;
};

// A call with parentheses. It is not final because the generic call derives from it, so a cast to
// this class accepts both; test for the generic class first where the difference matters.
class InvocationExpressionSyntax : public ExpressionSyntax
{
public:
    InvocationExpressionSyntax(const SyntaxTree* tree, ExpressionPtr expression,
                               base::Ptr<ParenthesisedArgumentListSyntax> arguments)
        : ExpressionSyntax(tree), Expression(std::move(expression)), ParenthesisedArgumentList(std::move(arguments))
    {}
    SyntaxType Type() const override { return SyntaxType::InvocationExpression; }
    std::vector<SyntaxNode*> GetChildren() const override
    {
        return {Expression.Get(), ParenthesisedArgumentList.Get()};
    }
    // The types of the values in parentheses, in a generic call too; call it once the arguments
    // have been evaluated.
    std::vector<const Xpron::Type*> GetArgumentTypes() const { return ParenthesisedArgumentList->GetArgumentTypes(); }

    // What is being called: for a.f(1) the member access a.f, and for f(1)(2) the inner call f(1).
    const ExpressionPtr Expression;
    const base::Ptr<ParenthesisedArgumentListSyntax> ParenthesisedArgumentList;
};

// A call such as f<int>(1). The parser requires the parentheses, so both lists are present.
class GenericInvocationExpressionSyntax final : public InvocationExpressionSyntax
{
public:
    GenericInvocationExpressionSyntax(const SyntaxTree* tree, ExpressionPtr expression,
                                      base::Ptr<GenericArgumentListSyntax> generic,
                                      base::Ptr<ParenthesisedArgumentListSyntax> arguments)
        : InvocationExpressionSyntax(tree, std::move(expression), std::move(arguments)),
          GenericArgumentList(std::move(generic))
    {}
    SyntaxType Type() const override { return SyntaxType::GenericInvocationExpression; }
    std::vector<SyntaxNode*> GetChildren() const override
    {
        // The generic list stands before the parentheses, as it does in the line.
        return {Expression.Get(), GenericArgumentList.Get(), ParenthesisedArgumentList.Get()};
    }
    // Reads the type records of the arguments in angle brackets, so these must have been resolved
    // first; an unresolved one gives null.
    std::vector<const Xpron::Type*> GetGenericArgumentTypes() const { return GenericArgumentList->GetArgumentTypes(); }

    const base::Ptr<GenericArgumentListSyntax> GenericArgumentList;
};

// The "new" form. Type name and arguments are not stored separately but taken from the call that
// follows the keyword: for new A(1) the call's Expression is A and its list holds 1.
class ConstructorExpressionSyntax final : public ExpressionSyntax
{
public:
    ConstructorExpressionSyntax(const SyntaxTree* tree, base::Ptr<KeywordExpressionSyntax> keyword,
                                base::Ptr<InvocationExpressionSyntax> method)
        : ExpressionSyntax(tree), New(std::move(keyword)), MethodExpression(std::move(method))
    {}
    SyntaxType Type() const override { return SyntaxType::ConstructorExpression; }
    // The second pointer is null when MethodExpression is empty.
    std::vector<SyntaxNode*> GetChildren() const override { return {New.Get(), MethodExpression.Get()}; }
    // This, ArgumentList() and GetArgumentTypes() go through MethodExpression and require that it
    // is not empty.
    ExpressionSyntax* TypeExpression() const { return MethodExpression->Expression.Get(); }
    ParenthesisedArgumentListSyntax* ArgumentList() const { return MethodExpression->ParenthesisedArgumentList.Get(); }
    // Null for a plain call and for an empty MethodExpression; this makes it the test for a
    // generic type.
    GenericArgumentListSyntax* GenericArgumentList() const;
    std::vector<const Xpron::Type*> GetArgumentTypes() const { return MethodExpression->GetArgumentTypes(); }
    /// Renames the type's identifier to the registered name of the closed generic type.
    void ResolveGenericType() const;

    const base::Ptr<KeywordExpressionSyntax> New;
    const base::Ptr<InvocationExpressionSyntax> MethodExpression; ///< Empty when `new` was not followed by a call.
};

// One pair of square brackets with one key. Further pairs nest on the left: in a[1][2] the outer
// node has a[1] as its Expression and 2 as its Key.
class IndexAccessExpressionSyntax final : public ExpressionSyntax
{
public:
    IndexAccessExpressionSyntax(const SyntaxTree* tree, ExpressionPtr expression, TokenPtr open, ExpressionPtr key,
                                TokenPtr close)
        : ExpressionSyntax(tree),
          Expression(std::move(expression)),
          OpenSquareBracket(std::move(open)),
          Key(std::move(key)),
          CloseSquareBracket(std::move(close))
    {}
    SyntaxType Type() const override { return SyntaxType::IndexAccessExpression; }
    std::vector<SyntaxNode*> GetChildren() const override
    {
        return {Expression.Get(), OpenSquareBracket.Get(), Key.Get(), CloseSquareBracket.Get()};
    }

    const ExpressionPtr Expression;
    const TokenPtr OpenSquareBracket;
    const ExpressionPtr Key;
    // The token that followed the key, whatever its type; for "a[1" it is the EndOfFile token.
    const TokenPtr CloseSquareBracket;
};

// A sign before an expression; the parser builds it for the minus alone. A negative number is such
// a node over an unsigned literal, so -1 is not a LiteralExpressionSyntax.
class UnaryExpressionSyntax final : public ExpressionSyntax
{
public:
    UnaryExpressionSyntax(const SyntaxTree* tree, TokenPtr op, ExpressionPtr operand)
        : ExpressionSyntax(tree), Operator(std::move(op)), Operand(std::move(operand))
    {}
    SyntaxType Type() const override { return SyntaxType::UnaryExpression; }
    std::vector<SyntaxNode*> GetChildren() const override { return {Operator.Get(), Operand.Get()}; }

    const TokenPtr Operator;
    // All that follows the sign, postfix operations included: for -a.b it is a.b.
    const ExpressionPtr Operand;
};

/// Known to the language but built by no rule of the parser.
class BinaryExpressionSyntax final : public ExpressionSyntax
{
public:
    BinaryExpressionSyntax(const SyntaxTree* tree, ExpressionPtr left, TokenPtr op, ExpressionPtr right)
        : ExpressionSyntax(tree), Left(std::move(left)), Operator(std::move(op)), Right(std::move(right))
    {}
    SyntaxType Type() const override { return SyntaxType::BinaryExpression; }
    std::vector<SyntaxNode*> GetChildren() const override { return {Left.Get(), Operator.Get(), Right.Get()}; }

    const ExpressionPtr Left;
    const TokenPtr Operator;
    const ExpressionPtr Right;
};

// One dot and the name to its right. Longer chains nest on the left: a.b.c has a.b as its
// Expression and c as its Name.
class MemberAccessExpressionSyntax final : public ExpressionSyntax
{
public:
    MemberAccessExpressionSyntax(const SyntaxTree* tree, ExpressionPtr expression, TokenPtr dot,
                                 base::Ptr<IdentifierNameSyntax> name)
        : ExpressionSyntax(tree),
          Expression(std::move(expression)),
          OperatorToken(std::move(dot)),
          Name(std::move(name))
    {}
    SyntaxType Type() const override { return SyntaxType::MemberAccessExpression; }
    std::vector<SyntaxNode*> GetChildren() const override
    {
        return {Expression.Get(), OperatorToken.Get(), Name.Get()};
    }
    /// The left side's text, a dot and the name; a left side without text adds nothing.
    std::optional<std::string> Text() const override;

    const ExpressionPtr Expression;
    const TokenPtr OperatorToken;
    // A node and not a bare token, so that it can carry type and symbol records and be renamed
    // through SetText().
    const base::Ptr<IdentifierNameSyntax> Name;
};

// Left, an equals sign and everything to the right of it. The parser puts any expression on the
// left, so whether it can be assigned to has to be decided by the code that evaluates the node.
class AssignmentExpressionSyntax final : public ExpressionSyntax
{
public:
    AssignmentExpressionSyntax(const SyntaxTree* tree, ExpressionPtr left, TokenPtr equals, ExpressionPtr right)
        : ExpressionSyntax(tree), Left(std::move(left)), EqualsToken(std::move(equals)), Right(std::move(right))
    {}
    SyntaxType Type() const override { return SyntaxType::AssignmentExpression; }
    std::vector<SyntaxNode*> GetChildren() const override { return {Left.Get(), EqualsToken.Get(), Right.Get()}; }

    const ExpressionPtr Left;
    const TokenPtr EqualsToken;
    // In a = b = 1 this is the inner assignment b = 1.
    const ExpressionPtr Right;
};

// The typeof form. Unlike "new", it owns its parentheses, which the parser demands, so all parts
// are present.
class TypeOfExpressionSyntax final : public ExpressionSyntax
{
public:
    TypeOfExpressionSyntax(const SyntaxTree* tree, base::Ptr<KeywordExpressionSyntax> keyword, TokenPtr open,
                           ExpressionPtr type, TokenPtr close)
        : ExpressionSyntax(tree),
          TypeOfKeywordToken(std::move(keyword)),
          OpenParenthesisToken(std::move(open)),
          TypeExpression(std::move(type)),
          CloseParenthesisToken(std::move(close))
    {}
    SyntaxType Type() const override { return SyntaxType::TypeOfExpression; }
    std::vector<SyntaxNode*> GetChildren() const override
    {
        return {TypeOfKeywordToken.Get(), OpenParenthesisToken.Get(), TypeExpression.Get(),
                CloseParenthesisToken.Get()};
    }

    const base::Ptr<KeywordExpressionSyntax> TypeOfKeywordToken;
    const TokenPtr OpenParenthesisToken;
    // Parsed as an ordinary expression; nothing at this stage ensures that it names a type.
    const ExpressionPtr TypeExpression;
    const TokenPtr CloseParenthesisToken;
};

// The "var" form, a keyword in front of a complete assignment.
class DeclarationExpressionSyntax final : public ExpressionSyntax
{
public:
    DeclarationExpressionSyntax(const SyntaxTree* tree, base::Ptr<KeywordExpressionSyntax> keyword,
                                base::Ptr<AssignmentExpressionSyntax> assignment)
        : ExpressionSyntax(tree), VarKeywordToken(std::move(keyword)), Assignment(std::move(assignment))
    {}
    SyntaxType Type() const override { return SyntaxType::DeclarationExpression; }
    std::vector<SyntaxNode*> GetChildren() const override { return {VarKeywordToken.Get(), Assignment.Get()}; }
    // Requires an Assignment. The result is none when the left side has no text, as with a call,
    // and a dotted text when the left side is a member access.
    std::optional<std::string> VariableName() const { return Assignment->Left->Text(); }

    const base::Ptr<KeywordExpressionSyntax> VarKeywordToken;
    const base::Ptr<AssignmentExpressionSyntax> Assignment; ///< Empty when `var` was not followed by an assignment.
};

// The "using" form. The parser takes any expression after the keyword and leaves its meaning to
// the evaluator.
class UsingExpressionSyntax final : public ExpressionSyntax
{
public:
    UsingExpressionSyntax(const SyntaxTree* tree, base::Ptr<KeywordExpressionSyntax> keyword, ExpressionPtr expression)
        : ExpressionSyntax(tree), UsingKeywordToken(std::move(keyword)), Expression(std::move(expression))
    {}
    SyntaxType Type() const override { return SyntaxType::UsingExpression; }
    std::vector<SyntaxNode*> GetChildren() const override { return {UsingKeywordToken.Get(), Expression.Get()}; }

    const base::Ptr<KeywordExpressionSyntax> UsingKeywordToken;
    const ExpressionPtr Expression;
};

// An "out" with a single identifier, as in f(out x), where it is the Expression of an argument.
// The parser fails when another token follows the keyword, so Identifier is present.
class OutExpressionSyntax final : public ExpressionSyntax
{
public:
    OutExpressionSyntax(const SyntaxTree* tree, base::Ptr<KeywordExpressionSyntax> keyword,
                        base::Ptr<IdentifierNameSyntax> identifier)
        : ExpressionSyntax(tree), OutKeyword(std::move(keyword)), Identifier(std::move(identifier))
    {}
    SyntaxType Type() const override { return SyntaxType::OutExpression; }
    std::vector<SyntaxNode*> GetChildren() const override { return {OutKeyword.Get(), Identifier.Get()}; }

    const base::Ptr<KeywordExpressionSyntax> OutKeyword;
    const base::Ptr<IdentifierNameSyntax> Identifier;
};

// A dollar sign before a literal. The parser checks the node class and not the kind of literal, so
// $5 also fills StringLiteral; look at its Type() before treating the value as a string.
class StringInterpolationExpressionSyntax final : public ExpressionSyntax
{
public:
    StringInterpolationExpressionSyntax(const SyntaxTree* tree, TokenPtr dollar,
                                        base::Ptr<LiteralExpressionSyntax> literal)
        : ExpressionSyntax(tree), DollarToken(std::move(dollar)), StringLiteral(std::move(literal))
    {}
    SyntaxType Type() const override { return SyntaxType::StringInterpolationExpression; }
    // The second pointer is null when StringLiteral is empty.
    std::vector<SyntaxNode*> GetChildren() const override { return {DollarToken.Get(), StringLiteral.Get()}; }

    const TokenPtr DollarToken;
    const base::Ptr<LiteralExpressionSyntax> StringLiteral; ///< Empty when `$` was not followed by a literal.
};

} // namespace Xpron::Syntax
