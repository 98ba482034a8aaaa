#pragma once

#include "base/math/Rect.h"
#include "map/Fwd.h"
#include "map/lod/BuildingLODControl.h"
#include "map/lod/BuildingLODManager.h"

#include <map>
#include <vector>

namespace QEL::Map {

/// A building of a resource site: it keeps its size on screen by its own setting and freezes the list of the
/// neighbours that it met once the camera has travelled through its whole range of heights. It starts hidden.
/// Main thread.
class ResourceBuildingLODControl final : public BuildingLODControlBase<KeepScaleBySize>
{
public:
    static void RegisterType();

    ResourceBuildingLODControl();

    void Init(const Ref<BuildingLODManager>& manager);
    void UnInit();
    void ReachHigher(float cameraHeight, bool upperScale);
    void ReachLower(float cameraHeight, bool upperScale);
    /// Rescales and updates the collision circle; a main building's move is not advanced here.
    void UpdateCity() override;
    void UpdateCollider();
    /// At and beyond the limits the cached limit scales; `calculate` works the view's width out, else the update's
    /// cached one is used.
    float GetScaleAtHeight(float cameraHeight, bool calculate);
    void SetScaleAtHeight(float cameraHeight) override;
    Ptr<KeepScaleConfig> GetScaleConfig() override { return config; }
    /// Also makes this the building that grows by `maxDeltaScale`.
    void SetMoveInfo(Vector3 startPos, Vector3 endPos, Vector2 cameraHeightRange, const Ref<Node>& cityRoot) override;
    float scaledColliderRadius() override { return mScaledColliderRadius; }
    void AddCollision(const ElementRef& element) override { mCollisionManager.AddCollision(element); }
    const std::vector<ElementRef>* GetCollisionList() override { return mCollisionManager.GetCollisionList(); }

private:
    float mMaxScale = 0;
    float mMinScale = 0;
    float mInitViewportWidth = 0;
    BuildingLODControlCollisionManager mCollisionManager{true};
};

/// A resource object inside a city group that never rescales: its circle spans its grid cells. Main thread.
class ResourceNoLODControl final : public Component, public IResourceNoLOD
{
public:
    static void RegisterType();

    /// No renderer root means its own node.
    void Init(const Ref<BuildingLODManager>& lodManager, float objectGridCount, float gridSize,
              const Ref<Node>& rendererRoot = nullptr);
    void Uninit();
    void FilterRenderer(const Ref<Renderer>& renderer) { std::erase(mRenderers, renderer); }
    void SetLODManager(const Ref<BuildingLODManager>& manager) { mLODManager = manager; }
    const Ref<BuildingLODManager>& lodManager() const { return mLODManager; }
    /// Adds a handler once: one of the same owner is replaced.
    void AddVisiableChangedEvent(Action<bool> handler);
    void clearVisiableChangedEvent() { visiableChangedEvent.Clear(); }

    int id() override;
    bool isVisible() override { return mIsVisible; }
    bool isMainBuilding() override { return false; }
    bool isAtFinalPosition() override { return true; }
    float upperHeight() override { return 0; }
    float lowerHeight() override { return 0; }
    void SetVisible(bool visible) override;
    int GetPriority() override { return hidePriority; }
    void UpdateCity() override {}
    void ClearPotentialCollidableList() override {}
    void AddPotentialCollidableBuilding(const ElementRef& /*element*/) override {}
    void AddCollision(const ElementRef& /*element*/) override {}
    const std::vector<ElementRef>* GetCollisionList() override { return nullptr; }
    /// The collision sphere, the sphere of the object's own radius and its box.
    void DrawDebugLines() override;
    float scaledColliderRadius() override { return mScaledColliderRadius; }
    Vector3 colliderCenter() override { return mColliderCenter; }
    float maxColliderRadius() const { return mMaxColliderRadius; }
    const Ref<Collider>& objectCollider() const { return mCollider; }

    float colliderRadius = 0;
    float increasedColliderRadius = 0;
    Vector3 colliderOffset;
    int hidePriority = 0;
    /// Only drawn by the debug lines.
    float objectResourceRadius = 0;
    CallbackList<bool> visiableChangedEvent;

protected:
    void OnDestroy() override { Uninit(); }

private:
    Ref<BuildingLODManager> mLODManager;
    std::vector<Ref<Renderer>> mRenderers;
    Ref<Collider> mCollider;
    float mCurrentColliderRadius = 0;
    float mGridSize = 0;
    bool mIsVisible = true;
    bool mInited = false;
    Vector3 mColliderCenter;
    float mScaledColliderRadius = 0;
    float mMaxColliderRadius = 0;
};

/// The manager of a resource site: its own registry, no entering or leaving, and a full refresh when the site comes
/// into view. Main thread.
class ResourceBuildingLODManager final : public BuildingLODManager
{
public:
    static void RegisterType();

    static void UpdateAllCities(bool forceUpdate, const Rect& viewport);
    /// Sets a site up from its template: every building control below it, the first fade of each child, and the
    /// main building, the child named "mainBuilding", which moves to the site's origin as the camera rises.
    static void InitGameObjectLOD(const Ref<Node>& resourceBuilding, float cityRadius);
    static void UninitGameObjectLOD(const Ref<Node>& resourceBuilding);
    static const std::map<int, Ref<ResourceBuildingLODManager>>& allCities() { return mAllCities; }
    static void ResetAll() { mAllCities.clear(); }

protected:
    void OnEnableImpl() override;
    void OnDisableImpl() override { Unregister(); }
    void OnDestroyImpl() override { Unregister(); }
    void EnterCity() override {}
    void LeaveCity() override {}
    void UpdateCityState() override {}
    void UpdateCityEnterLeaveViewport(bool isInViewport) override;
    void OnAddCity(const ElementRef& city) override;

private:
    void Unregister();

    bool mIsInViewport = false;
    static inline std::map<int, Ref<ResourceBuildingLODManager>> mAllCities;
};

/// Sets up a template that holds one site, or several (the states of one building), each child a site of its own.
/// Main thread.
class ResourceBuildingLODManagerContainer final : public Component
{
public:
    static void InitGameObjectLOD(const Ref<Node>& resourceBuilding);
    /// Decides by the building given whether it holds one site or several.
    static void UninitGameObjectLOD(const Ref<Node>& resourceBuilding);
    /// True when no direct child is named "mainBuilding".
    static bool CheckIfBuildingIsMultipleState(const Ref<Node>& resourceBuilding);
    static bool isMultipleState() { return mIsMultipleState; }

private:
    static inline bool mIsMultipleState = false;
};

} // namespace QEL::Map
