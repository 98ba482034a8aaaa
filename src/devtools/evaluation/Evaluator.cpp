#include "devtools/evaluation/Evaluator.h"

#include "base/text/EnumNames.h"
#include "devtools/evaluation/Context.h"
#include "devtools/evaluation/Symbols.h"
#include "devtools/reflection/CoreTypes.h"
#include "devtools/reflection/ExpressionError.h"
#include "devtools/reflection/ReflectionUtilities.h"
#include "devtools/reflection/TypeExtensions.h"
#include "devtools/syntax/SyntaxDefinition.h"
#include "devtools/syntax/SyntaxTree.h"

namespace Xpron {

using namespace Syntax;

namespace {

[[noreturn]] void Fail(ErrorKind kind, const std::string& message)
{
    throw ExpressionError(kind, message);
}

/// The longest string that a line may make: far beyond any answer worth reading in a console, and far below what a
/// variable that a few lines keep doubling would take of the memory.
constexpr size_t kLongestString = 16 * 1024 * 1024;

void CheckLength(const std::string& text)
{
    if (text.size() > kLongestString) {
        Fail(ErrorKind::OutOfRange, "A string may hold at most " + std::to_string(kLongestString) + " characters");
    }
}

[[noreturn]] void FailNull(const std::string& what)
{
    Fail(ErrorKind::NullReference, "Null reference: " + what);
}

TypeOrNamespace RecordOf(const Value& value, TypeOrNamespace record = {})
{
    const Type* type = value.RuntimeType();
    record.Namespace = type->Namespace();
    record.Types = std::vector<const Type*>{type};
    return record;
}

const Type* FirstType(const std::optional<TypeOrNamespace>& record)
{
    if (!record || !record->HasTypes()) {
        Fail(ErrorKind::EmptySequence, "Sequence contains no elements: no type is known here");
    }
    return record->Types->front();
}

bool IsCall(const SyntaxNode* node)
{
    return node && (node->Type() == SyntaxType::InvocationExpression ||
                    node->Type() == SyntaxType::GenericInvocationExpression);
}

template <class T>
T& Expect(SyntaxNode* node)
{
    if (!node) {
        FailNull("the expression is incomplete");
    }
    return static_cast<T&>(*node);
}

// The matches of "{.+?}": a brace, at least one character other than a line break, up to the nearest closing brace.
std::vector<std::pair<size_t, size_t>> BracedParts(const std::string& text)
{
    std::vector<std::pair<size_t, size_t>> parts;
    for (size_t start = 0; start < text.size(); ++start) {
        if (text[start] != '{') {
            continue;
        }
        for (size_t end = start + 1; end < text.size() && text[end] != '\n'; ++end) {
            if (text[end] == '}' && end >= start + 2) {
                parts.emplace_back(start, end + 1);
                start = end;
                break;
            }
        }
    }
    return parts;
}

} // namespace

EvaluationResult Evaluator::Evaluate(const std::string& text, base::Ptr<SyntaxTree>& tree)
{
    tree = nullptr;
    if (text.empty()) {
        return EvaluationResult::Void();
    }
    tree = SyntaxTree::Parse(text);
    return EvaluateExpression(tree->Root());
}

EvaluationResult Evaluator::EvaluateExpression(SyntaxNode* node)
{
    if (!node) {
        FailNull("the expression is incomplete");
    }
    EvaluationResult result = Dispatch(*node);
    if (const std::string* text = result.Value.TryGet<std::string>()) {
        CheckLength(*text);
    }
    node->SetValue(result.Value);
    return result;
}

EvaluationResult Evaluator::Dispatch(SyntaxNode& node)
{
    if (SyntaxDefinition::IsLiteral(node.Type())) {
        return EvaluationResult::Of(node.Value());
    }
    switch (node.Type()) {
    case SyntaxType::IdentifierName:
        return Identifier(static_cast<IdentifierNameSyntax&>(node));
    case SyntaxType::MemberAccessExpression:
        return MemberAccess(static_cast<MemberAccessExpressionSyntax&>(node));
    case SyntaxType::InvocationExpression:
        return Invocation(static_cast<InvocationExpressionSyntax&>(node));
    case SyntaxType::GenericInvocationExpression:
        return GenericInvocation(static_cast<GenericInvocationExpressionSyntax&>(node));
    case SyntaxType::ConstructorExpression:
        return Constructor(static_cast<ConstructorExpressionSyntax&>(node));
    case SyntaxType::IndexAccessExpression:
        return IndexAccess(static_cast<IndexAccessExpressionSyntax&>(node));
    case SyntaxType::UnaryExpression:
        return Unary(static_cast<UnaryExpressionSyntax&>(node));
    case SyntaxType::BinaryExpression:
        Fail(ErrorKind::NotSupported, "BinaryExpression");
    case SyntaxType::AssignmentExpression:
        return Assignment(static_cast<AssignmentExpressionSyntax&>(node));
    case SyntaxType::DeclarationExpression:
        return Declaration(static_cast<DeclarationExpressionSyntax&>(node));
    case SyntaxType::OutExpression:
        return Out(static_cast<OutExpressionSyntax&>(node));
    case SyntaxType::UsingExpression:
        return Using(static_cast<UsingExpressionSyntax&>(node));
    case SyntaxType::TypeOfExpression:
        return TypeOf(static_cast<TypeOfExpressionSyntax&>(node));
    case SyntaxType::StringInterpolationExpression:
        return Interpolation(static_cast<StringInterpolationExpressionSyntax&>(node));
    default:
        Fail(ErrorKind::NotImplemented, base::EnumName(node.Type()) + " evaluation not supported");
    }
}

EvaluationResult Evaluator::InvokeMethod(const Method& method, const Value& thisValue, std::vector<Value>& arguments)
{
    Value result = TypeExtensions::Invoke(method, thisValue, arguments, true);
    return method.ReturnType ? EvaluationResult::Of(std::move(result)) : EvaluationResult::Void();
}

EvaluationResult Evaluator::Identifier(IdentifierNameSyntax& node)
{
    const std::string name = node.Identifier->Text();
    if (base::Ptr<Symbol> symbol = m_Context.GetSymbol(name)) {
        node.Symbol = symbol;
        if (auto variable = symbol.As<VariableSymbol>()) {
            if (!variable->Value.IsNull()) {
                node.TypeOrNamespace = RecordOf(variable->Value);
            }
            return EvaluationResult::Of(variable->Value);
        }
        return EvaluationResult::Of(EvaluatorTypes::Box(symbol));
    }
    std::optional<std::string> nameSpace;
    std::vector<const Type*> types;
    if (!m_Context.TryLookupTypeOrNamespace(name, nameSpace, types)) {
        if (m_Context.IsNamespace(name)) {
            nameSpace = name;
        }
        types = m_Context.LookupTypes(name);
    }
    if (!nameSpace && types.empty()) {
        Fail(ErrorKind::Evaluation, "Type or namespace " + name + " not found");
    }
    node.TypeOrNamespace = TypeOrNamespace{nameSpace, types, std::nullopt};
    return EvaluationResult::Void();
}

EvaluationResult Evaluator::MemberAccess(MemberAccessExpressionSyntax& node)
{
    const Value left = EvaluateExpression(node.Expression.Get()).Value;
    const std::string member = node.Name->Identifier->Text();
    TypeOrNamespace record{.ToBindName = member};
    if (!left.IsNull()) {
        if (IsCall(node.Parent())) {
            node.TypeOrNamespace = RecordOf(left, record);
            return EvaluationResult::Of(left);
        }
        node.TypeOrNamespace = record;
        Value value;
        if (!ReflectionUtilities::TryGetMemberValue(left, member, value)) {
            Fail(ErrorKind::Evaluation, "Member " + member + " not found");
        }
        if (!value.IsNull()) {
            node.TypeOrNamespace = RecordOf(value, record);
        }
        return EvaluationResult::Of(value);
    }
    const std::optional<TypeOrNamespace>& leftRecord = node.Expression->TypeOrNamespace;
    if (!leftRecord || !leftRecord->Types) {
        FailNull("the left side of ." + member + " is null");
    }
    const std::string path = leftRecord->Namespace.value_or("") + "." + member;
    std::vector<const Type*> siblings = m_Context.LookupTypes(path);
    if (!leftRecord->Types->empty()) {
        for (const Type* type : *leftRecord->Types) {
            Value value;
            if (ReflectionUtilities::TryGetMemberValue(type, member, value, Value())) {
                if (!value.IsNull()) {
                    node.TypeOrNamespace = RecordOf(value, record);
                }
                return EvaluationResult::Of(value);
            }
        }
        record.Namespace = leftRecord->Namespace;
        record.Types = siblings.empty() ? *leftRecord->Types : siblings;
    } else {
        record.Namespace = m_Context.IsNamespace(path) ? std::optional<std::string>(path) : leftRecord->Namespace;
        record.Types = siblings;
    }
    node.TypeOrNamespace = record;
    return EvaluationResult::Void();
}

std::vector<Value> Evaluator::EvaluateArguments(const ArgumentListSyntax& list)
{
    std::vector<Value> values;
    for (ArgumentSyntax* argument : list.Arguments.Elements()) {
        values.push_back(EvaluateExpression(argument->Expression.Get()).Value);
        argument->SetValue(values.back());
    }
    return values;
}

EvaluationResult Evaluator::Invocation(InvocationExpressionSyntax& node)
{
    std::vector<Value> arguments = EvaluateArguments(*node.ParenthesisedArgumentList);
    ExpressionSyntax& callee = Expect<ExpressionSyntax>(node.Expression.Get());
    const Value target = EvaluateExpression(&callee).Value;
    if (auto function = callee.Symbol.As<FunctionSymbol>()) {
        return EvaluationResult::Of(TypeExtensions::Invoke(*function->MethodInfo, Value(), arguments, false));
    }
    std::vector<std::pair<size_t, base::Ptr<VariableSymbol>>> outs;
    for (size_t index = 0; index < arguments.size(); ++index) {
        if (auto variable = arguments[index].ObjectAs<VariableSymbol>()) {
            outs.emplace_back(index, variable);
            arguments[index] = Value();
        }
    }
    const std::optional<TypeOrNamespace>& record = callee.TypeOrNamespace;
    const std::string name = record ? record->ToBindName.value_or("") : "";
    const Type* type = nullptr;
    MemberSet set = MemberSet::Instance;
    if (!target.IsNull()) {
        type = target.RuntimeType();
        node.TypeOrNamespace = record;
    } else {
        type = FirstType(record);
        set = MemberSet::Static;
    }
    const Method* method = TypeExtensions::GetMethod(type, name, set, arguments);
    if (!method) {
        Fail(ErrorKind::Evaluation, "Method '" + TypeExtensions::FormatMethodName(name, arguments) + "' not found");
    }
    EvaluationResult result = InvokeMethod(*method, target, arguments);
    for (const auto& [index, variable] : outs) {
        variable->Value = index < arguments.size() ? arguments[index] : Value();
    }
    return result;
}

EvaluationResult Evaluator::GenericInvocation(GenericInvocationExpressionSyntax& node)
{
    for (ArgumentSyntax* argument : node.GenericArgumentList->Arguments.Elements()) {
        EvaluateExpression(argument->Expression.Get());
    }
    std::vector<Value> arguments = EvaluateArguments(*node.ParenthesisedArgumentList);
    ExpressionSyntax& callee = Expect<ExpressionSyntax>(node.Expression.Get());
    const Value target = EvaluateExpression(&callee).Value;
    const std::vector<const Type*> genericTypes = node.GetGenericArgumentTypes();
    const std::vector<const Type*> argumentTypes = TypeExtensions::GetTypes(arguments);
    const std::optional<TypeOrNamespace>& record = callee.TypeOrNamespace;
    const std::string name = record ? record->ToBindName.value_or("") : "";
    const Method* method = nullptr;
    if (!target.IsNull()) {
        method = TypeExtensions::GetGenericMethod(target.RuntimeType(), name, MemberSet::Instance, genericTypes,
                                                  argumentTypes);
    } else if (record && record->Types) {
        for (const Type* type : *record->Types) {
            method = TypeExtensions::GetGenericMethod(type, name, MemberSet::Static, genericTypes, argumentTypes);
            if (method) {
                break;
            }
        }
        node.TypeOrNamespace = record;
    }
    if (!method) {
        Fail(ErrorKind::Evaluation, "Failed to find generic method: " + name);
    }
    return InvokeMethod(*method, target, arguments);
}

EvaluationResult Evaluator::Constructor(ConstructorExpressionSyntax& node)
{
    if (!node.MethodExpression) {
        FailNull("new needs a constructor call");
    }
    if (GenericArgumentListSyntax* generic = node.GenericArgumentList()) {
        for (ArgumentSyntax* argument : generic->Arguments.Elements()) {
            EvaluateExpression(argument->Expression.Get());
        }
        node.ResolveGenericType();
    }
    std::vector<Value> arguments = EvaluateArguments(*node.ArgumentList());
    ExpressionSyntax& typeExpression = Expect<ExpressionSyntax>(node.TypeExpression());
    EvaluateExpression(&typeExpression);
    const std::vector<const Type*> argumentTypes = TypeExtensions::GetTypes(arguments);
    for (const Type* argumentType : argumentTypes) {
        if (!argumentType) {
            Fail(ErrorKind::Argument, "A constructor cannot be chosen for a null argument");
        }
    }
    const std::optional<TypeOrNamespace>& record = typeExpression.TypeOrNamespace;
    node.TypeOrNamespace = record;
    if (record && record->Types) {
        for (const Type* type : *record->Types) {
            for (const Xpron::Constructor& constructor : type->Constructors()) {
                Method signature{.Parameters = constructor.Parameters};
                if (!TypeExtensions::MatchArgumentAndParameterTypes(signature, argumentTypes)) {
                    continue;
                }
                for (size_t index = arguments.size(); index < constructor.Parameters.size(); ++index) {
                    arguments.push_back(constructor.Parameters[index].Default.value_or(Value()));
                }
                try {
                    return EvaluationResult::Of(constructor.Create(arguments));
                } catch (const std::exception& error) {
                    Fail(ErrorKind::Invocation, std::string("The invoked member failed: ") + error.what());
                }
            }
        }
    }
    Fail(ErrorKind::Evaluation, "Constructor not found");
}

EvaluationResult Evaluator::IndexAccess(IndexAccessExpressionSyntax& node)
{
    const Value target = EvaluateExpression(node.Expression.Get()).Value;
    if (target.IsNull()) {
        FailNull("the indexed value is null");
    }
    Value key = EvaluateExpression(node.Key.Get()).Value;
    const Type* type = target.RuntimeType();
    if (type->ElementType) {
        const std::vector<Value>& items = target.ObjectAs<ValueList>()->Items;
        const std::int32_t index = key.As<std::int32_t>();
        if (index < 0 || static_cast<size_t>(index) >= items.size()) {
            Fail(ErrorKind::OutOfRange, "Index was outside the bounds of the array.");
        }
        return EvaluationResult::Of(items[static_cast<size_t>(index)]);
    }
    std::vector<Value> arguments{std::move(key)};
    const Method* getter = TypeExtensions::GetMethod(type, "get_Item", MemberSet::Instance, arguments);
    if (!getter) {
        Fail(ErrorKind::Evaluation, "Type " + type->FullName() + " has no indexer for this key");
    }
    return EvaluationResult::Of(InvokeMethod(*getter, target, arguments).Value);
}

EvaluationResult Evaluator::Unary(UnaryExpressionSyntax& node)
{
    Value operand = EvaluateExpression(node.Operand.Get()).Value;
    if (operand.IsNull()) {
        FailNull("the operand of - is null");
    }
    if (const auto* small = operand.TryGet<std::int32_t>()) {
        return EvaluationResult::Of(static_cast<std::int32_t>(0U - static_cast<std::uint32_t>(*small)));
    }
    if (const auto* large = operand.TryGet<std::int64_t>()) {
        return EvaluationResult::Of(static_cast<std::int64_t>(0ULL - static_cast<std::uint64_t>(*large)));
    }
    if (const auto* single = operand.TryGet<float>()) {
        return EvaluationResult::Of(-*single);
    }
    if (const auto* number = operand.TryGet<double>()) {
        return EvaluationResult::Of(-*number);
    }
    const Type* type = operand.RuntimeType();
    std::vector<Value> arguments{std::move(operand)};
    const Method* negation = TypeExtensions::GetMethod(type, "op_UnaryNegation", MemberSet::PublicStatic, arguments);
    if (!negation) {
        // An error, not null: a minus that the type cannot do would answer null as though that were its value.
        Fail(ErrorKind::Evaluation, "Operator '-' is not defined for type " + type->FullName());
    }
    return EvaluationResult::Of(InvokeMethod(*negation, Value(), arguments).Value);
}

EvaluationResult Evaluator::Assignment(AssignmentExpressionSyntax& node)
{
    const Value value = EvaluateExpression(node.Right.Get()).Value;
    SyntaxNode* left = node.Left.Get();
    if (!left) {
        FailNull("the assignment has no left side");
    }
    if (left->Type() == SyntaxType::MemberAccessExpression) {
        auto& access = static_cast<MemberAccessExpressionSyntax&>(*left);
        const std::string member = access.Name->Identifier->Text();
        const Value owner = EvaluateExpression(access.Expression.Get()).Value;
        const bool written =
            owner.IsNull()
                ? ReflectionUtilities::SetValue(FirstType(access.Expression->TypeOrNamespace), member, value, Value())
                : ReflectionUtilities::SetValue(owner, member, value);
        if (!written) {
            Fail(ErrorKind::Evaluation, "Member " + member + " not found");
        }
    } else if (left->Type() == SyntaxType::IdentifierName) {
        m_Context.SetVariable(static_cast<IdentifierNameSyntax&>(*left).Identifier->Text(), value);
    } else {
        // Refused: an index, a call or a literal stores nothing, and answering the value would tell of a store.
        Fail(ErrorKind::NotSupported, "A value cannot be assigned to a " + base::EnumName(left->Type()));
    }
    return EvaluationResult::Of(value);
}

EvaluationResult Evaluator::Declaration(DeclarationExpressionSyntax& node)
{
    if (!node.Assignment) {
        FailNull("var needs an assignment");
    }
    m_Context.CreateVariable(node.VariableName().value_or(""));
    EvaluationResult assigned = EvaluateExpression(node.Assignment.Get());
    return EvaluationResult::Of(EvaluatorTypes::Box(std::move(assigned)));
}

EvaluationResult Evaluator::Out(OutExpressionSyntax& node)
{
    return EvaluationResult::Of(EvaluatorTypes::Box(m_Context.CreateVariable(node.Identifier->Identifier->Text())));
}

EvaluationResult Evaluator::Using(UsingExpressionSyntax& node)
{
    EvaluateExpression(node.Expression.Get());
    const std::optional<TypeOrNamespace>& record = node.Expression->TypeOrNamespace;
    if (record && record->Namespace && !record->Namespace->empty() && m_Context.IsNamespace(*record->Namespace)) {
        m_Context.UsingNameSpace(*record->Namespace);
    }
    return EvaluationResult::Void();
}

EvaluationResult Evaluator::TypeOf(TypeOfExpressionSyntax& node)
{
    ExpressionSyntax& expression = Expect<ExpressionSyntax>(node.TypeExpression.Get());
    EvaluateExpression(&expression);
    if (!expression.TypeOrNamespace || !expression.TypeOrNamespace->HasTypes()) {
        Fail(ErrorKind::Evaluation, "Type " + expression.ToString() + " not found");
    }
    return EvaluationResult::Of(expression.TypeOrNamespace->Types->front());
}

EvaluationResult Evaluator::Interpolation(StringInterpolationExpressionSyntax& node)
{
    if (!node.StringLiteral) {
        FailNull("$ needs a string");
    }
    const std::string& text = node.StringLiteral->Value().As<std::string>();
    std::string output;
    size_t written = 0;
    for (const auto& [start, end] : BracedParts(text)) {
        output += text.substr(written, start - written);
        base::Ptr<SyntaxTree> tree;
        output += Evaluate(text.substr(start + 1, end - start - 2), tree).Value.ToString();
        CheckLength(output);
        written = end;
    }
    output += text.substr(written);
    return EvaluationResult::Of(std::move(output));
}

} // namespace Xpron
