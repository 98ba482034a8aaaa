/*
 * Fills the loader's place in editor mode: it registers itself with R, logs its life cycle and
 * answers each load with an empty asset.
 */
#include "assets/loading/EditorAssetLoader.h"

#include "assets/AssetLog.h"
#include "assets/R.h"
#include "engine/tasks/Wait.h"

namespace QEL::AssetSystem {

void EditorAssetLoader::Register()
{
    // R::LoadType() must be settled before this runs, since the choice is made once, here.
    if (R::LoadType() == AssetLoadType::EditorAsset) {
        R::Register(AssetType::EditorAsset, New<EditorAssetLoader>());
    }
}

Task<> EditorAssetLoader::Init()
{
    AssetLog().Log("init EditorAssetLoader");
    co_return;
}

Task<> EditorAssetLoader::Reload()
{
    AssetLog().Log("reload EditorAssetLoader begin");
    AssetLog().Log("reload EditorAssetLoader complete");
    co_return;
}

void EditorAssetLoader::DeInit()
{
    AssetLog().Log("deinit EditorAssetLoader");
}

Ptr<engine::Asset> EditorAssetLoader::Load(const std::string&, const Asset&, const std::type_info&)
{
    return nullptr;
}

Task<Ptr<engine::Asset>> EditorAssetLoader::LoadAsync(std::string assetPath, Asset asset, const std::type_info* type)
{
    // Puts the answer off to a later frame, so callers meet the same delay as with a real
    // asynchronous load.
    co_await NextFrame();
    // The type is read only after the wait, so the pointer must outlive it, as the result of
    // typeid does.
    co_return Load(assetPath, asset, *type);
}

void EditorAssetLoader::UnloadAsset(const std::string&, const Asset&) {}

} // namespace QEL::AssetSystem
