/*
 * Turns the built-in JSON settings into an AssetSystemConfig. The text is parsed first; then each
 * string setting goes through Expand, which fills in the device's folders, while the two bundle
 * times are read as plain numbers. A missing resource gives none before any parsing is tried.
 */
#include "assets/AssetSystemConfig.h"

#include "assets/Fwd.h"
#include "base/json/Json.h"
#include "base/text/Strings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/platform/Folders.h"

namespace QEL::AssetSystem {
namespace {

/// The folders are put in after parsing, so a quote or backslash in their names cannot break the JSON.
std::string Expand(const Json& value)
{
    // With a persistent folder of /data/app, "${persistentDataPath}/patch" becomes
    // "/data/app/patch". A text without either placeholder comes back unchanged, so absolute and
    // relative names both work.
    const std::string text = Replace(value.Text(), "${persistentDataPath}", Folders::Persistent());
    return Replace(text, "${streamingAssetsPath}", Folders::ReadOnly());
}

} // namespace

std::optional<AssetSystemConfig> AssetSystemConfig::Load()
{
    const Ptr<TextAsset> resource = Resources::Load<TextAsset>(kResourceName);
    if (!resource) {
        return std::nullopt;
    }
    const Json root = Json::Parse(resource->Text);
    const Json& system = root.Get("AssetSystem");
    const Json& bundles = root.Get("BundleManager");
    const Json& patch = root.Get("Patch");

    AssetSystemConfig config;
    config.AssetSystem.BundleSaveName = Expand(system.Get("BundleSaveName"));
    config.AssetSystem.AssetListFileName = Expand(system.Get("AssetListFileName"));
    config.AssetSystem.AssetListFileFullNameInStreaming = Expand(system.Get("AssetListFileFullNameInStreaming"));
    config.BundleManager.AutoUnloadBundleTimer = bundles.Get("AutoUnloadBundleTimer").FloatOr(0);
    config.BundleManager.AccessingBundleWaitTime = bundles.Get("AccessingBundleWaitTime").FloatOr(0);
    config.Patch.CacheDir = Expand(patch.Get("CacheDir"));
    config.Patch.CacheFileDB = Expand(patch.Get("CacheFileDB"));
    config.Patch.VersionFileName = Expand(patch.Get("VersionFileName"));
    return config;
}

} // namespace QEL::AssetSystem
