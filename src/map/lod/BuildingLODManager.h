#pragma once

#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "base/object/CallbackList.h"
#include "engine/assets/Asset.h"
#include "engine/scene/Component.h"
#include "map/Fwd.h"
#include "map/lod/BuildingElements.h"

#include <vector>

namespace engine {
class Renderer;
} // namespace engine

namespace QEL::Map {

class BuildingLODManager;

/// What every building group reads of the present camera height in one update. `CityLODManager::UpdateAllCities`
/// and `ResourceBuildingLODManager::UpdateAllCities` write it first. Main thread.
class BuildingLODManagerUpdateDataCache
{
public:
    static float fovAtCurrentCameraHeight() { return sFov; }
    static float viewportWidthAtCurrentCameraHeight() { return sViewportWidth; }
    /// Whether the camera's height is known this update, so that the groups' viewport step runs.
    static bool isValidUpperHeight() { return sValidUpper; }
    /// Whether the groups may refresh on a change of zoom.
    static bool isValidLowerHeight() { return sValidLower; }
    /// Takes the field of view and the view's width at the present camera height; without a map both flags clear.
    static void Update();
    static void Reset();

private:
    static inline float sFov = 0;
    static inline float sViewportWidth = 0;
    static inline bool sValidUpper = false;
    static inline bool sValidLower = false;
};

/// How a group's fade objects fade with the camera height.
class FadeConfig final : public Asset
{
public:
    static void RegisterType();

    float minCameraHeight = 20;
    float maxCameraHeight = 40;
    float minAlpha = 0;
};

/// Fades the renderers below it from opaque at the lower height to `minAlpha` at the upper, on their shared
/// materials. Main thread.
class LODFade final : public Component
{
public:
    static void RegisterType();

    void Init(const Ref<BuildingLODManager>& lodManager);
    void UpdateAlpha();

    Ptr<FadeConfig> config;
    std::vector<Ref<Renderer>> mRenderers;

protected:
    void OnDestroy() override;

private:
    Ref<BuildingLODManager> mLODManager;
};

/// The root of a city or resource site on the map. Its elements register with it; as the camera rises it lets them
/// grow, hides those that overlap by priority, moves the main building to the centre and in the end shows only
/// that, and it fades the group's fade objects. The open and collapse heights are shared by every group: the last
/// `SetCityInfo` sets them. Main thread.
class BuildingLODManager : public Component
{
public:
    // ---- Set-up

    void SetCityInfo(const Ref<Node>& mainBuilding, Vector3 mainBuildingStartPos, Vector3 mainBuildingEndPos,
                     float cityRadius, float notUsed = 0);
    void ReSetCityInfo(const Ref<Node>& mainBuilding);
    static void SetCameraRisingParameter(Vector2 xzDistanceAndHeightRatio, Vector2 risingSpeed);
    void SetCityStartPosition(Vector3 worldStartPos);
    void SetAsPlayerCity(bool value) { mIsPlayerCity = value; }
    void SetInside(bool value) { mIsInside = value; }
    void SetHideWallWhenMainBuildingAtFinalPosition(bool value) { mHideWallWhenMainBuildingAtFinalPosition = value; }
    bool canWatchCityDetail() const { return mCanWatchCityDetail; }
    void SetCanWatchCityDetail(bool value) { mCanWatchCityDetail = value; }
    float cityRadius() const { return mCityRadius; }
    Vector3 position() const;

    void SetDownScaleEvent(Action<bool> handler);
    void SetUpScaleEvent(Action<bool> handler);
    CallbackId AddDoUpdateEvent(Action<> handler) { return mDoUpdateEvent.Add(std::move(handler)); }
    void RemoveDoUpdateEvent(CallbackId id) { mDoUpdateEvent.Remove(id); }
    void InvokeDownScaleEvent(bool cameraRising);
    void InvokeUpScaleEvent(bool cameraRising);

    virtual void AddCity(const ElementRef& city);
    void RemoveCity(const ElementRef& city);
    void AddFadeObject(const Ref<LODFade>& fade);
    void RemoveFadeObject(const Ref<LODFade>& fade);
    virtual void Cleanup();

    // ---- Per update

