#include "devtools/reflection/ReflectionUtilities.h"

#include "devtools/reflection/ExpressionError.h"
#include "devtools/reflection/TypeExtensions.h"

namespace Xpron {

namespace {

Value Read(const Field& member, const Value& instance)
{
    if (!member.Get) {
        throw ExpressionError(ErrorKind::Argument, "Member " + member.Name + " cannot be read");
    }
    return member.Get(instance);
}

void Write(const Field& member, const Value& instance, const Value& value)
{
    if (!member.Set) {
        throw ExpressionError(ErrorKind::Argument, "Member " + member.Name + " cannot be written");
    }
    if (!TypeExtensions::CanChangeType(value.RuntimeType(), member.FieldType)) {
        throw ExpressionError(ErrorKind::Argument, "Object of type '" + value.RuntimeType()->FullName() +
                                                       "' cannot be converted to type '" +
                                                       member.FieldType->FullName() + "'.");
    }
    member.Set(instance, value);
}

} // namespace

bool ReflectionUtilities::TryGetMemberValue(const Value& instance, std::string_view memberName, Value& value)
{
    return TryGetMemberValue(instance.RuntimeType(), memberName, value, instance);
}

bool ReflectionUtilities::TryGetMemberValue(const Type* type, std::string_view name, Value& value,
                                            const Value& instance)
{
    const TypeExtensions::Member member = TypeExtensions::GetPropertyOrField(type, name, !instance.IsNull());
    if (member.FieldInfo) {
        value = Read(*member.FieldInfo, instance);
        return true;
    }
    if (member.PropertyInfo) {
        value = Read(*member.PropertyInfo, instance);
        return true;
    }
    value = Value();
    return false;
}

bool ReflectionUtilities::SetValue(const Value& instance, std::string_view name, const Value& value)
{
    return SetValue(instance.RuntimeType(), name, value, instance);
}

bool ReflectionUtilities::SetValue(const Type* type, std::string_view name, const Value& value, const Value& instance)
{
    const TypeExtensions::Member member = TypeExtensions::GetPropertyOrField(type, name, !instance.IsNull());
    if (member.PropertyInfo) {
        Write(*member.PropertyInfo, instance, value);
        return true;
    }
    if (member.FieldInfo) {
        Write(*member.FieldInfo, instance, value);
        return true;
    }
    return false;
}

Value ReflectionUtilities::GetValue(const Value& instance, std::string_view name)
{
    Value value;
    TryGetMemberValue(instance, name, value);
    return value;
}

std::string ReflectionUtilities::FormatGenericTypeName(std::string_view name,
                                                       std::span<const Type* const> genericArgumentTypes)
{
    std::string text = std::string(name) + "`" + std::to_string(genericArgumentTypes.size()) + "[";
    for (size_t index = 0; index < genericArgumentTypes.size(); ++index) {
        text += (index > 0 ? "," : "") + (genericArgumentTypes[index] ? genericArgumentTypes[index]->FullName() : "");
    }
    return text + "]";
}

} // namespace Xpron
