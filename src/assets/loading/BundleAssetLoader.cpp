/*
 * Connects R to the bundle manager: start, reload and shutdown are passed on to the manager, while
 * loads and unloads go to the wrapper of the bundle that the asset's table entry names. R has to
 * call Init before the first load, since that is where the manager is started.
 */
#include "assets/loading/BundleAssetLoader.h"

#include "assets/AssetLog.h"
#include "assets/R.h"
#include "assets/bundles/AssetBundleManager.h"
#include "assets/bundles/AssetBundleWrapper.h"

namespace QEL::AssetSystem {

void BundleAssetLoader::Register()
{
    // The opposite of the test in EditorAssetLoader, so for a given load type just one of the two
    // registers.
    if (R::LoadType() != AssetLoadType::EditorAsset) {
        R::Register(AssetType::BundleAsset, New<BundleAssetLoader>());
    }
}

Task<> BundleAssetLoader::Init()
{
    AssetLog().Log("init BundleAssetLoader begin");
    co_await AssetBundleManager::I().Init();
    AssetLog().Log("init BundleAssetLoader complete");
}

Task<> BundleAssetLoader::Reload()
{
    AssetLog().Log("reload BundleAssetLoader begin");
    AssetBundleManager::I().Reload();
    AssetLog().Log("reload BundleAssetLoader complete");
    co_return;
}

void BundleAssetLoader::DeInit()
{
    AssetBundleManager::I().DeInit();
    AssetLog().Log("deinit BundleAssetLoader");
}

Ptr<engine::Asset> BundleAssetLoader::Load(const std::string& assetPath, const Asset& asset, const std::type_info& type)
{
    const Ptr<AssetBundleWrapper> wrapper = AssetBundleManager::I().GetOrCreateAssetBundle(asset.BundleName);
    // The manager gives no wrapper for an empty bundle name, which is how a table entry without a
    // bundle ends up here.
    if (!wrapper) {
        AssetLog().Error("bundle not exist: {0}", asset.BundleName);
        return nullptr;
    }
    // An asset without an atlas passes an empty one, which makes the wrapper read it straight from
    // the bundle.
    return wrapper->LoadAsset(assetPath, type, asset.Atlas.value_or(AtlasAsset()));
}

Task<Ptr<engine::Asset>> BundleAssetLoader::LoadAsync(std::string assetPath, Asset asset, const std::type_info* type)
{
    const Ptr<AssetBundleWrapper> wrapper = AssetBundleManager::I().GetOrCreateAssetBundle(asset.BundleName);
    if (!wrapper) {
        AssetLog().Assert(false, "bundle not exist: {0}", asset.BundleName);
        co_return nullptr;
    }
    co_return co_await wrapper->LoadAssetAsync(assetPath, type, asset.Atlas.value_or(AtlasAsset()));
}

void BundleAssetLoader::UnloadAsset(const std::string& assetPath, const Asset& asset)
{
    // Looks the wrapper up without creating it, as giving an asset back should not bring a new
    // wrapper into the registry.
    if (const Ptr<AssetBundleWrapper> wrapper = AssetBundleManager::I().GetAssetBundle(asset.BundleName)) {
        wrapper->UnloadAsset(assetPath);
    } else {
        AssetLog().Assert(false, "bundle not exist: {0}", asset.BundleName);
    }
}

} // namespace QEL::AssetSystem