    void UpdateCity(bool forceUpdate, const Rect& viewport);
    /// A full refresh, at most once per update.
    void DoUpdateCity();
    bool IsInViewport(float radius, const Rect& viewport) const;

    // ---- State

    const std::vector<ElementRef>& cities() const { return mCities; }
    const std::vector<ElementRef>& allObjects() const { return mAllObjects; }
    bool onlyShowMainCity() const { return mOnlyShowMainCity; }
    bool isPlayerCity() const { return mIsPlayerCity; }
    bool isInside() const { return mIsInside; }
    bool isInit() const { return mInit; }
    const Ref<Node>& mainBuilding() const { return mMainBuilding; }
    static float cityOpenCameraHeight() { return mCityOpenCameraHeight; }
    static float cityCollapseCameraHeight() { return mCityCollapseCameraHeight; }
    static Vector2 xzDistanceAndHeightRatioRange() { return mXZDistanceAndHeightRatioRange; }
    static Vector2 cameraRisingSpeedRange() { return mCameraRisingSpeedRange; }
    /// Puts the shared heights, ranges and registries of every kind of group back as at start, for the next test.
    static void ResetShared();

protected:
    void OnEnable() override { OnEnableImpl(); }
    void OnDisable() override;
    void Start() override { mDirty = true; }
    void OnDestroy() override;

    virtual void OnEnableImpl() = 0;
    virtual void OnDisableImpl() = 0;
    virtual void OnDestroyImpl() = 0;
    virtual void OnDownScaleChange(float cameraHeight, bool cameraRising);
    virtual void OnUpScaleChange(float cameraHeight, bool cameraRising);
    virtual void OnAddCity(const ElementRef& city) = 0;
    virtual void UpdateCityState();
    virtual void EnterCity() = 0;
    virtual void LeaveCity() = 0;
    virtual void CheckCityCollision();
    virtual bool IsObjectHit(const ElementRef& a, const ElementRef& b);
    virtual void UpdateCitiesInViewport(bool /*isInViewport*/) {}
    virtual void UpdateCityEnterLeaveViewport(bool /*isInViewport*/) {}

    /// The walk of the collision check between the collapse and the open height, over the elements before
    /// `elementEnd` and, for each, its candidates, up to the first resource object when `stopAtResources`.
    void CheckCollisionsBetweenHeights(size_t elementEnd, bool stopAtResources);
    void CreateCollidableList();
    void UpdateCityVisibility();
    void UpdateCamera();
    bool IsObjectHitWithMaxRadius(const ElementRef& a, const ElementRef& b);
    static bool IsHit(IBuilding& city0, float r0, IBuilding& city1, float r1);
    /// The wall rule: a wall and a building hit when the building's circle meets one of the wall's boxes.
    bool IsWallHit(const ElementRef& a, const ElementRef& b, bool useMaxRadius);
    void SetAllVisible(bool onlyMainBuildings);
    /// The group's circle in blue and the map's viewport in magenta, a unit above the ground, while the debug lines
    /// are on.
    void DrawDebugLines(const Rect& viewport) const;

    std::vector<ElementRef> mCities;
    std::vector<ElementRef> mAllObjects;
    std::vector<Ref<LODFade>> mFadeObjects;
    float mLastCheckZoom = 0;
    bool mIsPlayerCity = false;
    bool mOnlyShowMainCity = false;
    float mCityRadius = 0;
    float mRealCityRadius = 3;
    bool mDirty = true;
    bool mHideWallWhenMainBuildingAtFinalPosition;
    bool mInit = false;
    bool mIsInside = false;
    bool mUpdatedInThisFrame = false;
    bool mCanWatchCityDetail = true;
    bool mUpScaleChange = false;
    bool mCameraIsRising = false;
    Ref<Node> mMainBuilding;
    CallbackList<bool> mDownScaleEvent;
    CallbackList<bool> mUpScaleEvent;
    CallbackList<> mDoUpdateEvent;

    static inline Vector2 mXZDistanceAndHeightRatioRange{2, 2};
    static inline Vector2 mCameraRisingSpeedRange{20, 20};
    static inline float mCityOpenCameraHeight = 0;
    static inline float mCityCollapseCameraHeight = 0;

public:
    BuildingLODManager();
};

} // namespace QEL::Map
