#pragma once

#include "base/object/Ptr.h"
#include "base/object/Ref.h"
#include "devtools/reflection/TypeOrNamespace.h"
#include "devtools/reflection/Value.h"
#include "devtools/syntax/SyntaxType.h"

#include <optional>
#include <string>
#include <vector>

namespace Xpron {
class Symbol;
}

namespace Xpron::Syntax {

class SyntaxTree;

/// A node of the syntax tree of one line; tokens are nodes without children. The evaluator stores on each node the
/// value that it computed. A tree and its nodes belong to one thread.
class SyntaxNode : public base::Object
{
public:
    explicit SyntaxNode(const SyntaxTree* tree) : m_Tree(tree) {}

    const SyntaxTree* Tree() const { return m_Tree; }
    virtual SyntaxType Type() const = 0;
    virtual const Xpron::Value& Value() const { return m_Value; }
    virtual void SetValue(Xpron::Value value) { m_Value = std::move(value); }
    virtual std::vector<SyntaxNode*> GetChildren() const = 0;
    /// The parent, found through the tree; null for the root.
    SyntaxNode* Parent() const;
    /// The class name for nodes, the token's form for tokens.
    virtual std::string ToString() const;

private:
    const SyntaxTree* m_Tree;
    Xpron::Value m_Value;
};

/// The base of every expression node.
class ExpressionSyntax : public SyntaxNode
{
public:
    using SyntaxNode::SyntaxNode;

    /// The name that the expression spells, or none.
    virtual std::optional<std::string> Text() const { return std::nullopt; }

    std::optional<Xpron::TypeOrNamespace> TypeOrNamespace;
    base::Ptr<Xpron::Symbol> Symbol;
};

} // namespace Xpron::Syntax
