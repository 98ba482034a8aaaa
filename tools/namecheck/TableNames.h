#pragma once

#include "namecheck/NameUse.h"

#include <string>
#include <vector>

namespace namecheck {

/// The names that the rows of the baked tables give, by what their fields are called: display keys (a number whose
/// field's name holds "DisplayKey", or a picture's such as `Icon` and `Avatar`), sounds (a text of a field `...Audio`
/// or `Voice`), clips (`AnimationName`) and the text keys that other text fields hold. Zero and empty name nothing.
std::vector<NameUse> FindTableNames(const std::string& contentFolder);

} // namespace namecheck
