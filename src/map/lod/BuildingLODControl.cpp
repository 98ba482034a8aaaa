/*
 * Derives a building's scale, position and collision circle from the camera height, and switches
 * its renderers when its visibility changes. Init goes through BeginInit, registers the control
 * with its manager, and then sets the first scale and the circle. After that UpdateCity carries
 * each new camera height through scale, move and radius to the circle, in that order, because the
 * circle is read back from the node. Uninit leaves the manager and drops what Init collected, so
 * that the control can be inited again.
 */
#include "map/lod/BuildingLODControl.h"

#include "base/log/Log.h"
#include "base/math/Scalar.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/core/Map.h"
#include "map/lod/BuildingLODManager.h"
#include "map/lod/KeepScaleConfig.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace QEL::Map {
namespace {

// The tolerance is relative, about a millionth of the larger value: 100 and 100.00005 count as
// equal, since they differ by 0.00005 and 0.0001 is allowed. The tiny second bound takes over near
// zero.
bool Approximately(float a, float b)
{
    return std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), FLT_MIN * 8);
}

/// Where the camera stands between the two heights of the building settings, from 0 to 1.
float HeightRatio(const KeepScaleConfig& c, float cameraHeight)
{
    // With heights 20 and 70 a camera at 45 gives 25 / 50 = 0.5. Equal heights give 0 instead of a
    // division by zero.
    const float range = c.maximumCameraHeight - c.minimumCameraHeight;
    return range != 0 ? Clamp01((cameraHeight - c.minimumCameraHeight) / range) : 0.0f;
}

} // namespace

// ---- LODMoveToTarget

LODMoveToTarget::LODMoveToTarget(const Ref<Node>& transform, const Ref<Node>& cityRootTransform)
    : mTransform(transform), mCityRootTransform(cityRootTransform)
{}

void LODMoveToTarget::SetMoveInfo(Vector3 worldStartPos, Vector3 localEndPos, Vector2 cameraHeightRange)
{
    mWorldStartPosition = worldStartPos;
    mLocalEndPosition = localEndPos;
    mCameraMinHeight = cameraHeightRange.x;
    mCameraMaxHeight = cameraHeightRange.y;
}

Vector3 LODMoveToTarget::worldEndPosition() const
{
    // Worked out on each call, because the root may have moved since. Without a root the local end
    // is taken as a world position.
    return mCityRootTransform ? mCityRootTransform->TransformPoint(mLocalEndPosition) : mLocalEndPosition;
}

void LODMoveToTarget::Update()
{
    float h = 0;
    if (!Map::currentMap() || !mTransform || !KeepScale::MapCameraHeight(h)) {
        return;
    }
    const float range = mCameraMaxHeight - mCameraMinHeight;
    // Between 20 and 70 a height of 45 puts the building halfway. When both heights are equal
    // there is no range to divide by, and the building jumps from start to end on reaching that
    // height.
    const float t = range != 0 ? Clamp01((h - mCameraMinHeight) / range) : (h >= mCameraMaxHeight ? 1.0f : 0.0f);
    mTransform->SetPosition(mWorldStartPosition + (worldEndPosition() - mWorldStartPosition) * t);
}

// ---- BuildingLODControlCollisionManager

void BuildingLODControlCollisionManager::ReachLowerHeight()
{
    // The two heights may be reached in either order; the recording freezes at whichever comes
    // second.
    mReachLower = true;
    mFinishedRecording = mReachLower && mReachHigher;
}

void BuildingLODControlCollisionManager::ReachHigherHeight()
{
    mReachHigher = true;
    mFinishedRecording = mReachLower && mReachHigher;
}

void BuildingLODControlCollisionManager::ClearCollisionList()
{
    if (mKeepRecordings) {
        return;
    }
    // The flags must fall together with the list, else AddCollision would go on refusing elements
    // and the new recording would stay empty.
    mRecordedCollisions.reset();
    mFinishedRecording = mReachHigher = mReachLower = false;
}

