#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace QEL::AssetSystem {

struct AssetSystemCfg
{
    /// The folder that starts every bundle's name, and the stem of the manifest's.
    std::string BundleSaveName;
    /// The version file's name, in the packaged folder and in a version's folder on the content server.
    std::string AssetListFileName;
    std::string AssetListFileFullNameInStreaming;
};

struct BundleManagerCfg
{
    /// The time between two searches for idle bundles, in units of 100 seconds.
    float AutoUnloadBundleTimer = 0;
    /// For how many seconds after an access a bundle is not idle.
    float AccessingBundleWaitTime = 0;
};

struct PatchCfg
{
    std::string VersionListPath(const std::string& resVersion) const { return CacheDir + "/" + resVersion + ".bytes"; }

    std::string CacheDir;        ///< Holds the downloaded version files.
    std::string CacheFileDB;     ///< Holds the other downloads, each named by its MD5.
    std::string VersionFileName; ///< The path of the file that names the current resource version.
};

/// The asset system's settings, a JSON text among the built-in resources.
struct AssetSystemConfig
{
    static constexpr std::string_view kResourceName = "Config/asset_system_config";

    /// None when the resource is absent. Throws `FormatError` when it is no JSON.
    static std::optional<AssetSystemConfig> Load();

    AssetSystemCfg AssetSystem;
    BundleManagerCfg BundleManager;
    PatchCfg Patch;
};

} // namespace QEL::AssetSystem
