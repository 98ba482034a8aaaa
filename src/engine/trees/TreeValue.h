#pragma once

#include "base/object/Ref.h"
#include "engine/Fwd.h"

#include <any>
#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Data;

/// The untyped box in which a behaviour tree keeps a variable. Bools, integers, enumerations and floats convert to
/// each other; an object is observed; a value of any other type must be read as the type that it was written as.
class TreeValue
{
public:
    TreeValue() = default;
    TreeValue(const char* text) : m_Value(std::string(text)) {}
    template <class T>
    TreeValue(const Ptr<T>& object) : m_Value(Ref<Object>(object))
    {}
    template <class T>
    TreeValue(const Ref<T>& object) : m_Value(Ref<Object>(object))
    {}
    template <class T>
    TreeValue(const T& value)
    {
        if constexpr (std::same_as<T, bool>) {
            m_Value = value;
        } else if constexpr (std::is_floating_point_v<T>) {
            m_Value = static_cast<double>(value);
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            m_Value = static_cast<std::int64_t>(value);
        } else {
            m_Value = value;
        }
    }

    /// From a declaration in content: nothing, a bool, a number, a text, or two or three numbers for a vector.
    /// Anything else throws `DataError`.
    static TreeValue FromData(const Data& data);

    bool IsEmpty() const { return !m_Value.has_value(); }

    /// An empty box gives a default value; one of an unrelated type throws `std::invalid_argument`.
    template <class T>
    T As() const
    {
        if (IsEmpty()) {
            return T{};
        }
        if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(AsFloat());
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            return static_cast<T>(AsInteger());
        } else if constexpr (requires(T pointer) { pointer.template As<Object>(); }) {
            return T(Exactly<Ref<Object>>().template As<typename T::Type>());
        } else {
            return Exactly<T>();
        }
    }

    /// Takes another value, converted to the type of the present one if there is one. Throws like `As`.
    void Assign(const TreeValue& other);

private:
    template <class T>
    const T& Exactly() const
    {
        RequireType(typeid(T));
        return *std::any_cast<T>(&m_Value);
    }

    void RequireType(const std::type_info& type) const;
    std::int64_t AsInteger() const;
    double AsFloat() const;

    std::any m_Value;
};

} // namespace engine
