#pragma once

#include "namecheck/KnownNames.h"
#include "namecheck/NameUse.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace namecheck {

/// A name that may resolve to nothing, and why.
struct MissingOnPurpose
{
    NameKind Kind = NameKind::Text;
    std::string Name;
    std::string Reason;
    size_t Line = 0;
};

/// Reads the list of names missing on purpose: a line each, "kind name reason", with "#" for comments. Throws
/// `FormatError` naming the line for an unknown kind or a name without a reason.
std::vector<MissingOnPurpose> ReadMissingOnPurpose(std::string_view text);

struct CheckResult
{
    struct Count
    {
        size_t Names = 0; ///< Distinct names looked up.
        size_t Uses = 0;  ///< Places that look them up.
    };

    std::map<NameKind, Count> Counts;
    /// One line for each use that resolves to nothing, and each entry of the list that is out of date.
    std::vector<std::string> Faults;
};

/// Resolves every use, and holds the list against what is looked up and what resolves. `listName` names the list in
/// the faults.
CheckResult CheckNames(const std::vector<NameUse>& uses, KnownNames& known, const std::vector<MissingOnPurpose>& listed,
                       std::string_view listName);

} // namespace namecheck
