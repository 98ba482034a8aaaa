#pragma once

#include "base/math/Vector3.h"
#include "base/object/CallbackList.h"
#include "map/Fwd.h"
#include "map/lod/BuildingElements.h"
#include "map/lod/KeepScale.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Collider;
class Renderer;
} // namespace engine

namespace QEL::Map {

class BuildingLODManager;

/// Moves a group's main building from its own place to the centre of the group as the camera rises through a range
/// of heights. The end is given in the space of the group's root, so that it follows the group. Main thread.
class LODMoveToTarget
{
public:
    LODMoveToTarget(const Ref<Node>& transform, const Ref<Node>& cityRootTransform);

    void SetTransform(const Ref<Node>& transform) { mTransform = transform; }
    /// `cameraHeightRange`: x the height at and below which the building stands at the start, y the one at and
    /// above which it stands at the end.
    void SetMoveInfo(Vector3 worldStartPos, Vector3 localEndPos, Vector2 cameraHeightRange);
    void SetStartPosition(Vector3 worldStartPos) { mWorldStartPosition = worldStartPos; }
    /// Places the building for the present camera height; nothing without a current map.
    void Update();
    Vector3 worldEndPosition() const;

private:
    Vector3 mLocalEndPosition;
    Vector3 mWorldStartPosition;
    float mCameraMinHeight = 20;
    float mCameraMaxHeight = 70;
    Ref<Node> mTransform;
    Ref<Node> mCityRootTransform;
};

/// Records the elements that one element met while the camera travelled once through its heights, passing both
/// its lower and its upper height; from then on the list is frozen and is the element's only candidates. Main
/// thread.
class BuildingLODControlCollisionManager
{
public:
    explicit BuildingLODControlCollisionManager(bool keepRecordings) : mKeepRecordings(keepRecordings) {}

    void ReachLowerHeight();
    void ReachHigherHeight();
    /// Starts over, unless the recordings are kept.
    void ClearCollisionList();
    void AddCollision(const ElementRef& building);
    /// The frozen list once recording finished, none before.
    const std::vector<ElementRef>* GetCollisionList() const;

private:
    std::optional<std::vector<ElementRef>> mRecordedCollisions;
    bool mKeepRecordings;
    bool mFinishedRecording = false;
    bool mReachHigher = false;
    bool mReachLower = false;
};

/// Draws an element's collision for developers: its circle as a yellow sphere, a green sphere of `resourceRadius`
/// about the node when that is not 0, and the first box collider below the node in red.
void DrawBuildingDebugLines(const Ref<Node>& node, Vector3 colliderCenter, float colliderRadius, float resourceRadius);

/// What the building controls of a group share over their keep-scale form: the element's answers, the renderers
/// that the manager switches, the collision circle and the main building's move. Main thread.
template <class Base>
class BuildingLODControlBase : public Base, public IBuilding
{
public:
    // ---- Element

    int id() override;
    bool isVisible() override { return mIsVisible; }
    /// A main building is one with a move.
    bool isMainBuilding() override { return mMoveToTarget != nullptr; }
    bool isAtFinalPosition() override;
    float upperHeight() override { return Base::upperHeight(); }
    float lowerHeight() override { return Base::lowerHeight(); }
    void SetVisible(bool visible) override;
    int GetPriority() override { return hidePriority; }
    void ClearPotentialCollidableList() override { mPotentialCollidableBuildings.clear(); }
    void AddPotentialCollidableBuilding(const ElementRef& element) override
    {
        mPotentialCollidableBuildings.push_back(element);
    }
    const std::vector<ElementRef>& GetPotentialCollidableBuildingList() const { return mPotentialCollidableBuildings; }
    void AddCollision(const ElementRef& /*element*/) override {}
    const std::vector<ElementRef>* GetCollisionList() override { return nullptr; }
    void DrawDebugLines() override;

    // ---- Building

    float maxColliderRadius() override { return mMaxColliderRadius; }
    Vector3 colliderCenter() override { return mColliderCenter; }
    Vector2 GetCameraHeightRange() override { return Base::GetCameraHeightRange(); }
    float GetMaxCameraHeightWhenCityIsInCenter() override { return Base::GetMaxCameraHeightWhenCityIsInCenter(); }
    void SetMoveInfo(Vector3 startPos, Vector3 endPos, Vector2 cameraHeightRange, const Ref<Node>& cityRoot) override;
    /// Adopts a move made elsewhere and points it at this building.
    void SetMoveInfo(std::shared_ptr<LODMoveToTarget> move);
    void SetCityStartPosition(Vector3 startPos);
    const std::shared_ptr<LODMoveToTarget>& MoveToTarget() const { return mMoveToTarget; }
    void AddPassUpperHeightLimitEvent(HeightLimitHandler handler) override
    {
        Base::AddPassUpperHeightLimitEvent(std::move(handler));
    }
    void AddPassLowerHeightLimitEvent(HeightLimitHandler handler) override
    {
        Base::AddPassLowerHeightLimitEvent(std::move(handler));
    }
    void RemovePassUpperHeightLimitEvent(const Object* owner) override { Base::RemovePassUpperHeightLimitEvent(owner); }
    void RemovePassLowerHeightLimitEvent(const Object* owner) override { Base::RemovePassLowerHeightLimitEvent(owner); }

    // ---- Renderers and manager

