#include "devtools/reflection/TypeExtensions.h"

#include "devtools/reflection/ExpressionError.h"

namespace Xpron {

std::vector<const Type*> TypeExtensions::GetTypes(std::span<const Value> arguments)
{
    std::vector<const Type*> types;
    types.reserve(arguments.size());
    for (const Value& argument : arguments) {
        types.push_back(argument.RuntimeType());
    }
    return types;
}

std::vector<const Method*> TypeExtensions::GetMethods(const Type* type, std::string_view name, MemberSet set)
{
    return type->MethodsNamed(name, set);
}

std::vector<const Method*> TypeExtensions::GetMethods(const Type* type, std::string_view name, MemberSet set,
                                                      std::span<const Type* const> argumentTypes, bool generic)
{
    std::vector<const Method*> methods;
    for (const Method* method : GetMethods(type, name, set)) {
        if (method->IsOpenGeneric() == generic && MatchArgumentAndParameterTypes(*method, argumentTypes)) {
            methods.push_back(method);
        }
    }
    return methods;
}

const Method* TypeExtensions::GetMethod(const Type* type, std::string_view name, MemberSet set,
                                        std::span<const Value> arguments)
{
    const std::vector<const Type*> types = GetTypes(arguments);
    const std::vector<const Method*> methods = GetMethods(type, name, set, types, false);
    return methods.empty() ? nullptr : methods.front();
}

const Method* TypeExtensions::GetGenericMethod(const Type* type, std::string_view name, MemberSet set,
                                               std::span<const Type* const> genericArgumentTypes,
                                               std::span<const Type* const> argumentTypes)
{
    for (const Method* candidate : GetMethods(type, name, set, argumentTypes, true)) {
        if (static_cast<size_t>(candidate->GenericArity) == genericArgumentTypes.size()) {
            return candidate->Bind(genericArgumentTypes);
        }
    }
    return nullptr;
}

bool TypeExtensions::MatchArgumentAndParameterTypes(const Method& method, std::span<const Type* const> argumentTypes)
{
    const std::vector<Parameter>& parameters = method.Parameters;
    if (parameters.size() < argumentTypes.size()) {
        return false;
    }
    for (size_t index = 0; index < argumentTypes.size(); ++index) {
        const Parameter& parameter = parameters[index];
        const Type* argumentType = argumentTypes[index];
        const bool accepts =
            parameter.IsOut || parameter.GenericParameter >= 0 ||
            (parameter.IsByRef ? argumentType == nullptr : CanChangeType(argumentType, parameter.ParameterType));
        if (!accepts) {
            return false;
        }
    }
    for (size_t index = argumentTypes.size(); index < parameters.size(); ++index) {
        if (!parameters[index].Default) {
            return false;
        }
    }
    return true;
}

bool TypeExtensions::CanChangeType(const Type* argumentType, const Type* parameterType)
{
    return !argumentType || argumentType == parameterType ||
           (parameterType &&
            (argumentType->IsSubclassOf(parameterType) || parameterType->IsAssignableFrom(argumentType)));
}

Value TypeExtensions::Invoke(const Method& method, const Value& target, std::vector<Value>& arguments,
                             bool completingDefaultArguments)
{
    if (completingDefaultArguments && method.Parameters.size() != arguments.size()) {
        std::vector<Value> completed = arguments;
        for (size_t index = completed.size(); index < method.Parameters.size(); ++index) {
            completed.push_back(method.Parameters[index].Default.value_or(Value()));
        }
        arguments = std::move(completed);
    }
    if (arguments.size() != method.Parameters.size()) {
        throw ExpressionError(ErrorKind::ParameterCount, "Parameter count mismatch.");
    }
    for (size_t index = 0; index < arguments.size(); ++index) {
        const Parameter& parameter = method.Parameters[index];
        if (!parameter.IsOut && parameter.GenericParameter < 0 &&
            !CanChangeType(arguments[index].RuntimeType(), parameter.ParameterType)) {
            throw ExpressionError(ErrorKind::Argument, "Object of type '" + arguments[index].RuntimeType()->FullName() +
                                                           "' cannot be converted to type '" +
                                                           parameter.ParameterType->FullName() + "'.");
        }
    }
    try {
        return method.Invoke(method.IsStatic ? Value() : target, arguments);
    } catch (const std::exception& error) {
        throw ExpressionError(ErrorKind::Invocation, std::string("The invoked member failed: ") + error.what());
    }
}

std::string TypeExtensions::FormatMethodName(std::string_view name, std::span<const Value> arguments)
{
    std::string text = std::string(name) + "(";
    for (size_t index = 0; index < arguments.size(); ++index) {
        const Type* type = arguments[index].RuntimeType();
        text += (index > 0 ? ", " : "") + (type ? type->Name() : std::string("null"));
    }
    return text + ")";
}

TypeExtensions::Member TypeExtensions::GetPropertyOrField(const Type* type, std::string_view name, bool instance)
{
    const MemberSet set = instance ? MemberSet::Instance : MemberSet::Static;
    return Member{type->FindProperty(name, set), type->FindField(name, set)};
}

} // namespace Xpron
