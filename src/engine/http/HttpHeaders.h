#pragma once

#include "engine/Fwd.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The headers of a request or response, in their order. Names are case-blind and may repeat.
class HttpHeaders
{
public:
    using Entry = std::pair<std::string, std::string>;

    bool Has(std::string_view name) const;
    /// The first value of that name, or "".
    std::string Get(std::string_view name) const;

    void Add(std::string_view name, std::string_view value) { m_Entries.emplace_back(name, value); }
    /// Replaces all values of that name.
    void Set(std::string_view name, std::string_view value);

    auto begin() const { return m_Entries.begin(); }
    auto end() const { return m_Entries.end(); }

private:
    const Entry* Find(std::string_view name) const;

    std::vector<Entry> m_Entries;
};

} // namespace engine
