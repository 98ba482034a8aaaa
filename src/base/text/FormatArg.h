#pragma once

#include "base/text/EnumNames.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace base {

namespace detail {

std::string FormatSigned(int64_t value, int byteWidth, std::string_view format);
std::string FormatUnsigned(uint64_t value, std::string_view format);
std::string FormatFloat(float value, std::string_view format);
std::string FormatDouble(double value, std::string_view format);

template <class T>
constexpr bool kIsOptional = false;
template <class T>
constexpr bool kIsOptional<std::optional<T>> = true;

} // namespace detail

/// One value as text, the same on every machine.
///
/// Numbers take the formats D, E, F, G, N, P, R and X with an optional precision, or a picture such as "00", "0.##"
/// or "#,0". Without a format a float has 7 significant digits and a double 15. A bool is "True" or "False", an
/// enumeration its name (see ENUM_NAMES), an empty optional nothing, and a class what its ToString() gives.
template <class T>
std::string ToString(const T& value, std::string_view format = {})
{
    if constexpr (std::same_as<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::same_as<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::signed_integral<T>) {
        return detail::FormatSigned(value, sizeof(T), format);
    } else if constexpr (std::unsigned_integral<T>) {
        return detail::FormatUnsigned(value, format);
    } else if constexpr (std::same_as<T, float>) {
        return detail::FormatFloat(value, format);
    } else if constexpr (std::floating_point<T>) {
        return detail::FormatDouble(value, format);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(NamedEnum<T>, "name the enumeration's values with ENUM_NAMES, or format it as a number");
        return format.empty() ? EnumName(value) : ToString(static_cast<std::underlying_type_t<T>>(value), format);
    } else if constexpr (std::same_as<T, const char*> || std::same_as<T, char*>) {
        return value ? value : "";
    } else if constexpr (std::convertible_to<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (detail::kIsOptional<T>) {
        return value ? ToString(*value, format) : std::string();
    } else if constexpr (requires { value.ToString(format); }) {
        if constexpr (requires { value.ToString(); }) {
            return format.empty() ? value.ToString() : value.ToString(format);
        } else {
            return value.ToString(format);
        }
    } else {
        return value.ToString();
    }
}

/// A view of one argument of a format call, with its type erased. It must not outlive the value.
class FormatArg
{
public:
    template <class T>
        requires(!std::same_as<T, FormatArg>)
    FormatArg(const T& value)
        : m_Value(&value), m_ToString([](const void* erased, std::string_view format) {
              return base::ToString(*static_cast<const T*>(erased), format);
          })
    {}

    std::string ToString(std::string_view format = {}) const { return m_ToString(m_Value, format); }

private:
    const void* m_Value;
    std::string (*m_ToString)(const void*, std::string_view);
};

} // namespace base
