#pragma once

#include "assets/table/Asset.h"
#include "assets/versionfile/AssetItem.h"
#include "core/singleton/Singleton.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace QEL::AssetSystem {

struct BundleFileInfo
{
    std::string Path; ///< Empty for a bundle that no list names.
    AssetLocationType Location = AssetLocationType::Streaming;
};

/// The asset table: the packaged list, overlaid by the downloaded list of a resource version. It knows paths only by
/// their hashes. Main thread only.
class AssetManager : public Singleton<AssetManager>
{
public:
    /// Builds the table afresh, and throws when the packaged list is of no use. False when a version is named whose
    /// list is missing or damaged: the table then holds the packaged list alone.
    bool Init(const std::string& resVersion, AssetLoadType type);
    void Clean();

    std::optional<Asset> GetAsset(const std::string& assetPath);
    BundleFileInfo GetBundleFileInfo(const std::string& bundleName) const;

private:
    void LoadStreamingAsset();
    bool LoadVersionAsset(const std::string& resVersion);
    std::optional<Asset> GetEditorAsset(const std::string& assetPath);

    std::unordered_map<int32_t, Asset> m_Assets;
    std::unordered_map<std::string, BundleFileInfo> m_BundleFileInfo;
    AssetLoadType m_LoadType = AssetLoadType::RemoteAB;
};

} // namespace QEL::AssetSystem
