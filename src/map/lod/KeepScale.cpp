/*
 * Resizes map objects as the camera's height changes and switches renderers off from a given
 * height upwards. SetInitScale measures the node's own scale once and applies the scale for the
 * current height; afterwards UpdateScaleImpl reads the height, raises the limit events and
 * rescales. Both rely on mPrefabInitScale, the fixed reference, and mLastCameraHeight, which shows
 * the direction of a passage. The grid variant interpolates between two scales computed in
 * advance, while the size variant derives its scale from the height each time. HideAtHeight shares
 * only the height lookup.
 */
#include "map/lod/KeepScale.h"

#include "base/math/Scalar.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameras.h"
#include "map/core/Map.h"
#include "map/lod/KeepScaleConfig.h"
#include "map/utils/Utils.h"

#include <cmath>
#include <numbers>

namespace QEL::Map {
namespace {

constexpr float kHeightTolerance = 0.0001f;

/// Equal heights leave no range to be in: 0 there, and not 0 / 0.
float Ratio(float h, const KeepScaleConfig& c)
{
    return c.maximumCameraHeight != c.minimumCameraHeight
               ? Clamp01((h - c.minimumCameraHeight) / (c.maximumCameraHeight - c.minimumCameraHeight))
               : 0.0f;
}

} // namespace

// ---- Camera geometry

bool KeepScale::MapCameraHeight(float& height)
{
    const Ptr<Map> map = Map::currentMap();
    const Ptr<MapCameras> cameras = map ? map->camera() : nullptr;
    if (!cameras || !cameras->transform()) {
        return false;
    }
    // Written only on success; after false the caller's variable keeps its old value.
    height = cameras->transform()->Position().y;
    return true;
}

float KeepScale::ViewportWidth(float fov)
{
    const Ptr<Map> map = Map::currentMap();
    // Without a map every width is 1, so ratios of two widths become 1 and not 0 / 0.
    return map ? Utils::CalculateViewportWidth(fov, *map) : 1;
}

float KeepScale::FovAtHeight(float cameraHeight)
{
    const Ptr<Map> map = Map::currentMap();
    return map ? map->GetCameraFOVAtHeight(cameraHeight) : 0;
}

// ---- KeepScale

float KeepScale::GetMaxCameraHeightWhenCityIsInCenter()
{
    const Ptr<KeepScaleConfig> c = GetScaleConfig();
    return c ? c->maximumCameraHeightWhenCityIsInCenter : 0;
}

Vector2 KeepScale::GetCameraHeightRange()
{
    const Ptr<KeepScaleConfig> c = GetScaleConfig();
    return c ? Vector2(c->minimumCameraHeight, c->maximumCameraHeight) : Vector2();
}

void KeepScale::AddPassUpperHeightLimitEvent(HeightLimitHandler handler)
{
    PassUpperHeightLimitEvent.Add(std::move(handler));
}

void KeepScale::RemovePassUpperHeightLimitEvent(const Object* owner)
{
    PassUpperHeightLimitEvent.RemoveAll(owner);
}

void KeepScale::AddPassLowerHeightLimitEvent(HeightLimitHandler handler)
{
    PassLowerHeightLimitEvent.Add(std::move(handler));
}

void KeepScale::RemovePassLowerHeightLimitEvent(const Object* owner)
{
    PassLowerHeightLimitEvent.RemoveAll(owner);
}

float KeepScale::upperHeight()
{
    const Ptr<KeepScaleConfig> c = GetScaleConfig();
    // The threshold delays the upper events, not the scaling. With a maximum of 100 and a
    // threshold of 5, the scale stops changing at 100 and the passage is reported at 105.
    return (c ? c->maximumCameraHeight : 0) + mUpScaleThresholdDistance;
}

float KeepScale::lowerHeight()
{
    const Ptr<KeepScaleConfig> c = GetScaleConfig();
    return c ? c->minimumCameraHeight : 0;
}

float KeepScale::GetScaleFactor(float cameraHeight)
{
    const Ptr<KeepScaleConfig> c = GetScaleConfig();
    if (!c) {
        return 0;
    }
    const float baseWidth = ViewportWidth(c->cameraFovWhenScaleIsOne);
    // Without a camera or a base height there is nothing to measure by: no factor, and not an infinite one.
    if (baseWidth == 0 || c->cameraHeightWhenScaleIsBaseScale == 0) {
        return 0;
    }
    // The factor grows with the visible width and with the height. At an unchanged field of view
    // the widths cancel: height 60 over a base height of 30 gives 2.
    return ViewportWidth(FovAtHeight(cameraHeight)) / baseWidth * cameraHeight / c->cameraHeightWhenScaleIsBaseScale;
}

bool KeepScale::UpdateScaleImpl()
{
    const Ptr<KeepScaleConfig> c = GetScaleConfig();
    float h = 0;
    if (!c || !MapCameraHeight(h)) {
        return false;
    }
    const float upper = upperHeight();
    // With both heights past the upper limit no limit is crossed, so nothing is done.
    // mLastCameraHeight then keeps the first height recorded up there, which is enough to
    // recognise the later descent.
    if (h >= upper + kHeightTolerance && mLastCameraHeight >= upper + kHeightTolerance) {
        return false;
    }
    // Must precede the assignment below: the event test compares the new height with the previous
    // one.
    TriggerScaleEvent(h, upper, *c);
    mLastCameraHeight = h;
    SetScaleAtHeight(Clamp(h, c->minimumCameraHeight, c->maximumCameraHeight));
    return true;
}

void KeepScale::TriggerScaleEvent(float cameraHeight, float upper, const KeepScaleConfig& c)
{
    const float h = cameraHeight;
    const float p = mLastCameraHeight;
    const float lower = c.minimumCameraHeight;
    if (!PassUpperHeightLimitEvent.IsEmpty()) {
        // With an upper limit of 100, going from 90 to 105 reports true and from 105 to 90 reports
        // false. The descent accepts a previous height down to 0.001 below the limit, so a camera
        // that stopped just short of it still counts as coming from above.
        if (h >= upper - kHeightTolerance && p <= upper - kHeightTolerance) {
            PassUpperHeightLimitEvent(h, true);
        } else if (h <= upper - kHeightTolerance && p >= upper - 0.001f) {
            PassUpperHeightLimitEvent(h, false);
        }
    }
    if (!PassLowerHeightLimitEvent.IsEmpty()) {
        // A last height of 0 is taken as coming from above, so an object first updated at or below
        // the lower limit still gets the event with false.
        if (h <= lower + kHeightTolerance && (p == 0 || p >= lower)) {
            PassLowerHeightLimitEvent(h, false);
        } else if (h >= lower && p <= lower) {
            PassLowerHeightLimitEvent(h, true);
        }
    }
}

bool KeepScale::PrepareInitScale(float& height)
{
    const Ptr<KeepScaleConfig> c = GetScaleConfig();
    if (!c || !MapCameraHeight(height) || !GetNode()) {
        return false;
    }
    // 0 means not measured yet. The node's scale is overwritten by every later rescale, so reading
    // it a second time would compound the factors. Only x is read, and it later sets all three
    // axes.
    if (mPrefabInitScale == 0) {
        mPrefabInitScale = mPrefabInitScaleConst = GetNode()->LocalScale().x;
    }
    return true;
}

// ---- KeepScaleByGrid

Ptr<KeepScaleConfig> KeepScaleByGrid::GetScaleConfig()
{
    return MapCameraMgr::buildingScaleConfig();
}

void KeepScaleByGrid::SetInitScale()
{
    // Asked before PrepareInitScale, which fills the value in. The grid correction multiplies
    // mPrefabInitScale in place and must happen only once.
    const bool measured = mPrefabInitScale != 0;
    float h = 0;
    if (!PrepareInitScale(h)) {
        return;
    }
    if (!measured) {
        if (objectResourceRadius != 0 && objectGridCount != 0) {
            // Fits the model's radius to half the width of its cells: 2 cells of size 3 give 3,
            // and a resource radius of 1.5 doubles the scale. mPrefabInitScaleConst keeps the
            // uncorrected value.
            mPrefabInitScale *= objectGridCount * GetGridSize() * 0.5f / objectResourceRadius;
        }
        GetObjectFinalScale();
    }
    // Not tested again, because PrepareInitScale succeeds only with a config.
    const Ptr<KeepScaleConfig> c = GetScaleConfig();
    h = Clamp(h, c->minimumCameraHeight, c->maximumCameraHeight);
    mLastCameraHeight = h;
    SetScaleAtHeight(h);
}

void KeepScaleByGrid::GetObjectFinalScale()
{
    const Ptr<KeepScaleConfig> c = GetScaleConfig();
    if (!c) {
        return;
    }
    // Computed when the object is first measured, so later rescales only interpolate between the
    // two ends.
    mObjectMinScale = mPrefabInitScale * GetScaleFactor(c->minimumCameraHeight);
    mObjectMaxScale = mPrefabInitScale * GetScaleFactor(c->maximumCameraHeight);
}

float KeepScaleByGrid::GetScaleAtHeight(float cameraHeight)
{
    const Ptr<KeepScaleConfig> c = GetScaleConfig();
    if (!c || c->maximumCameraHeight == c->minimumCameraHeight) {
        // Without a usable range the node's present scale is returned, so writing it back changes
        // nothing when the axes are equal.
        return GetNode() ? GetNode()->LocalScale().x : 0;
    }
    const float t = Ratio(cameraHeight, *c);
    const float lo = mObjectMinScale;
    float hi = mObjectMaxScale;
    // The cap divides by the cells and by both scales: where one is 0 it would give the object a scale of 0, infinity
    // or NaN at the top, so it applies only where all are set.
    const float cells = objectGridCount * GetGridSize();
    if (objectMaxSizeInGameRadius != 0 && mObjectMinScale != 0 && mObjectMaxScale != 0 && cells != 0) {
        // The maximum scale cancels out, leaving the minimum scale times the radius over half the
        // cells' width. Scales 2 and 4, radius 3 and a width of 4 give 4 * 3 / (2 * 2) = 3 as the
        // upper end.
        hi = mObjectMaxScale * objectMaxSizeInGameRadius / (cells * 0.5f * (mObjectMaxScale / mObjectMinScale));
    }
    return lo + (hi - lo) * t;
}

void KeepScaleByGrid::SetScaleAtHeight(float cameraHeight)
{
    if (GetNode()) {
        const float s = GetScaleAtHeight(cameraHeight);
        GetNode()->SetLocalScale({s, s, s});
    }
}

// ---- KeepScaleBySize

Ptr<KeepScaleConfig> KeepScaleBySize::GetScaleConfig()
{
    return MapCameraMgr::buildingScaleConfig();
}

void KeepScaleBySize::SetInitScale()
{
    float h = 0;
    if (!PrepareInitScale(h)) {
        return;
    }
    const Ptr<KeepScaleConfig> c = GetScaleConfig();
    h = Clamp(h, c->minimumCameraHeight, c->maximumCameraHeight);
    mLastCameraHeight = h;
    // Safe to repeat: the scale is derived afresh from mPrefabInitScale, which this class's setup
    // leaves uncorrected.
    SetScaleAtHeight(h);
}

void KeepScaleBySize::SetScaleAtHeight(float cameraHeight)
{
    const Ptr<KeepScaleConfig> c = GetScaleConfig();
    // Without a base height the scale would be infinite: the object keeps the one it has.
    if (!c || !GetNode() || c->cameraHeightWhenScaleIsBaseScale == 0) {
        return;
    }
    const float h = Clamp(cameraHeight, c->minimumCameraHeight, c->maximumCameraHeight);
    const float t = Ratio(h, *c);
    // Adds up to maxDeltaScale linearly over the range: halfway up with 0.2 the factor is 1.1.
    const float delta = mUseDeltaScale ? 1 + t * maxDeltaScale : 1;
    const float base = mPrefabInitScale / c->cameraHeightWhenScaleIsBaseScale * h * delta;
    float s = 0;
    if (keepSize) {
        const float baseWidth = ViewportWidth(c->cameraFovWhenScaleIsOne);
        // Without a camera there is no view to keep the size in.
        s = baseWidth != 0 ? base * ViewportWidth(FovAtHeight(h)) / baseWidth : 0;
    } else {
        // Squaring t keeps the extra scale near its minimum at low heights. Halfway up t * t is
        // 0.25, so a range of 1 to 2 gives 1.25.
        s = base * (minExtraScale + (maxExtraScale - minExtraScale) * Clamp01(t * t));
    }
    GetNode()->SetLocalScale({s, s, s});
}

// ---- KeepScaleByUpdate

void KeepScaleByUpdate::RegisterType()
{
    Reflect<KeepScaleByUpdate, Component>("KeepScaleByUpdate")
        .Field("config", &KeepScaleByUpdate::config)
        .Field("maxDeltaScale", &KeepScaleByUpdate::maxDeltaScale)
        .Field("minExtraScale", &KeepScaleByUpdate::minExtraScale)
        .Field("maxExtraScale", &KeepScaleByUpdate::maxExtraScale)
        .Field("keepSize", &KeepScaleByUpdate::keepSize)
        .Field("mUpScaleThresholdDistance", &KeepScaleByUpdate::mUpScaleThresholdDistance);
}

void KeepScaleByUpdate::Update()
{
    // Compares with the last height acted on, not the last frame's, so a slow drift adds up until
    // it exceeds the tolerance.
    if (std::abs(mLastCameraHeight - MapCameraMgr::currentCameraHeight()) > kHeightTolerance) {
        UpdateScaleImpl();
    }
}

// ---- HideAtHeight

void HideAtHeight::RegisterType()
{
    Reflect<HideAtHeight, Component>("HideAtHeight").Field("hideHeight", &HideAtHeight::hideHeight);
}

void HideAtHeight::OnEnable()
{
    // The renderers are collected on the first enable only; children added later are not switched.
    if (!mRenderersTaken) {
        mRenderers = GetNode()->GetComponentsInChildren<Renderer>();
        mRenderersTaken = true;
    }
    if (const Ptr<Map> map = Map::currentMap()) {
        mZoom = map->ZoomChangeEvent.Subscribe(this, [this](float) { Apply(); });
    }
    // Sets the right state at once instead of waiting for the next zoom change.
    Apply();
}

void HideAtHeight::OnDisable()
{
    // The renderers keep the state they were last given.
    mZoom.Cancel();
}

void HideAtHeight::Apply()
{
    float h = 0;
    if (KeepScale::MapCameraHeight(h)) {
        // At exactly hideHeight the renderers are already off.
        SetVisible(h < hideHeight);
    }
}

void HideAtHeight::SetVisible(bool visible)
{
    for (const Ref<Renderer>& renderer : mRenderers) {
        if (renderer) {
            renderer->SetEnabled(visible);
        }
    }
}

} // namespace QEL::Map
