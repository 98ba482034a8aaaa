#pragma once

#include "devtools/syntax/SyntaxNodes.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Xpron::Syntax {

/// The parsed form of one line: its text, its tokens and the root expression.
class SyntaxTree final : public base::Object
{
public:
    /// Lexes and parses the line; lexical and syntax errors come out of this call.
    static base::Ptr<SyntaxTree> Parse(std::string text);
    /// The tokens of a line, lexed without parsing; lexical errors come out of this call.
    static std::vector<base::Ptr<SyntaxToken>> Lex(std::string text);

    const std::string& Text() const { return m_Text; }
    ExpressionSyntax* Root() const { return m_Root.Get(); }
    const std::vector<base::Ptr<SyntaxToken>>& Tokens() const { return m_Tokens; }
    /// The node's parent, null for the root; a key-not-found error for a node of another tree.
    SyntaxNode* GetParent(const SyntaxNode* node) const;

private:
    explicit SyntaxTree(std::string text) : m_Text(std::move(text)) {}
    template <class T, class... Args>
    friend base::Ptr<T> base::New(Args&&... args);

    std::string m_Text;
    base::Ptr<ExpressionSyntax> m_Root;
    std::vector<base::Ptr<SyntaxToken>> m_Tokens;
    mutable std::unordered_map<const SyntaxNode*, SyntaxNode*> m_Parents;
};

} // namespace Xpron::Syntax
