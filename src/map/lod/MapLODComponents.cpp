/*
 * Changes materials as the map zooms. ChangeMaterialInLOD reacts to detail-level changes and swaps
 * a renderer's material, while MapGroundLOD reacts to the current map's zoom and writes a tiling
 * value. Both keep their subscription as a member and cancel that one, without looking up the map
 * again.
 */
#include "map/lod/MapLODComponents.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/frontend/MapMgr.h"
#include "map/geometry/CurveConfig.h"

namespace QEL::Map {

void ChangeMaterialInLOD::RegisterType()
{
    Reflect<ChangeMaterialInLOD, Component>("ChangeMaterialInLOD")
        .Field("targetLOD", &ChangeMaterialInLOD::targetLOD)
        .Field("targetRenderer", &ChangeMaterialInLOD::targetRenderer)
        .Field("newMaterial", &ChangeMaterialInLOD::newMaterial);
}

void ChangeMaterialInLOD::Start()
{
    mSubscription = MapMgr::SubscribeMapLODChange(Action<int32_t, float>(this, &ChangeMaterialInLOD::OnLODChanged));
    // Read once, so a material given to the renderer later is not the one that comes back below
    // targetLOD.
    mOldMaterial = targetRenderer ? targetRenderer->SharedMaterial() : nullptr;
}

void ChangeMaterialInLOD::OnDestroy()
{
    // The layer that it was added to, which a load since may have replaced.
    mSubscription.Cancel();
}

void ChangeMaterialInLOD::OnLODChanged(int32_t lod, float /*cameraHeight*/)
{
    if (!newMaterial || !targetRenderer) {
        return;
    }
    // With targetLOD 3, levels 0 to 2 show the old material and levels from 3 up the new one.
    targetRenderer->SetSharedMaterial(lod < targetLOD ? mOldMaterial : newMaterial);
}

void MapGroundLOD::RegisterType()
{
    Reflect<MapGroundLOD, Component>("MapGroundLOD")
        .Field("mRenderer", &MapGroundLOD::mRenderer)
        .Field("textureTiling", &MapGroundLOD::textureTiling);
}

void MapGroundLOD::OnEnable()
{
    // Without a current map nothing is subscribed until the component is enabled again.
    if (const Ptr<Map> map = Map::currentMap()) {
        mSubscription = map->ZoomChangeEvent.Subscribe(Action<float>(this, &MapGroundLOD::UpdateLOD));
    }
    if (!mRenderer) {
        mRenderer = GetNode()->GetComponentInChildren<Renderer>(true);
    }
}

void MapGroundLOD::OnDisable()
{
    // The map that it was added to, which need no longer be the current one.
    mSubscription.Cancel();
}

void MapGroundLOD::UpdateLOD(float zoom)
{
    const float height = Map::currentMap()->CalculateCameraHeightFromZoom(zoom);
    if (textureTiling && mRenderer && mRenderer->SharedMaterial()) {
        mRenderer->SharedMaterial()->SetFloat("_Tiling", textureTiling->GetValue(height));
    }
}

} // namespace QEL::Map
