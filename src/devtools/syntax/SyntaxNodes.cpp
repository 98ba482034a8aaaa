/*
 * Implements what the nodes derive from their children: printed forms, argument types, dotted
 * names and the renaming of generic types. The type queries read what evaluation has stored on the
 * nodes, so their answers depend on when they are called.
 */
#include "devtools/syntax/SyntaxNodes.h"

#include "base/text/EnumNames.h"
#include "devtools/reflection/ReflectionUtilities.h"
#include "devtools/syntax/SyntaxDefinition.h"
#include "devtools/syntax/SyntaxTree.h"

namespace Xpron::Syntax {

SyntaxNode* SyntaxNode::Parent() const
{
    return m_Tree->GetParent(this);
}

std::string SyntaxNode::ToString() const
{
    // Must come first: a literal expression reports its token's type, so 42 would otherwise print
    // as IntLiteralSyntax, which is no class.
    if (SyntaxDefinition::IsLiteral(Type())) {
        return "Xpron.Syntax.LiteralExpressionSyntax";
    }
    switch (Type()) {
    case SyntaxType::ArgumentList:
        return "Xpron.Syntax.ParenthesisedArgumentListSyntax";
    default:
        return "Xpron.Syntax." + base::EnumName(Type()) + "Syntax";
    }
}

std::string SyntaxToken::ToString() const
{
    // A number prints as (IntLiteral, 42, 42) and a plus sign as (PlusToken, +, ~), where "~"
    // stands for a null value.
    return "(" + base::EnumName(m_Type) + ", " + m_Text + ", " + (Value().IsNull() ? "~" : Value().ToString()) + ")";
}

std::vector<const Xpron::Type*> ArgumentListSyntax::GetArgumentTypes() const
{
    std::vector<const Xpron::Type*> types;
    for (const ArgumentSyntax* argument : Arguments.Elements()) {
        types.push_back(argument->Expression->Value().RuntimeType());
    }
    return types;
}

std::vector<SyntaxNode*> ArgumentListSyntax::GetChildren() const
{
    std::vector<SyntaxNode*> children{Open.Get()};
    // The commas are children too, so the tokens appear in the order of the line.
    for (const base::Ptr<SyntaxNode>& node : Arguments.GetWithSeparators()) {
        children.push_back(node.Get());
    }
    children.push_back(Close.Get());
    return children;
}

std::vector<const Xpron::Type*> GenericArgumentListSyntax::GetArgumentTypes() const
{
    std::vector<const Xpron::Type*> types;
    for (const ArgumentSyntax* argument : Arguments.Elements()) {
        const std::optional<Xpron::TypeOrNamespace>& record = argument->Expression->TypeOrNamespace;
        // An argument without a type record gives null rather than being left out, so positions
        // match those of the arguments.
        types.push_back(record && record->HasTypes() ? record->Types->front() : nullptr);
    }
    return types;
}

GenericArgumentListSyntax* ConstructorExpressionSyntax::GenericArgumentList() const
{
    // The cast of an empty MethodExpression gives null, so this may be called in every state of
    // the node.
    const auto* generic = dynamic_cast<const GenericInvocationExpressionSyntax*>(MethodExpression.Get());
    return generic ? generic->GenericArgumentList.Get() : nullptr;
}

void ConstructorExpressionSyntax::ResolveGenericType() const
{
    const GenericArgumentListSyntax* generic = GenericArgumentList();
    // Returning here also protects TypeExpression() below, which needs a MethodExpression.
    if (!generic) {
        return;
    }
    IdentifierNameSyntax* name = dynamic_cast<IdentifierNameSyntax*>(TypeExpression());
    // For new A.B<int>() only the last name, B, is rewritten.
    if (auto* access = dynamic_cast<MemberAccessExpressionSyntax*>(TypeExpression())) {
        name = access->Name.Get();
    }
    if (name) {
        // The arguments' type records must be set before this. The new text replaces the token's
        // own, so a second call would format the name already changed.
        name->SetText(
            ReflectionUtilities::FormatGenericTypeName(name->Identifier->Text(), generic->GetArgumentTypes()));
    }
}

std::optional<std::string> MemberAccessExpressionSyntax::Text() const
{
    // Works from the left: for a.b.c the left side gives "a.b" and the result is "a.b.c". A call
    // has no text, so f().x gives ".x".
    return Expression->Text().value_or("") + "." + Name->Identifier->Text();
}

} // namespace Xpron::Syntax
