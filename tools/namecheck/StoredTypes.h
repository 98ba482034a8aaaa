#pragma once

#include "namecheck/BakedAssets.h"
#include "namecheck/NameUse.h"

#include <vector>

namespace namecheck {

/// The types that the baked assets are made of by name as they load: every data asset's own, the tasks, conditions and
/// composites of the behaviour trees, the tracks and clips of the timelines, the components of every template and
/// scene, and each object that their fields own at any depth, walked as the type registry describes the fields.
std::vector<NameUse> FindStoredTypes(const std::vector<BakedAsset>& assets);

} // namespace namecheck
