#pragma once

#include "base/math/Vector2.h"
#include "base/object/CallbackList.h"
#include "engine/scene/Component.h"
#include "map/Fwd.h"

#include <vector>

namespace engine {
class Renderer;
} // namespace engine

namespace QEL::Map {

class KeepScaleConfig;
class Map;

/// What hears the camera pass a height limit: (camera height, camera rising).
using HeightLimitHandler = Action<float, bool>;

/// Scales a map object with the camera height between the heights of its settings, so that it keeps a readable size
/// on screen, and tells its handlers when the camera passes the upper or the lower height. Handlers are kept by
/// their owner and removed by it. Main thread.
class KeepScale : public Component
{
public:
    /// Measures the object and applies the scale of the present camera height.
    virtual void SetInitScale() = 0;
    virtual void SetScaleAtHeight(float cameraHeight) = 0;
    /// The settings' value, 0 without settings.
    virtual float GetMaxCameraHeightWhenCityIsInCenter();
    /// (minimum, maximum) of the settings, (0, 0) without settings.
    virtual Vector2 GetCameraHeightRange();
    virtual Ptr<KeepScaleConfig> GetScaleConfig() = 0;
    virtual void AddPassUpperHeightLimitEvent(HeightLimitHandler handler);
    virtual void RemovePassUpperHeightLimitEvent(const Object* owner);
    virtual void AddPassLowerHeightLimitEvent(HeightLimitHandler handler);
    virtual void RemovePassLowerHeightLimitEvent(const Object* owner);
    virtual float upperHeight();
    virtual float lowerHeight();

    /// One step: rescales and reports the passages; false when there was nothing to do.
    bool UpdateScaleImpl();
    void TriggerScaleEvent(float cameraHeight, float upperHeight, const KeepScaleConfig& config);
    /// How much larger than at the base height the object must be at this height to look the same size.
    float GetScaleFactor(float cameraHeight);
    float CalculateObjectScaleAtHeight(float prefabInitScale, float cameraHeight)
    {
        return GetScaleFactor(cameraHeight) * prefabInitScale;
    }

    /// The world height of the current map's cameras; false without a map or cameras.
    static bool MapCameraHeight(float& height);
    /// The width of the view at this field of view, on the current map's first camera; 0 without a camera, and 1
    /// without a map, so that the ratio of two widths, which is all that keeping a scale takes, is 1 and not 0 / 0.
    static float ViewportWidth(float fov);
    /// The field of view that the active camera setting gives at this height.
    static float FovAtHeight(float cameraHeight);

    Ptr<KeepScaleConfig> config;
    CallbackList<float, bool> PassUpperHeightLimitEvent;
    CallbackList<float, bool> PassLowerHeightLimitEvent;
    float lastCameraHeight() const { return mLastCameraHeight; }
    float prefabInitScale() const { return mPrefabInitScale; }

protected:
    /// The settings' own range and the height to apply; false when there is nothing to scale by.
    bool PrepareInitScale(float& height);

    float mLastCameraHeight = 0;
    /// How far above the maximum height the upper limit lies; only an object's template sets it.
    float mUpScaleThresholdDistance = 0;
    float mPrefabInitScale = 0;
    float mPrefabInitScaleConst = 0;
};

/// Sizes the object from the map grid cells that it covers. Main thread.
class KeepScaleByGrid : public KeepScale
{
public:
    void SetInitScale() override;
    void SetScaleAtHeight(float cameraHeight) override;
    Ptr<KeepScaleConfig> GetScaleConfig() override;
    virtual void GetObjectFinalScale();
    virtual float GetGridSize() { return 1; }
    float GetScaleAtHeight(float cameraHeight);

    float objectResourceRadius = 0;
    float objectGridCount = 0;
    /// The radius that the object may reach at the maximum height; 0 sets no cap.
    float objectMaxSizeInGameRadius = 0;
    float objectMinScale() const { return mObjectMinScale; }
    float objectMaxScale() const { return mObjectMaxScale; }

protected:
    float mObjectMinScale = 0;
    float mObjectMaxScale = 0;
};

/// Sizes the object from its own scale, with an optional growth towards the top. Main thread.
class KeepScaleBySize : public KeepScale
{
public:
    void SetInitScale() override;
    void SetScaleAtHeight(float cameraHeight) override;
    Ptr<KeepScaleConfig> GetScaleConfig() override;
    virtual float GetGridSize() { return 1; }

    float maxDeltaScale = 0;
    float minExtraScale = 1;
    float maxExtraScale = 1;
    /// With it the scale follows the widening of the view too; without, the height and the extra scale alone.
    bool keepSize = true;

protected:
    bool mUseDeltaScale = false;
};

/// A size-form object that follows the camera every frame by its own settings. Main thread.
class KeepScaleByUpdate final : public KeepScaleBySize
{
public:
    static void RegisterType();

    Ptr<KeepScaleConfig> GetScaleConfig() override { return config; }

protected:
    void OnEnable() override { SetInitScale(); }
    void OnDisable() override { mLastCameraHeight = 0; }

private:
    void Update() override;
};

/// Switches an object's renderers off at and above a camera height, checked at each zoom of the current map.
/// Main thread.
class HideAtHeight final : public Component
{
public:
    static void RegisterType();

    void SetVisible(bool visible);

    float hideHeight = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();

    std::vector<Ref<Renderer>> mRenderers;
    bool mRenderersTaken = false;
    Subscription mZoom;
};

} // namespace QEL::Map
