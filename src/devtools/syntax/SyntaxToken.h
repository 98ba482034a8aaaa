#pragma once

#include "devtools/syntax/SyntaxNode.h"

namespace Xpron::Syntax {

/// One token of a line: its kind, where it starts (in UTF-16 units), the characters that it covers and, for a
/// literal, its value.
class SyntaxToken final : public SyntaxNode
{
public:
    SyntaxToken(const SyntaxTree* tree, SyntaxType type, int position, std::string text, Xpron::Value value)
        : SyntaxNode(tree), m_Type(type), m_Position(position), m_Text(std::move(text))
    {
        SyntaxNode::SetValue(std::move(value));
    }

    SyntaxType Type() const override { return m_Type; }
    int Position() const { return m_Position; }
    const std::string& Text() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    std::vector<SyntaxNode*> GetChildren() const override { return {}; }
    /// "(Kind, text, value)", with "~" for a null value.
    std::string ToString() const override;

private:
    SyntaxType m_Type;
    int m_Position;
    std::string m_Text;
};

} // namespace Xpron::Syntax
