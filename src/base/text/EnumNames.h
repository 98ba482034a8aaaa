#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Gives an enumeration its names. Put it after the enumeration (after the class, for a nested one), in the same
/// namespace:
///
///     ENUM_NAMES(Season, Spring, Summer, Autumn, Winter)
///
/// Generated code may define `const base::EnumTable& EnumTableOf(Season)` in a source file instead.
///
/// The table is never destroyed: the threads of the log name values while the program exits.
#define ENUM_NAMES(Type, ...)                                                                                          \
    [[maybe_unused]] inline const ::base::EnumTable& EnumTableOf(Type)                                                 \
    {                                                                                                                  \
        using enum Type;                                                                                               \
        static const ::base::EnumTable& table = *new ::base::EnumTable(#__VA_ARGS__, {__VA_ARGS__});                   \
        return table;                                                                                                  \
    }

namespace base {

/// The names and values of one enumeration, in the order of their declaration. Immutable.
class EnumTable
{
public:
    struct Entry
    {
        std::string_view Name;
        int64_t Value;
    };

    /// The names must outlive the table.
    explicit EnumTable(std::vector<Entry> entries);

    template <class E>
    EnumTable(std::string_view commaSeparatedNames, std::initializer_list<E> values)
    {
        for (const E value : values) {
            m_Entries.push_back({{}, static_cast<int64_t>(value)});
        }
        AssignNames(commaSeparatedNames);
    }

    std::span<const Entry> Entries() const { return m_Entries; }
    bool Contains(int64_t value) const;
    /// The first name of the value, or its decimal digits if it has none.
    std::string NameOf(int64_t value) const;
    std::optional<int64_t> ValueOf(std::string_view name, bool ignoreCase = false) const;

private:
    void AssignNames(std::string_view commaSeparatedNames);

    std::vector<Entry> m_Entries;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { EnumTableOf(value); };

/// The value's name, or its decimal digits if it has none.
template <NamedEnum E>
std::string EnumName(E value)
{
    return EnumTableOf(value).NameOf(static_cast<int64_t>(value));
}

template <NamedEnum E>
bool IsDefined(E value)
{
    return EnumTableOf(value).Contains(static_cast<int64_t>(value));
}

template <NamedEnum E>
std::optional<E> TryParseEnum(std::string_view name, bool ignoreCase = false)
{
    const std::optional<int64_t> value = EnumTableOf(E{}).ValueOf(name, ignoreCase);
    return value ? std::optional<E>(static_cast<E>(*value)) : std::nullopt;
}

template <NamedEnum E>
std::vector<E> EnumValues()
{
    std::vector<E> values;
    for (const EnumTable::Entry& entry : EnumTableOf(E{}).Entries()) {
        values.push_back(static_cast<E>(entry.Value));
    }
    return values;
}

} // namespace base
