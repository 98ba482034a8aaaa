#pragma once

#include "namecheck/NameUse.h"

#include <vector>

namespace namecheck {

/// The names that the registries look up as they are used: the template of every registered window, sub-panel and
/// view, and the file of every table and constant set that the schema declares.
std::vector<NameUse> FindRegistryNames();

} // namespace namecheck
