/*
 * Declares the asset system's types so that headers can name them without their definitions.
 */
#pragma once

#include "core/Fwd.h"

namespace QEL::AssetSystem {

class AssetBundleWrapper;
class IAssetLoader;
class IAssetPatcher;
struct Asset;
struct AssetSystemConfig;

} // namespace QEL::AssetSystem
