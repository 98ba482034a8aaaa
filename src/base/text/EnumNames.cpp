/*
 * Searches the entries from first to last, so of several names for one value the first declared
 * wins. The tables are small lists without an index, and each lookup costs a walk through them.
 */
#include "base/text/EnumNames.h"

#include "base/text/Strings.h"

#include <algorithm>

namespace base {

EnumTable::EnumTable(std::vector<Entry> entries) : m_Entries(std::move(entries)) {}

// Needs as many names as entries, in the same order; ENUM_NAMES makes both from one list. In
// "Spring, Summer" the first name ends at 6 and the next starts at 8.
void EnumTable::AssignNames(std::string_view commaSeparatedNames)
{
    size_t end = 0;
    for (Entry& entry : m_Entries) {
        const size_t start = commaSeparatedNames.find_first_not_of(", ", end);
        end = commaSeparatedNames.find_first_of(", ", start);
        entry.Name = commaSeparatedNames.substr(start, end - start);
    }
}

bool EnumTable::Contains(int64_t value) const
{
    return std::ranges::find(m_Entries, value, &Entry::Value) != m_Entries.end();
}

std::string EnumTable::NameOf(int64_t value) const
{
    const auto found = std::ranges::find(m_Entries, value, &Entry::Value);
    return found == m_Entries.end() ? std::to_string(value) : std::string(found->Name);
}

std::optional<int64_t> EnumTable::ValueOf(std::string_view name, bool ignoreCase) const
{
    for (const Entry& entry : m_Entries) {
        if (ignoreCase ? EqualsIgnoreCase(entry.Name, name) : entry.Name == name) {
            return entry.Value;
        }
    }
    return std::nullopt;
}

} // namespace base
