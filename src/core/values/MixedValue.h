#pragma once

#include "base/math/Color.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "core/Fwd.h"

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QEL {

/// One value of any type, which answers only to exactly that type. Data written as text becomes typed through
/// `FromString`. A string literal is held as a std::string.
class MixedValue
{
public:
    template <class T>
    static MixedValue New(T value)
    {
        MixedValue mixed;
        mixed.SetValue(std::move(value));
        return mixed;
    }

    /// Parses a text as one of `GetRegisteredTypes()`. Components are separated by "," and items by ";".
    /// None if the text does not fit, or after an error if the type is unknown.
    static std::optional<MixedValue> FromString(std::string_view value, std::string_view ctype);
    static std::vector<std::string> GetRegisteredTypes();

    /// The texts that `FromString` reads back.
    static std::string ToString(const Vector2& value);
    static std::string ToString(const Vector3& value);
    static std::string ToString(const Color& value);

    /// Null while empty.
    const std::type_info* GetValueType() const { return m_Value.has_value() ? &m_Value.type() : nullptr; }

    template <class T>
    bool Holds() const
    {
        return m_Value.type() == typeid(T);
    }

    /// The default while empty, and after an error if another type is held.
    template <class T>
    T GetValue(T defaultValue = {}, bool ignoreError = false) const
    {
        if (const T* value = std::any_cast<T>(&m_Value)) {
            return *value;
        }
        if (m_Value.has_value() && !ignoreError) {
            ReportMismatch(typeid(T));
        }
        return defaultValue;
    }

    template <class T>
    void SetValue(T value)
    {
        m_Value = std::move(value);
    }

    void SetValue(const char* value) { m_Value = std::string(value); }

private:
    void ReportMismatch(const std::type_info& expected) const;

    std::any m_Value;
};

} // namespace QEL