    /// Takes a renderer out of those that the control switches.
    void FilterRenderer(const Ref<Renderer>& renderer);
    void AddRenderer(const Ref<Renderer>& renderer);
    const std::vector<Ref<Renderer>>& renderers() const { return mRenderers; }
    void SetLODManager(const Ref<BuildingLODManager>& manager) { mLODManager = manager; }
    const Ref<BuildingLODManager>& lodManager() const { return mLODManager; }
    const Ref<Collider>& objectCollider() const { return mCollider; }
    /// Adds a handler of the visibility once: one of the same owner is replaced.
    void AddVisiableChangedEvent(Action<bool> handler);
    void clearVisiableChangedEvent() { visiableChangedEvent.Clear(); }

    float colliderRadius = 0;
    Vector3 colliderOffset;
    int hidePriority = 0;
    CallbackList<bool> visiableChangedEvent;

protected:
    void OnDestroy() override;
    /// Collects the renderers below the root, switched to the control's visibility, and the first collider.
    void TakeRenderersAndCollider(const Ref<Node>& rendererRoot, bool includeInactive);
    /// Leaves the manager and forgets what `Init` took.
    void ForgetManager();

    Ref<BuildingLODManager> mLODManager;
    std::vector<Ref<Renderer>> mRenderers;
    Ref<Collider> mCollider;
    bool mIsVisible = true;
    Vector3 mMoveEndPosition;
    Vector3 mColliderCenter;
    float mScaledColliderRadius = 0;
    float mMaxColliderRadius = 0;
    std::vector<ElementRef> mPotentialCollidableBuildings;
    std::shared_ptr<LODMoveToTarget> mMoveToTarget;
};

/// The radius that grows with the camera height and the rules of the collision circle that the grid and the 3D
/// building controls share. Main thread.
template <class Base>
class ScalingBuildingLODControl : public BuildingLODControlBase<Base>
{
public:
    /// Rescales, moves a main building and updates the collision circle.
    void UpdateCity() override;
    void UpdateCollider();
    /// Moves the main building only.
    void UpdatePosition();
    float scaledColliderRadius() override;

    float increasedColliderRadius = 0;
    bool isInited() const { return mInited; }

protected:
    /// The steps of `Init` up to the registration; false when there is nothing more to do.
    bool BeginInit(const Ref<BuildingLODManager>& lodManager, const Ref<Node>& rendererRoot, bool includeInactive);
    void ResetOnUninit();

    float mCurrentColliderRadius = 0;
    bool mInited = false;
};

/// The building control that sizes its building from the map grid cells that it covers. Main thread.
class BuildingLODControl final : public ScalingBuildingLODControl<KeepScaleByGrid>
{
public:
    static void RegisterType();

    /// A non-zero `objectGridCount` replaces the field; no renderer root means the control's own node.
    void Init(const Ref<BuildingLODManager>& lodManager, float objectGridCount, float gridSize,
              const Ref<Node>& rendererRoot = nullptr);
    /// Before `Init` this only warns.
    void Uninit();

    void GetObjectFinalScale() override;
    float GetGridSize() override { return mGridSize; }
    void SetGridSizeAndCount(float gridSize, float count);
    void SetGridSize(float gridSize);
    void SetObjectGridCount(int count);
    void RecalculateObjectScale();
    Vector3 GetObjectMinScale() const { return {mObjectMinScale, mObjectMinScale, mObjectMinScale}; }
    /// Also the sphere of the object's own radius.
    void DrawDebugLines() override;
    /// The factors at the lowest and highest height are computed once for every grid control.
    static void ResetScaleFactors() { mMinScaleFactor = mMaxScaleFactor = 0; }

private:
    float mGridSize = 1;
    static inline float mMinScaleFactor = 0;
    static inline float mMaxScaleFactor = 0;
};

/// The scale that keeps a building as large on screen at `cameraHeight` as it was when its view was `initViewportWidth`
/// wide, growing by up to `maxDeltaScale` towards the top of the settings' heights: the scale kept for the top or the
/// bottom beyond them (when one is kept), 0 when there is nothing to scale by. With `calculate` the view's width comes
/// from the camera setting at that height, else from the managers' cache of the present height.
float SizeKeepingScale(const KeepScaleConfig& c, float cameraHeight, bool calculate, float minScale, float maxScale,
                       float initViewportWidth, float prefabInitScale, float maxDeltaScale);

/// The building control that sizes its building from its own size and lets it grow to a given factor at the top of
/// the range. Main thread.
class BuildingLODControl3D final : public ScalingBuildingLODControl<KeepScaleBySize>
{
public:
    static void RegisterType();

    void Init(const Ref<BuildingLODManager>& lodManager, float fMaxObjectScale,
              const Ref<Node>& rendererRoot = nullptr);
    void Uninit();
    /// The growth that makes the building `fMaxObjectScale` times its base scale at the top.
    void InitMaxDelta(float fMaxObjectScale);
    /// `calculate` works the view's width out; else the update's cached one is used.
    float GetScaleAtHeight(float cameraHeight, bool calculate);
    Vector3 GetObjectMinScale() const { return {mMinScale, mMinScale, mMinScale}; }

private:
    float mMaxScale = 0;
    float mMinScale = 0;
    float mInitViewportWidth = 0;
};

extern template class BuildingLODControlBase<KeepScaleByGrid>;
extern template class BuildingLODControlBase<KeepScaleBySize>;
extern template class ScalingBuildingLODControl<KeepScaleByGrid>;
extern template class ScalingBuildingLODControl<KeepScaleBySize>;

} // namespace QEL::Map