void BuildingLODControlCollisionManager::AddCollision(const ElementRef& building)
{
    if (mFinishedRecording) {
        return;
    }
    if (!mRecordedCollisions) {
        mRecordedCollisions.emplace();
    }
    // The same pair can be seen colliding on many updates, so an element is entered just once. The
    // search is linear over the list.
    if (std::find(mRecordedCollisions->begin(), mRecordedCollisions->end(), building) == mRecordedCollisions->end()) {
        mRecordedCollisions->push_back(building);
    }
}

const std::vector<ElementRef>* BuildingLODControlCollisionManager::GetCollisionList() const
{
    if (!mFinishedRecording) {
        return nullptr;
    }
    // A recording that met nothing has no list, and so the building is tested against every other one.
    return mRecordedCollisions ? &*mRecordedCollisions : nullptr;
}

// ---- BuildingLODControlBase

void DrawBuildingDebugLines(const Ref<Node>& node, Vector3 colliderCenter, float colliderRadius, float resourceRadius)
{
    if (!engine::DebugDraw::Enabled() || !node) {
        return;
    }
    engine::DebugDraw::WireSphere(colliderCenter, colliderRadius, Color::Yellow);
    if (resourceRadius != 0) {
        engine::DebugDraw::WireSphere(node->Position(), resourceRadius, Color::Green);
    }
    const Ref<BoxCollider> box = node->GetComponentInChildren<BoxCollider>();
    if (!box) {
        return;
    }
    const Ref<Node>& boxNode = box->GetNode();
    const auto corner = [&](int i) {
        // The three low bits of the index choose the side on x, y and z: corner 5 (binary 101)
        // lies at +x, -y, +z. Half the size is added to the centre in the box node's own space
        // before the transform, so the drawn box turns and scales with the node.
        const Vector3 sign{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        return boxNode->TransformPoint(box->Center + Vector3::Scale(box->Size, sign));
    };
    // The twelve edges join the corners that differ in one axis.
    for (int i = 0; i < 8; ++i) {
        for (const int axis : {1, 2, 4}) {
            // Drawing just from the corner whose bit is clear keeps each edge from being drawn
            // twice: corner 1 joins 3 and 5, and corner 7 starts none.
            if ((i & axis) == 0) {
                engine::DebugDraw::Line(corner(i), corner(i | axis), Color::Red);
            }
        }
    }
}

template <class Base>
void BuildingLODControlBase<Base>::DrawDebugLines()
{
    DrawBuildingDebugLines(this->GetNode(), mColliderCenter, this->scaledColliderRadius(), 0);
}

template <class Base>
int BuildingLODControlBase<Base>::id()
{
    return this->GetNode() ? this->GetNode()->InstanceId() : 0;
}

template <class Base>
bool BuildingLODControlBase<Base>::isAtFinalPosition()
{
    // The limit is on the squared distance, so the building counts as arrived within about 0.00001
    // units of the end position that SetMoveInfo stored.
    return this->GetNode() && (this->GetNode()->Position() - mMoveEndPosition).SqrMagnitude() < 9.9999994e-11f;
}

template <class Base>
void BuildingLODControlBase<Base>::SetVisible(bool visible)
{
    // Repeated calls with the same value cost nothing and do not reach the handlers. Handlers run
    // after the renderers have been switched, and isVisible already gives them the new value.
    if (visible == mIsVisible) {
        return;
    }
    mIsVisible = visible;
    for (const Ref<Renderer>& renderer : mRenderers) {
        if (renderer) {
            renderer->SetEnabled(visible);
        }
    }
    visiableChangedEvent(visible);
}

template <class Base>
void BuildingLODControlBase<Base>::SetMoveInfo(Vector3 startPos, Vector3 endPos, Vector2 cameraHeightRange,
                                               const Ref<Node>& cityRoot)
{
    // Having a move is what makes this a main building. The end position is stored in world space
    // here, for isAtFinalPosition to compare with.
    mMoveToTarget = std::make_shared<LODMoveToTarget>(this->GetNode(), cityRoot);
    mMoveToTarget->SetMoveInfo(startPos, endPos, cameraHeightRange);
    mMoveEndPosition = mMoveToTarget->worldEndPosition();
}

template <class Base>
void BuildingLODControlBase<Base>::SetMoveInfo(std::shared_ptr<LODMoveToTarget> move)
{
    // A null move turns the building back into an ordinary one. The move object is shared, so its
    // other holders also move this building's node from now on.
    mMoveToTarget = std::move(move);
    if (mMoveToTarget) {
        mMoveToTarget->SetTransform(this->GetNode());
        mMoveEndPosition = mMoveToTarget->worldEndPosition();
    }
}

template <class Base>
void BuildingLODControlBase<Base>::SetCityStartPosition(Vector3 startPos)
{
    if (mMoveToTarget) {
        mMoveToTarget->SetStartPosition(startPos);
    }
}

template <class Base>
void BuildingLODControlBase<Base>::FilterRenderer(const Ref<Renderer>& renderer)
{
    std::erase(mRenderers, renderer);
}

template <class Base>
void BuildingLODControlBase<Base>::AddRenderer(const Ref<Renderer>& renderer)
{
    // Null and duplicate renderers are ignored. The renderer keeps its present enabled state until
    // the next change of visibility.
    if (renderer && std::find(mRenderers.begin(), mRenderers.end(), renderer) == mRenderers.end()) {
        mRenderers.push_back(renderer);
    }
}

template <class Base>
void BuildingLODControlBase<Base>::AddVisiableChangedEvent(Action<bool> handler)
{
    // The owner is read from the handler before the handler is moved into the list; the other
    // order would read a moved-from object.
    visiableChangedEvent.RemoveAll(handler.Owner().Get());
    visiableChangedEvent.Add(std::move(handler));
}

template <class Base>
void BuildingLODControlBase<Base>::OnDestroy()
{
    ForgetManager();
}

template <class Base>
void BuildingLODControlBase<Base>::TakeRenderersAndCollider(const Ref<Node>& rendererRoot, bool includeInactive)
{
    // Renderers added before Init are kept, and then the root is not searched at all.
    if (mRenderers.empty() && rendererRoot) {
        mRenderers = rendererRoot->GetComponentsInChildren<Renderer>(includeInactive);
        for (const Ref<Renderer>& renderer : mRenderers) {
            renderer->SetEnabled(mIsVisible);
        }
    }
    if (!mCollider && this->GetNode()) {
        // The collider is looked for below the control's own node, even when the renderers come
        // from another root. The word `template` is required because the node's type depends on
        // Base.
        mCollider = this->GetNode()->template GetComponentInChildren<Collider>();
    }
}

template <class Base>
void BuildingLODControlBase<Base>::ForgetManager()
{
    // Clearing the reference makes a second call harmless, as when OnDestroy follows Uninit.
    if (mLODManager) {
        mLODManager->RemoveCity(ElementRef(Ref<IBuildingElement>(this)));
    }
    mLODManager = nullptr;
}

// ---- ScalingBuildingLODControl

template <class Base>
void ScalingBuildingLODControl<Base>::UpdateCity()
{
    this->UpdateScaleImpl();
    if (this->mMoveToTarget) {
        this->mMoveToTarget->Update();
    }
    const Ptr<KeepScaleConfig> c = this->GetScaleConfig();
    float h = 0;
    // Without settings or a map camera the ratio is 0 and the plain radius applies. With radius 2,
    // an increase of 1 and a ratio of 0.5 the radius becomes 2.5. The height is read in the
    // condition, before HeightRatio uses it.
    const float t = c && KeepScale::MapCameraHeight(h) ? HeightRatio(*c, h) : 0;
    mCurrentColliderRadius = this->colliderRadius + increasedColliderRadius * t;
    UpdateCollider();
}

template <class Base>
void ScalingBuildingLODControl<Base>::UpdateCollider()
{
    const Ref<Node>& node = this->GetNode();
    if (!node) {
        return;
    }
    // Only the x scale is used, so the node is taken to be scaled evenly. The radius is meant for
    // the prefab's initial scale, hence the division: scale 3, initial scale 1.5 and radius 2 give
    // 4. While the current radius is still 0, colliderRadius is used unscaled.
    const float s = node->LossyScale().x;
    this->mColliderCenter = node->Position() + this->colliderOffset * s;
    const float initScale = this->mPrefabInitScale != 0 ? this->mPrefabInitScale : 1;
    this->mScaledColliderRadius =
        mCurrentColliderRadius != 0 ? s * mCurrentColliderRadius / initScale : this->colliderRadius;
}

template <class Base>
void ScalingBuildingLODControl<Base>::UpdatePosition()
{
    if (this->mMoveToTarget) {
        this->mMoveToTarget->Update();
    }
}

template <class Base>
float ScalingBuildingLODControl<Base>::scaledColliderRadius()
{
    // Zero means that UpdateCollider has not stored a radius yet, so it is worked out from the
    // node's present scale.
    if (this->mScaledColliderRadius != 0) {
        return this->mScaledColliderRadius;
    }
    const float s = this->GetNode() ? this->GetNode()->LossyScale().x : 1;
    const float initScale = this->mPrefabInitScale != 0 ? this->mPrefabInitScale : 1;
    return mCurrentColliderRadius * s / initScale;
}

template <class Base>
bool ScalingBuildingLODControl<Base>::BeginInit(const Ref<BuildingLODManager>& lodManager,
                                                const Ref<Node>& rendererRoot, bool includeInactive)
{
    this->mLODManager = lodManager;
    this->mIsVisible = true;
    // Set even when there is no manager, so a further Init does nothing until Uninit has run.
    mInited = true;
    mCurrentColliderRadius = this->colliderRadius;
    if (!lodManager) {
        return false;
    }
    this->TakeRenderersAndCollider(rendererRoot ? rendererRoot : this->GetNode(), includeInactive);
    // A main building is put in its place before the caller registers it and works out its circle.
    if (this->mMoveToTarget) {
        this->mMoveToTarget->Update();
    }
    return true;
}

template <class Base>
void ScalingBuildingLODControl<Base>::ResetOnUninit()
{
    mInited = false;
    // Must come before the state below is dropped, since the manager still holds this element
    // until then.
    this->ForgetManager();
    this->mRenderers.clear();
    this->mCollider = nullptr;
    this->mLastCameraHeight = 0;
    // Set directly, so no renderer is switched and no handler is called. The next BeginInit
    // enables the renderers that it collects.
    this->mIsVisible = true;
    // The move is lost here, so a main building needs SetMoveInfo again after Uninit.
    this->mMoveToTarget = nullptr;
    this->mPotentialCollidableBuildings.clear();
    this->clearVisiableChangedEvent();
}

// The member bodies stand in this source file and the header declares these instances extern, so
// other units link against the ones made here. A further keep-scale base needs its lines in both
// places.
template class BuildingLODControlBase<KeepScaleByGrid>;
template class BuildingLODControlBase<KeepScaleBySize>;
template class ScalingBuildingLODControl<KeepScaleByGrid>;
template class ScalingBuildingLODControl<KeepScaleBySize>;

// ---- BuildingLODControl

void BuildingLODControl::RegisterType()
{
    Reflect<BuildingLODControl, Component>("BuildingLODControl")
        .Field("colliderRadius", &BuildingLODControl::colliderRadius)
        .Field("increasedColliderRadius", &BuildingLODControl::increasedColliderRadius)
        .Field("colliderOffset", &BuildingLODControl::colliderOffset)
        .Field("hidePriority", &BuildingLODControl::hidePriority)
        .Field("objectResourceRadius", &BuildingLODControl::objectResourceRadius)
        .Field("objectGridCount", &BuildingLODControl::objectGridCount)
        .Field("objectMaxSizeInGameRadius", &BuildingLODControl::objectMaxSizeInGameRadius)
        .Field("mUpScaleThresholdDistance", &BuildingLODControl::mUpScaleThresholdDistance);
}

void BuildingLODControl::Init(const Ref<BuildingLODManager>& lodManager, float gridCount, float gridSize,
                              const Ref<Node>& rendererRoot)
{
    if (mInited) {
        return;
    }
    mGridSize = gridSize;
    if (gridCount != 0) {
        objectGridCount = gridCount;
    }
    if (!BeginInit(lodManager, rendererRoot, true)) {
        return;
    }
    // Registration comes before the first scale. UpdateCollider follows SetInitScale because it
    // reads the scale from the node.
    lodManager->AddCity(ElementRef(Ref<IBuildingElement>(this)));
    SetInitScale();
    UpdateCollider();
    const Ptr<KeepScaleConfig> c = GetScaleConfig();
    mMaxColliderRadius = c ? GetScaleAtHeight(c->maximumCameraHeight) : 0;
}

void BuildingLODControl::Uninit()
{
    if (!mInited) {
        base::LogWarning("BuildingLODControl mInited is false");
        return;
    }
    ResetOnUninit();
}

void BuildingLODControl::GetObjectFinalScale()
{
    const Ptr<KeepScaleConfig> c = GetScaleConfig();
    if (!c) {
        return;
    }
    // Zero marks a factor as not computed yet. The factors are static, so the first grid control
    // to get here fills them for the others, and later ones just multiply: an initial scale of 2
    // with factors 0.5 and 3 gives 1 and 6.
    if (mMinScaleFactor == 0) {
        mMinScaleFactor = GetScaleFactor(c->minimumCameraHeight);
    }
    if (mMaxScaleFactor == 0) {
        mMaxScaleFactor = GetScaleFactor(c->maximumCameraHeight);
    }
    mObjectMinScale = mPrefabInitScale * mMinScaleFactor;
    mObjectMaxScale = mPrefabInitScale * mMaxScaleFactor;
}

void BuildingLODControl::DrawDebugLines()
{
    DrawBuildingDebugLines(GetNode(), mColliderCenter, scaledColliderRadius(), objectResourceRadius);
}

void BuildingLODControl::SetGridSizeAndCount(float gridSize, float count)
{
    // The count is compared exactly, the size with a tolerance; an unchanged pair skips the whole
    // recalculation.
    if (Approximately(gridSize, mGridSize) && count == objectGridCount) {
        return;
    }
    mGridSize = gridSize;
    objectGridCount = count;
    RecalculateObjectScale();
}

void BuildingLODControl::SetGridSize(float gridSize)
{
    if (Approximately(gridSize, mGridSize)) {
        return;
    }
    mGridSize = gridSize;
    RecalculateObjectScale();
}

void BuildingLODControl::SetObjectGridCount(int count)
{
    if (static_cast<float>(count) == objectGridCount) {
        return;
    }
    objectGridCount = static_cast<float>(count);
    RecalculateObjectScale();
}

void BuildingLODControl::RecalculateObjectScale()
{
    // This clears the factors shared by all grid controls, and GetObjectFinalScale below fills
    // them again. The scale limits that other controls have already stored stay as they are.
    ResetScaleFactors();
    // Starting from the constant keeps repeated calls from multiplying the scale up.
    mPrefabInitScale = mPrefabInitScaleConst;
    if (objectGridCount != 0 && objectResourceRadius != 0) {
        // Half the covered width over the object's own radius: 2 cells of size 3 and a radius of
        // 1.5 give 2 * 3 * 0.5 / 1.5 = 2. A zero count or radius leaves the prefab's scale alone.
        mPrefabInitScale *= objectGridCount * GetGridSize() * 0.5f / objectResourceRadius;
    }
    GetObjectFinalScale();
    SetScaleAtHeight(MapCameraMgr::currentCameraHeight());
    UpdateCollider();
    const Ptr<KeepScaleConfig> c = GetScaleConfig();
    mMaxColliderRadius = c ? GetScaleAtHeight(c->maximumCameraHeight) : 0;
}

// ---- BuildingLODControl3D

void BuildingLODControl3D::RegisterType()
{
    Reflect<BuildingLODControl3D, Component>("BuildingLODControl3D")
        .Field("colliderRadius", &BuildingLODControl3D::colliderRadius)
        .Field("increasedColliderRadius", &BuildingLODControl3D::increasedColliderRadius)
        .Field("colliderOffset", &BuildingLODControl3D::colliderOffset)
        .Field("hidePriority", &BuildingLODControl3D::hidePriority)
        .Field("maxDeltaScale", &BuildingLODControl3D::maxDeltaScale)
        .Field("mUpScaleThresholdDistance", &BuildingLODControl3D::mUpScaleThresholdDistance);
}

void BuildingLODControl3D::Init(const Ref<BuildingLODManager>& lodManager, float fMaxObjectScale,
                                const Ref<Node>& rendererRoot)
{
    if (mInited) {
        return;
    }
    mUseDeltaScale = true;
    if (!BeginInit(lodManager, rendererRoot, false)) {
        return;
    }
    lodManager->AddCity(ElementRef(Ref<IBuildingElement>(this)));
    // Has to precede the scale calls below: without the initial view width SizeKeepingScale gives
    // 0.
    InitMaxDelta(fMaxObjectScale);
    SetInitScale();
    UpdateCollider();
    const Ptr<KeepScaleConfig> c = GetScaleConfig();
    if (c) {
        // The width is calculated here because the cached one belongs to the present camera
        // height, not to the ends of the range. Once stored, these values are returned directly at
        // and beyond those ends.
        mMaxColliderRadius = mMaxScale = GetScaleAtHeight(c->maximumCameraHeight, true);
        mMinScale = GetScaleAtHeight(c->minimumCameraHeight, true);
    }
}

void BuildingLODControl3D::Uninit()
{
    ResetOnUninit();
}

void BuildingLODControl3D::InitMaxDelta(float fMaxObjectScale)
{
    const Ptr<KeepScaleConfig> c = GetScaleConfig();
    if (!c) {
        return;
    }
    mInitViewportWidth = ViewportWidth(c->cameraFovWhenScaleIsOne);
    const float topFactor = GetScaleFactor(c->maximumCameraHeight);
    // Solves topFactor * (1 + delta) = fMaxObjectScale: a wanted scale of 6 and a factor of 4 give
    // 0.5.
    maxDeltaScale = topFactor != 0 ? fMaxObjectScale / topFactor - 1 : 0;
}

float BuildingLODControl3D::GetScaleAtHeight(float cameraHeight, bool calculate)
{
    const Ptr<KeepScaleConfig> c = GetScaleConfig();
    return c ? SizeKeepingScale(*c, cameraHeight, calculate, mMinScale, mMaxScale, mInitViewportWidth, mPrefabInitScale,
                                maxDeltaScale)
             : 0;
}

float SizeKeepingScale(const KeepScaleConfig& c, float cameraHeight, bool calculate, float minScale, float maxScale,
                       float initViewportWidth, float prefabInitScale, float maxDeltaScale)
{
    // A kept scale of 0 means none has been stored, so the first call for either end falls through
    // to the calculation.
    if (cameraHeight >= c.maximumCameraHeight && maxScale != 0) {
        return maxScale;
    }
    if (cameraHeight <= c.minimumCameraHeight && minScale != 0) {
        return minScale;
    }
    const float width = calculate ? KeepScale::ViewportWidth(KeepScale::FovAtHeight(cameraHeight))
                                  : BuildingLODManagerUpdateDataCache::viewportWidthAtCurrentCameraHeight();
    // Both values are divisors below.
    if (initViewportWidth == 0 || c.cameraHeightWhenScaleIsBaseScale == 0) {
        return 0;
    }
    const float t = HeightRatio(c, cameraHeight);
    // With a view twice its initial width, initial scale 1, base height 30, camera at 45 in a
    // range of 20 to 70 and a growth of 0.5, this gives 2 * 1/30 * 45 * 1.25 = 3.75.
    return width / initViewportWidth * (prefabInitScale / c.cameraHeightWhenScaleIsBaseScale) * cameraHeight *
           (1 + maxDeltaScale * t);
}

} // namespace QEL::Map
