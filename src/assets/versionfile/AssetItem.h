#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QEL::AssetSystem {

/// One record of a version file.
struct AssetItem
{
    /// The name of its file in a version's folder on the content server.
    const std::string& GetFileName() const { return BundleName.empty() ? AssetName : BundleName; }

    bool operator==(const AssetItem&) const = default;

    int32_t HashCode = 0;   ///< Of the path by which it is asked for.
    std::string BundleName; ///< Empty for a plain file.
    std::string AssetName;
    std::optional<std::string> SpriteAtlas;
    std::string SpriteNameInAtlas;
    int32_t AssetHash = 0; ///< Equal for an unchanged asset.
    std::string FileHash;  ///< The MD5 of the file that holds it.
    int32_t FileSize = 0;
};

using AssetList = std::vector<AssetItem>;

} // namespace QEL::AssetSystem
