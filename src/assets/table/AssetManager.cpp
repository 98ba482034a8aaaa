/*
 * Keeps two tables: one from path hash to asset, one from bundle name to the file that holds the
 * bundle. The packaged list is loaded first and a version's list is laid over it, so the later
 * list wins where they differ. Lookups hash the path, and in editor mode a miss falls back to the
 * disk and adds what it finds to the table.
 */
#include "assets/table/AssetManager.h"

#include "assets/AssetSystemConfig.h"
#include "assets/R.h"
#include "assets/table/AssetHashCode.h"
#include "assets/versionfile/ObjectSerializer.h"
#include "base/files/File.h"
#include "core/log/D.h"

#include <unordered_set>

namespace QEL::AssetSystem {
namespace {

Asset NewAsset(const AssetItem& item, AssetLocationType location)
{
    Asset asset;
    asset.Type = item.BundleName.empty() ? AssetType::NormalFile : AssetType::BundleAsset;
    asset.LocationType = location;
    asset.BundleName = item.BundleName;
    // A packaged file keeps its name, while a cached one goes by its FileHash.
    asset.FileName = location == AssetLocationType::Streaming ? item.GetFileName() : item.FileHash;
    asset.AssetHash = item.AssetHash;
    if (item.SpriteAtlas) {
        asset.Atlas = AtlasAsset{*item.SpriteAtlas, item.SpriteNameInAtlas};
    }
    return asset;
}

} // namespace

bool AssetManager::Init(const std::string& resVersion, AssetLoadType type)
{
    // Without this, a second Init would meet its own earlier keys in LoadStreamingAsset and throw.
    Clean();
    m_LoadType = type;
    // The editor's table starts empty and is filled by GetEditorAsset as paths are asked for.
    if (type == AssetLoadType::EditorAsset) {
        return true;
    }
    LoadStreamingAsset();
    return resVersion.empty() || LoadVersionAsset(resVersion);
}

void AssetManager::Clean()
{
    m_Assets.clear();
    m_BundleFileInfo.clear();
}

void AssetManager::LoadStreamingAsset()
{
    const std::string& name = R::Cfg().AssetSystem.AssetListFileName;
    const std::optional<AssetList> list = ObjectSerializer::DeserializeFromFile(name);
    if (!list) {
        throw std::runtime_error("the packaged asset list " + name + " cannot be read");
    }
    std::unordered_set<std::string> atlasTags;
    for (const AssetItem& item : *list) {
        const Asset asset = NewAsset(item, AssetLocationType::Streaming);
        // The same path listed twice and two paths with the same 32-bit hash both end here, since
        // the table cannot tell them apart.
        if (!m_Assets.emplace(item.HashCode, asset).second) {
            throw std::runtime_error("the packaged asset list has the key of " + item.AssetName + " twice");
        }
        if (asset.Atlas && !atlasTags.insert(asset.Atlas->Name).second) {
            D::Error("Duplicate atlas tag {0}", asset.Atlas->Name);
        }
        if (!asset.BundleName.empty() && !m_BundleFileInfo.contains(asset.BundleName)) {
            m_BundleFileInfo[asset.BundleName] = {asset.GetFilePath(), asset.LocationType};
        }
    }
}

bool AssetManager::LoadVersionAsset(const std::string& resVersion)
{
    const std::string path = R::Cfg().Patch.VersionListPath(resVersion);
    const std::optional<AssetList> list =
        File::Exists(path) ? ObjectSerializer::DeserializeFromFile(path) : std::nullopt;
    // The table has not been touched yet, so the packaged entries stay whole.
    if (!list) {
        return false;
    }
    for (const AssetItem& item : *list) {
        const auto known = m_Assets.find(item.HashCode);
        // An unchanged asset keeps its packaged entry and needs no cached file.
        if (known != m_Assets.end() && known->second.AssetHash == item.AssetHash) {
            continue;
        }
        // If a version changes only A in a packaged bundle of A and B, B's own entry stays
        // Streaming, while GetBundleFileInfo reports Cache for the bundle they share.
        const Asset& asset = m_Assets[item.HashCode] = NewAsset(item, AssetLocationType::Cache);
        // One changed asset moves its whole bundle to the cache.
        if (!asset.BundleName.empty()) {
            m_BundleFileInfo[asset.BundleName] = {asset.GetFilePath(), asset.LocationType};
        }
    }
    return true;
}

std::optional<Asset> AssetManager::GetAsset(const std::string& assetPath)
{
    if (assetPath.empty()) {
        return std::nullopt;
    }
    if (const auto found = m_Assets.find(AssetHashCode::GetAssetPathHashCode(assetPath)); found != m_Assets.end()) {
        return found->second;
    }
    return m_LoadType == AssetLoadType::EditorAsset ? GetEditorAsset(assetPath) : std::nullopt;
}

std::optional<Asset> AssetManager::GetEditorAsset(const std::string& assetPath)
{
    if (!File::Exists(assetPath)) {
        return std::nullopt;
    }
    // The entry stays until Clean, so a later GetAsset for this path no longer looks at the disk.
    Asset& asset = m_Assets[AssetHashCode::GetAssetPathHashCode(assetPath)];
    asset.Type = AssetType::EditorAsset;
    asset.LocationType =
        assetPath.starts_with("Assets/") ? AssetLocationType::EditorFile : AssetLocationType::Streaming;
    asset.FileName = assetPath;
    return asset;
}

BundleFileInfo AssetManager::GetBundleFileInfo(const std::string& bundleName) const
{
    const auto found = m_BundleFileInfo.find(bundleName);
    return found == m_BundleFileInfo.end() ? BundleFileInfo() : found->second;
}

} // namespace QEL::AssetSystem
