#pragma once

#include "base/object/Object.h"
#include "base/object/Ptr.h"

#include <cstdint>
#include <string>
#include <variant>

namespace Xpron {

class Type;

/// An object of a registered type, held with the type that it was registered as.
struct ObjectBox
{
    const Type* BoxType = nullptr;
    base::Ptr<base::Object> Instance;

    bool operator==(const ObjectBox& other) const { return BoxType == other.BoxType && Instance == other.Instance; }
};

/// A boxed value of the evaluator: null, a bool, a 32- or 64-bit integer, a float, a double, a string, a type, or an
/// object of a registered type. There is no numeric conversion: each kind of value has a type of its own.
class Value
{
public:
    Value() = default;
    Value(bool value) : m_Value(value) {}
    Value(std::int32_t value) : m_Value(value) {}
    Value(std::int64_t value) : m_Value(value) {}
    Value(float value) : m_Value(value) {}
    Value(double value) : m_Value(value) {}
    Value(std::string value) : m_Value(std::move(value)) {}
    Value(const char* value) : m_Value(std::string(value)) {}
    Value(const Type* type) : m_Value(type) {}
    Value(const Type& type, base::Ptr<base::Object> instance);

    bool IsNull() const { return std::holds_alternative<std::monostate>(m_Value); }

    template <class T>
    bool Is() const
    {
        return std::holds_alternative<T>(m_Value);
    }

    /// The value as a T, or null when it holds another kind.
    template <class T>
    const T* TryGet() const
    {
        return std::get_if<T>(&m_Value);
    }

    /// The value as a T; an invalid-cast error when it holds another kind.
    template <class T>
    const T& As() const
    {
        if (const T* value = std::get_if<T>(&m_Value)) {
            return *value;
        }
        ThrowInvalidCast(TypeName<T>());
        static const T kUnreachable{};
        return kUnreachable;
    }

    /// The boxed object as a T, or empty when the value holds no object or one of another class.
    template <class T>
    base::Ptr<T> ObjectAs() const
    {
        const ObjectBox* box = TryGet<ObjectBox>();
        return box ? box->Instance.template As<T>() : base::Ptr<T>();
    }

    /// The type of what the value holds; null for null.
    const Type* RuntimeType() const;

    /// The value's own string form: "True" or "False", numbers in the invariant culture, a string as it is, a type
    /// by its full name, an object as its type formats it.
    std::string ToString() const;

    /// Equal kinds with equal contents; objects are equal when they are the same object.
    bool operator==(const Value& other) const = default;

private:
    template <class T>
    static const char* TypeName();
    [[noreturn]] void ThrowInvalidCast(const char* wanted) const;

    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, const Type*, ObjectBox>
        m_Value;
};

template <class T>
const char* Value::TypeName()
{
    if constexpr (std::same_as<T, bool>) {
        return "Boolean";
    } else if constexpr (std::same_as<T, std::int32_t>) {
        return "Int32";
    } else if constexpr (std::same_as<T, std::int64_t>) {
        return "Int64";
    } else if constexpr (std::same_as<T, float>) {
        return "Single";
    } else if constexpr (std::same_as<T, double>) {
        return "Double";
    } else if constexpr (std::same_as<T, std::string>) {
        return "String";
    } else if constexpr (std::same_as<T, const Type*>) {
        return "Type";
    } else {
        return "Object";
    }
}

} // namespace Xpron
