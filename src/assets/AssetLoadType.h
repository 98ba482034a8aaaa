#pragma once

#include "base/text/EnumNames.h"

namespace QEL::AssetSystem {

enum class AssetLoadType
{
    EditorAsset, ///< Straight from the project folder, for development.
    LocalAB,     ///< From the packaged bundles.
    RemoteAB,    ///< From bundles, which the content server may patch.
};
ENUM_NAMES(AssetLoadType, EditorAsset, LocalAB, RemoteAB)

/// Selects an asset's loader.
enum class AssetType
{
    BundleAsset,
    EditorAsset,
    NormalFile, ///< Outside any bundle. It has no loader.
};
ENUM_NAMES(AssetType, BundleAsset, EditorAsset, NormalFile)

} // namespace QEL::AssetSystem
