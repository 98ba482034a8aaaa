#include "base/text/Parse.h"

#include "base/text/Strings.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <type_traits>

namespace base {
namespace {

template <class T, class... Options>
std::optional<T> ReadAll(std::string_view text, Options... options)
{
    T value{};
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, options...);
    return error == std::errc() && stop == end ? std::optional<T>(value) : std::nullopt;
}

std::optional<bool> ReadBool(std::string_view text)
{
    if (EqualsIgnoreCase(text, "true")) {
        return true;
    }
    return EqualsIgnoreCase(text, "false") ? std::optional(false) : std::nullopt;
}

template <class T>
std::optional<T> ReadReal(std::string_view text)
{
    // The library would also take "inf" and "nan(...)", in any case.
    const bool isWord = text.find_first_of("nN") != text.npos;
    if (isWord && text != "NaN" && text != "Infinity" && text != "-Infinity") {
        return std::nullopt;
    }
    if (const std::optional<T> value = ReadAll<T>(text)) {
        return value;
    }
    // The library refuses what is too small for the type, which should round towards zero.
    const std::optional<long double> wide = ReadAll<long double>(text);
    return wide && *wide > -1 && *wide < 1 ? std::optional<T>(static_cast<T>(*wide)) : std::nullopt;
}

/// The number without its leading plus; a sign that follows it stays and fails the number.
std::string_view WithoutPlus(std::string_view number)
{
    if (number.starts_with('+') && !number.starts_with("+-")) {
        number.remove_prefix(1);
    }
    return number;
}

/// Whether a text that does not fit the type is a number all the same, only too large or too small for it.
template <class T>
bool IsOutOfRange(std::string_view text)
{
    const std::string trimmed = Trim(text);
    const std::string_view number = WithoutPlus(trimmed);
    if constexpr (std::is_same_v<T, bool>) {
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        T value{};
        const char* const end = number.data() + number.size();
        const auto [stop, error] = std::from_chars(number.data(), end, value);
        return error == std::errc::result_out_of_range && stop == end;
    } else {
        // Digits with at most a minus: a negative number is outside an unsigned type, not malformed.
        const std::string_view digits = number.starts_with('-') ? number.substr(1) : number;
        return !digits.empty() && std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
    }
}

} // namespace

template <class T>
std::optional<T> TryParse(std::string_view text)
{
    const std::string trimmed = Trim(text);
    const std::string_view number = WithoutPlus(trimmed);
    if constexpr (std::is_same_v<T, bool>) {
        return ReadBool(trimmed);
    } else if constexpr (std::is_floating_point_v<T>) {
        return ReadReal<T>(number);
    } else {
        return ReadAll<T>(number);
    }
}

template <class T>
T Parse(std::string_view text)
{
    if (const std::optional<T> value = TryParse<T>(text)) {
        return *value;
    }
    if (IsOutOfRange<T>(text)) {
        throw OverflowError("The number \"" + std::string(text) + "\" is outside the range of its type.");
    }
    throw FormatError("The text \"" + std::string(text) + "\" is not a value of the expected type.");
}

std::optional<uint64_t> TryParseHex(std::string_view text)
{
    return ReadAll<uint64_t>(text, 16);
}

#define INSTANTIATE_PARSE(T)                                                                                           \
    template std::optional<T> TryParse<T>(std::string_view);                                                           \
    template T Parse<T>(std::string_view);

INSTANTIATE_PARSE(bool)
INSTANTIATE_PARSE(int8_t)
INSTANTIATE_PARSE(uint8_t)
INSTANTIATE_PARSE(int16_t)
INSTANTIATE_PARSE(uint16_t)
INSTANTIATE_PARSE(int32_t)
INSTANTIATE_PARSE(uint32_t)
INSTANTIATE_PARSE(int64_t)
INSTANTIATE_PARSE(uint64_t)
INSTANTIATE_PARSE(float)
INSTANTIATE_PARSE(double)

} // namespace base
