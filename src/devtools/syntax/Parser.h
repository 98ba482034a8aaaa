#pragma once

#include "devtools/syntax/SyntaxNodes.h"

#include <vector>

namespace Xpron::Syntax {

/// A recursive-descent parser over the whole token list of one line. A line holds exactly one expression: a term
/// with its postfix operations (member access, call, generic call, indexing, assignment), or one of the keyword forms.
class Parser
{
public:
    /// Nesting deeper than this is refused with a syntax error rather than overflowing the stack.
    static constexpr int kMaxDepth = 64;

    /// Lexes the whole line.
    explicit Parser(const SyntaxTree& tree);

    const std::vector<TokenPtr>& Tokens() const { return m_Tokens; }
    /// The line's expression; anything after it is a syntax error.
    ExpressionPtr Parse();
    ExpressionPtr ParseExpression();

private:
    SyntaxToken* PeekToken(int offset) const;
    SyntaxToken* CurrentToken() const { return PeekToken(0); }
    TokenPtr EatToken();
    TokenPtr ExpectToken(SyntaxType type);

    ExpressionPtr ParseTerm();
    ExpressionPtr ParseKeywordForm(base::Ptr<KeywordExpressionSyntax> keyword);
    ExpressionPtr ParsePostfix(ExpressionPtr expression);
    std::vector<base::Ptr<SyntaxNode>> ParseArguments(SyntaxType close);
    base::Ptr<ParenthesisedArgumentListSyntax> ParseParenthesisedArguments();
    base::Ptr<GenericArgumentListSyntax> ParseGenericArguments();

    const SyntaxTree& m_SyntaxTree;
    std::vector<TokenPtr> m_Tokens;
    size_t m_Position = 0;
    int m_Depth = 0;
};

} // namespace Xpron::Syntax
