#pragma once

#include "core/Fwd.h"

namespace QEL::AssetSystem {

class IAssetLoader;
class IAssetPatcher;
struct AssetSystemConfig;

} // namespace QEL::AssetSystem
