#pragma once

#include "engine/java/JavaException.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class JavaObject;
class JavaValue;
/// Stands for an array or a list.
using JavaList = std::vector<JavaValue>;

namespace detail {
struct JavaInstance;
}

/// What crosses the Java bridge: null, a bool, a number, a text, an object or a list.
class JavaValue
{
public:
    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(double value) : m_Value(value) {}
    JavaValue(const char* value) : m_Value(std::string(value)) {}
    JavaValue(std::string value) : m_Value(std::move(value)) {}
    JavaValue(std::string_view value) : m_Value(std::string(value)) {}
    JavaValue(JavaList items) : m_Value(std::move(items)) {}
    JavaValue(const JavaObject& object);

    template <std::integral T>
    JavaValue(T value)
    {
        m_Value.emplace<std::conditional_t<std::same_as<T, bool>, bool, int64_t>>(value);
    }

    bool IsNull() const { return std::holds_alternative<std::monostate>(m_Value); }

    /// The value as a bool, number, std::string, JavaObject or JavaList. Null gives an empty text, object or list;
    /// any other mismatch throws JavaException.
    template <class T>
    T As() const
    {
        if constexpr (std::same_as<T, JavaValue>) {
            return *this;
        } else if constexpr (std::same_as<T, bool>) {
            return Held<bool>();
        } else if constexpr (std::is_arithmetic_v<T>) {
            const bool real = std::floating_point<T> && std::holds_alternative<double>(m_Value);
            return real ? static_cast<T>(Held<double>()) : static_cast<T>(Held<int64_t>());
        } else if constexpr (std::same_as<T, JavaObject>) {
            return IsNull() ? T() : T(Held<std::shared_ptr<detail::JavaInstance>>());
        } else {
            return IsNull() ? T() : Held<T>();
        }
    }

private:
    template <class T>
    const T& Held() const
    {
        if (const T* value = std::get_if<T>(&m_Value)) {
            return *value;
        }
        throw JavaException("java.lang.ClassCastException: the value has another type");
    }

    std::variant<std::monostate, bool, int64_t, double, std::string, std::shared_ptr<detail::JavaInstance>, JavaList>
        m_Value;
};

} // namespace engine
