/*
 * Ties one asset reference to a component, through a setter that is also its reflected property.
 */
#include "assets/loading/AutoAssetReference.h"

#include "assets/R.h"
#include "assets/loading/AssetReferenceCounter.h"
#include "engine/reflect/Reflect.h"

namespace QEL::AssetSystem {

void AutoAssetReference::RegisterType()
{
    Reflect<AutoAssetReference, Component>("AutoAssetReference")
        .Property("AssetName", &AutoAssetReference::AssetName, &AutoAssetReference::SetAssetName);
}

void AutoAssetReference::SetAssetName(std::string assetPath)
{
    // The new reference is added before the old one is given back. Setting the same path again
    // thus goes from 1 to 2 and back to 1, and the asset is not unloaded in between.
    if (!assetPath.empty()) {
        AssetReferenceCounter::Add(assetPath);
    }
    R::UnloadAsset(std::exchange(m_AssetName, std::move(assetPath)));
}

} // namespace QEL::AssetSystem
