#pragma once

#include "assets/loading/IAssetLoader.h"

namespace QEL::AssetSystem {

/// Loads assets through the wrappers of the bundle manager.
class BundleAssetLoader final : public Object, public IAssetLoader
{
public:
    /// Registers one with `R` in the bundle modes.
    static void Register();

    Task<> Init() override;
    Task<> Reload() override;
    void DeInit() override;

    Ptr<engine::Asset> Load(const std::string& assetPath, const Asset& asset, const std::type_info& type) override;
    Task<Ptr<engine::Asset>> LoadAsync(std::string assetPath, Asset asset, const std::type_info* type) override;
    void UnloadAsset(const std::string& assetPath, const Asset& asset) override;
};

} // namespace QEL::AssetSystem
