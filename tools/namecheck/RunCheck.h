#pragma once

#include <iosfwd>
#include <string>

namespace namecheck {

struct CheckPlaces
{
    /// The checkout, whose src/ and apps/ are read.
    std::string Root;
    /// The folder that the baker filled.
    std::string Content;
    /// The list of names missing on purpose.
    std::string List;
    /// Also writes every use to the report.
    bool ShowNames = false;
    /// Also writes every argument of a lookup that the check cannot follow, with its place.
    bool ShowUnfollowed = false;
};

/// Gathers the names that the code, the content and the registries look up, and resolves each. Writes a line for
/// each fault to `faults` and the count of each kind to `report`; 0 when all resolve, else 1. The libraries' types and
/// windows must be registered before. Throws for baked content or a list that cannot be read.
int RunNameCheck(const CheckPlaces& places, std::ostream& report, std::ostream& faults);

} // namespace namecheck
