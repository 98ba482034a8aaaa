#pragma once

#include "base/object/CallbackList.h"
#include "engine/scene/Component.h"
#include "map/Fwd.h"

#include <cstdint>

namespace engine {
class Material;
class Renderer;
} // namespace engine

namespace QEL::Map {

class TextureTilingConfig;

/// Swaps a renderer's material from a detail level on: the one it had at start below `targetLOD`, `newMaterial` from
/// there up. Main thread.
class ChangeMaterialInLOD final : public Component
{
public:
    static void RegisterType();

    void Start() override;
    void OnDestroy() override;
    void OnLODChanged(int32_t lod, float cameraHeight);

    int32_t targetLOD = 0;
    Ref<Renderer> targetRenderer;
    Ptr<Material> newMaterial;

private:
    Ptr<Material> mOldMaterial;
    Subscription mSubscription;
};

/// Sets the "_Tiling" of a ground renderer's material from the camera height at each zoom of the current map.
/// Main thread.
class MapGroundLOD final : public Component
{
public:
    static void RegisterType();

    void OnEnable() override;
    void OnDisable() override;
    void UpdateLOD(float zoom);

    Ref<Renderer> mRenderer;
    Ptr<TextureTilingConfig> textureTiling;

private:
    Subscription mSubscription;
};

/// The base of components that follow the map's zoom.
class MapZoom : public Component
{
public:
    virtual void SetZoom(float zoomValue) { mCurrentZoom = zoomValue; }
    void SetMapLayerID(int32_t layerID) { mLayerID = layerID; }
    float CurrentZoom() const { return mCurrentZoom; }
    int32_t layerID() const { return mLayerID; }

private:
    float mCurrentZoom = 0;
    int32_t mLayerID = 0;
};

} // namespace QEL::Map
