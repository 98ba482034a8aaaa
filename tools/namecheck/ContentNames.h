#pragma once

#include "namecheck/BakedAssets.h"
#include "namecheck/NameUse.h"

#include <vector>

namespace namecheck {

/// The names that baked assets hand to lookups by text, where the baker cannot know what they name: windows that the
/// guide opens and traces, the sounds of clips, timelines and buttons, the display keys of effects and icons, the
/// dialogue groups of the guide's conversations.
std::vector<NameUse> FindContentNames(const std::vector<BakedAsset>& assets);

} // namespace namecheck
