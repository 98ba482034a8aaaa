/*
 * Turns a bundle's name into the path and offset from which it can be opened. The asset table
 * supplies the path and the kind of place; a Streaming entry is then checked against the disk, and
 * any other entry is passed on as it stands.
 */
#include "assets/bundles/AssetBundleLocation.h"

#include "assets/AssetLog.h"
#include "assets/AssetSystemConfig.h"
#include "assets/R.h"
#include "assets/table/AssetManager.h"
#include "base/files/File.h"
#include "base/files/Path.h"

namespace QEL::AssetSystem::AssetBundleLocation {
namespace {

std::optional<BundleLocation> GetLocationFromAssetPack(const std::string& fileName)
{
    AssetLog().Log("Try get AssetLocation from asset pack:  asset = {0}, AssetPack = {1}", fileName,
                   R::Cfg().AssetSystem.BundleSaveName);
    if (!File::Exists(fileName)) {
        D::Error("[AssetSystem] get location from asset pack failed: {0}, path {1}", fileName,
                 Path::Combine("assetpack", fileName));
        return std::nullopt;
    }
    // Offset keeps its default of 0, so reading starts at the first byte of the file.
    return BundleLocation{fileName};
}

} // namespace

BundleLocation Get(const std::string& bundleName)
{
    const BundleFileInfo file = AssetManager::I().GetBundleFileInfo(bundleName);
    // No existence check is made on this branch, so a lost download shows only when the bundle is
    // opened.
    if (file.Location != AssetLocationType::Streaming) {
        return {file.Path};
    }
    const std::optional<BundleLocation> packaged = GetLocationFromAssetPack(file.Path);
    // The absence is already logged; the exception adds the bundle's name, where the log has the
    // file's.
    if (!packaged) {
        throw std::runtime_error("the asset pack lacks the bundle " + bundleName);
    }
    return *packaged;
}

} // namespace QEL::AssetSystem::AssetBundleLocation
