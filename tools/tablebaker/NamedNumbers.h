#pragma once

#include "baker/source/Source.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace baker {

/// The names that content may write in place of a number: the fixed ids and the members of the constant sets.
class NamedNumbers
{
public:
    /// Starts with the fixed ids.
    NamedNumbers();

    void Add(std::string_view owner, std::string_view name, int64_t value);

    /// Reads a number, `Owner.Name`, or a name that only one owner has. Throws `BakeError`.
    int64_t Read(const Source& value) const;

private:
    struct Meaning
    {
        std::string FullName;
        int64_t Value;
    };

    std::map<std::string, std::vector<Meaning>> m_Meanings; ///< By the short name and by the full one.
};

} // namespace baker
