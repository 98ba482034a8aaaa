#pragma once

#include "assets/versionfile/AssetItem.h"
#include "engine/Fwd.h"

namespace publisher {

using namespace engine;
using QEL::AssetSystem::AssetItem;
using QEL::AssetSystem::AssetList;

/// The version file's name, as the asset system's configuration in content/assets gives it.
constexpr const char* kVersionFileName = "assetlist.bytes";

} // namespace publisher
