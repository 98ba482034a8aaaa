#pragma once

#include "namecheck/BakedAssets.h"
#include "namecheck/NameUse.h"

#include <vector>

namespace namecheck {

/// The types of the tasks, conditions and composites of every baked behaviour tree, which the tree makes by name as
/// it loads: each object that its fields own, at any depth, as the type registry describes them.
std::vector<NameUse> FindTreeTypes(const std::vector<BakedAsset>& assets);

} // namespace namecheck
