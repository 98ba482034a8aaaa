#include "devtools/reflection/Value.h"

#include "base/text/FormatArg.h"
#include "devtools/reflection/CoreTypes.h"
#include "devtools/reflection/ExpressionError.h"
#include "devtools/reflection/Type.h"

namespace Xpron {

Value::Value(const Type& type, base::Ptr<base::Object> instance) : m_Value(ObjectBox{&type, std::move(instance)}) {}

const Type* Value::RuntimeType() const
{
    return std::visit(
        [](const auto& value) -> const Type* {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::same_as<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::same_as<T, bool>) {
                return CoreTypes::Boolean();
            } else if constexpr (std::same_as<T, std::int32_t>) {
                return CoreTypes::Int32();
            } else if constexpr (std::same_as<T, std::int64_t>) {
                return CoreTypes::Int64();
            } else if constexpr (std::same_as<T, float>) {
                return CoreTypes::Single();
            } else if constexpr (std::same_as<T, double>) {
                return CoreTypes::Double();
            } else if constexpr (std::same_as<T, std::string>) {
                return CoreTypes::String();
            } else if constexpr (std::same_as<T, const Type*>) {
                return CoreTypes::TypeType();
            } else {
                return value.BoxType;
            }
        },
        m_Value);
}

std::string Value::ToString() const
{
    return std::visit(
        [this](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::same_as<T, std::monostate>) {
                return "";
            } else if constexpr (std::same_as<T, std::string>) {
                return value;
            } else if constexpr (std::same_as<T, const Type*>) {
                return value ? value->FullName() : "";
            } else if constexpr (std::same_as<T, ObjectBox>) {
                return value.BoxType->Format ? value.BoxType->Format(*this) : value.BoxType->FullName();
            } else if constexpr (std::same_as<T, float>) {
                return base::ToString(value, "R");
            } else if constexpr (std::same_as<T, double>) {
                return base::ToString(value, "R");
            } else {
                return base::ToString(value);
            }
        },
        m_Value);
}

void Value::ThrowInvalidCast(const char* wanted) const
{
    const Type* type = RuntimeType();
    throw ExpressionError(ErrorKind::InvalidCast, std::string("Unable to cast a value of type ") +
                                                      (type ? type->FullName() : "null") + " to " + wanted);
}

} // namespace Xpron
