#pragma once

#include "assets/table/Asset.h"
#include "core/Fwd.h"
#include "engine/assets/Asset.h"
#include "engine/tasks/Task.h"

#include <string>
#include <typeinfo>

namespace QEL::AssetSystem {

/// Loads the assets of one `AssetType` for `R`, which has looked them up and counts them. Main thread only.
class IAssetLoader
{
public:
    virtual ~IAssetLoader() = default;

    virtual Task<> Init() = 0;
    /// The asset table has been rebuilt for another version.
    virtual Task<> Reload() = 0;
    virtual void DeInit() = 0;

    /// Empty when the asset is missing or not of the type.
    virtual Ptr<engine::Asset> Load(const std::string& assetPath, const Asset& asset, const std::type_info& type) = 0;
    virtual Task<Ptr<engine::Asset>> LoadAsync(std::string assetPath, Asset asset, const std::type_info* type) = 0;
    /// The last reference has been given back.
    virtual void UnloadAsset(const std::string& assetPath, const Asset& asset) = 0;
};

} // namespace QEL::AssetSystem
