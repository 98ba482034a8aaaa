#pragma once

#include "assets/AssetLoadType.h"

#include <cstdint>
#include <optional>
#include <string>

namespace QEL::AssetSystem {

enum class AssetLocationType
{
    Streaming,  ///< Packaged with the game.
    Cache,      ///< Downloaded by the patcher.
    EditorFile, ///< In the project folder.
};

/// Where a packed sprite is taken from.
struct AtlasAsset
{
    std::string Atlas; ///< The atlas's asset path.
    std::string Name;  ///< The sprite's name in it.
};

/// An entry of the asset table: where an asset lies. The loaded thing itself is an `engine::Asset`.
struct Asset
{
    /// The file that holds it.
    std::string GetFilePath() const;

    AssetType Type = AssetType::BundleAsset;
    AssetLocationType LocationType = AssetLocationType::Streaming;
    std::string BundleName;
    std::string FileName;
    std::optional<AtlasAsset> Atlas;
    int32_t AssetHash = 0;
};

} // namespace QEL::AssetSystem
