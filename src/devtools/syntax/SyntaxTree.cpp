/*
 * Turns one line of text into a tree, or into its tokens alone, and finds the parent of a node.
 * Parse and Lex both run a Parser over a new tree built from the text, while GetParent works from
 * the finished root.
 */
#include "devtools/syntax/SyntaxTree.h"

#include "devtools/reflection/ExpressionError.h"
#include "devtools/syntax/Parser.h"

namespace Xpron::Syntax {

base::Ptr<SyntaxTree> SyntaxTree::Parse(std::string text)
{
    base::Ptr<SyntaxTree> tree = base::New<SyntaxTree>(std::move(text));
    Parser parser(*tree);
    tree->m_Tokens = parser.Tokens();
    tree->m_Root = parser.Parse();
    return tree;
}

std::vector<base::Ptr<SyntaxToken>> SyntaxTree::Lex(std::string text)
{
    const base::Ptr<SyntaxTree> tree = base::New<SyntaxTree>(std::move(text));
    return Parser(*tree).Tokens();
}

SyntaxNode* SyntaxTree::GetParent(const SyntaxNode* node) const
{
    // Built on the first call, with an explicit stack instead of recursion; the root's null entry
    // keeps the map non-empty, so later calls skip this. Children attached afterwards are not
    // picked up.
    if (m_Parents.empty() && m_Root) {
        m_Parents[m_Root.Get()] = nullptr;
        std::vector<SyntaxNode*> pending{m_Root.Get()};
        while (!pending.empty()) {
            SyntaxNode* parent = pending.back();
            pending.pop_back();
            for (SyntaxNode* child : parent->GetChildren()) {
                if (child) {
                    m_Parents[child] = parent;
                    pending.push_back(child);
                }
            }
        }
    }
    const auto found = m_Parents.find(node);
    if (found == m_Parents.end()) {
        throw ExpressionError(ErrorKind::KeyNotFound, "The node is not part of the tree.");
    }
    return found->second;
}

} // namespace Xpron::Syntax
