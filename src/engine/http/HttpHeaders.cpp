/*
 * Searches and replaces entries in an ordered list, comparing names without regard to case.
 */
#include "engine/http/HttpHeaders.h"

#include "base/text/Strings.h"

namespace engine {

bool HttpHeaders::Has(std::string_view name) const
{
    return Find(name) != nullptr;
}

std::string HttpHeaders::Get(std::string_view name) const
{
    const Entry* entry = Find(name);
    return entry ? entry->second : "";
}

void HttpHeaders::Set(std::string_view name, std::string_view value)
{
    // Every repeat of the name goes, and the new value lands at the end, not in the old place.
    std::erase_if(m_Entries, [name](const Entry& entry) { return EqualsIgnoreCase(entry.first, name); });
    Add(name, value);
}

// The pointer holds only until the list changes.
const HttpHeaders::Entry* HttpHeaders::Find(std::string_view name) const
{
    for (const Entry& entry : m_Entries) {
        if (EqualsIgnoreCase(entry.first, name)) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace engine
