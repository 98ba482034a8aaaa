#pragma once

#include "devtools/evaluation/EvaluationResult.h"
#include "devtools/reflection/Type.h"
#include "devtools/syntax/SyntaxNodes.h"

#include <string>
#include <vector>

namespace Xpron {

class Context;

namespace Syntax {
class SyntaxTree;
}

/// Walks the syntax tree of one line and computes its value against the registered types: names become variables,
/// built-in functions, types and namespaces through the context; members are read, written and called through the
/// reflection utilities. It records on each node what it found. Nothing is caught: the first error ends the line.
class Evaluator
{
public:
    explicit Evaluator(Context& context) : m_Context(context) {}

    /// Void for an empty text; otherwise parses the line, hands out its tree and evaluates the root.
    EvaluationResult Evaluate(const std::string& text, base::Ptr<Syntax::SyntaxTree>& tree);
    /// The dispatcher: evaluates the node by its kind and stores the value on it.
    EvaluationResult EvaluateExpression(Syntax::SyntaxNode* node);
    /// Invokes with default arguments completed, which may replace `arguments`; Void for a method without result.
    static EvaluationResult InvokeMethod(const Method& method, const Value& thisValue, std::vector<Value>& arguments);

private:
    EvaluationResult Dispatch(Syntax::SyntaxNode& node);
    EvaluationResult Identifier(Syntax::IdentifierNameSyntax& node);
    EvaluationResult MemberAccess(Syntax::MemberAccessExpressionSyntax& node);
    EvaluationResult Invocation(Syntax::InvocationExpressionSyntax& node);
    EvaluationResult GenericInvocation(Syntax::GenericInvocationExpressionSyntax& node);
    EvaluationResult Constructor(Syntax::ConstructorExpressionSyntax& node);
    EvaluationResult IndexAccess(Syntax::IndexAccessExpressionSyntax& node);
    EvaluationResult Unary(Syntax::UnaryExpressionSyntax& node);
    EvaluationResult Assignment(Syntax::AssignmentExpressionSyntax& node);
    EvaluationResult Declaration(Syntax::DeclarationExpressionSyntax& node);
    EvaluationResult Out(Syntax::OutExpressionSyntax& node);
    EvaluationResult Using(Syntax::UsingExpressionSyntax& node);
    EvaluationResult TypeOf(Syntax::TypeOfExpressionSyntax& node);
    EvaluationResult Interpolation(Syntax::StringInterpolationExpressionSyntax& node);
    std::vector<Value> EvaluateArguments(const Syntax::ArgumentListSyntax& list);

    Context& m_Context;
};

} // namespace Xpron
