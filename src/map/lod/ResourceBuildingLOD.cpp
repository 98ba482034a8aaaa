/*
 * Sets up how the buildings of resource sites scale, collide and hide with the camera height. The
 * container decides whether a node is one site or a parent of several, and gives each site a
 * manager. The manager's static set-up then walks the site's children and hands the manager to
 * their controls and fades. UpdateAllCities later updates the managers, which enter a static table
 * when enabled. ResourceNoLODControl is initialised by a call of its own and takes its radius from
 * a grid size instead of a scale.
 */
#include "map/lod/ResourceBuildingLOD.h"

#include "base/log/Log.h"
#include "base/math/Scalar.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/lod/KeepScaleConfig.h"

namespace QEL::Map {
namespace {

// Handed on as the city radius, both for a single site and for each child of a multiple-state
// building.
constexpr float kSiteRadius = 6;

} // namespace

// ---- ResourceBuildingLODControl

void ResourceBuildingLODControl::RegisterType()
{
    Reflect<ResourceBuildingLODControl, Component>("ResourceBuildingLODControl")
        .Field("config", &ResourceBuildingLODControl::config)
        .Field("colliderRadius", &ResourceBuildingLODControl::colliderRadius)
        .Field("colliderOffset", &ResourceBuildingLODControl::colliderOffset)
        .Field("hidePriority", &ResourceBuildingLODControl::hidePriority)
        .Field("maxDeltaScale", &ResourceBuildingLODControl::maxDeltaScale)
        .Field("mUpScaleThresholdDistance", &ResourceBuildingLODControl::mUpScaleThresholdDistance);
}

ResourceBuildingLODControl::ResourceBuildingLODControl()
{
    mIsVisible = false;
}

void ResourceBuildingLODControl::Init(const Ref<BuildingLODManager>& manager)
{
    // Without a manager nothing is set up, not even the renderers.
    if (!manager) {
        return;
    }
    mLODManager = manager;
    TakeRenderersAndCollider(GetNode(), false);
    manager->AddCity(ElementRef(Ref<IBuildingElement>(this)));
    const Ptr<KeepScaleConfig> c = GetScaleConfig();
    // The viewport width at the field of view where the scale is one; GetScaleAtHeight hands it on
    // as the reference width.
    mInitViewportWidth = c ? ViewportWidth(c->cameraFovWhenScaleIsOne) : 0;
    // The scale comes before the collider, because UpdateCollider multiplies by the node's world
    // scale.
    SetInitScale();
    UpdateCollider();
    if (c) {
        // These two calls fill the limits that GetScaleAtHeight passes on in later calls. Without
        // a config they keep their former values.
        mMaxColliderRadius = mMaxScale = GetScaleAtHeight(c->maximumCameraHeight, true);
        mMinScale = GetScaleAtHeight(c->minimumCameraHeight, true);
    }
    mCollisionManager.ClearCollisionList();
    // Removing this owner's handlers first keeps a repeated Init from leaving two of each.
    RemovePassUpperHeightLimitEvent(this);
    RemovePassLowerHeightLimitEvent(this);
    AddPassUpperHeightLimitEvent(HeightLimitHandler(this, &ResourceBuildingLODControl::ReachHigher));
    AddPassLowerHeightLimitEvent(HeightLimitHandler(this, &ResourceBuildingLODControl::ReachLower));
}

void ResourceBuildingLODControl::UnInit()
{
    // Undoes only the control's own side: the manager reference and the height-limit handlers. The
    // manager's list is not touched here.
    mLODManager = nullptr;
    RemovePassUpperHeightLimitEvent(this);
    RemovePassLowerHeightLimitEvent(this);
}

void ResourceBuildingLODControl::ReachHigher(float /*cameraHeight*/, bool /*upperScale*/)
{
    mCollisionManager.ReachHigherHeight();
}

void ResourceBuildingLODControl::ReachLower(float /*cameraHeight*/, bool /*upperScale*/)
{
    mCollisionManager.ReachLowerHeight();
}

void ResourceBuildingLODControl::UpdateCity()
{
    // Same order as in Init, so that the collider radius uses the scale just set.
    UpdateScaleImpl();
    UpdateCollider();
}

void ResourceBuildingLODControl::UpdateCollider()
{
    // The offset is added in world axes and neither turns nor scales with the node. The radius
    // does scale: 2 at a world scale of 1.5 gives 3. Only x is read, as SetScaleAtHeight writes
    // the same scale on each axis.
    mColliderCenter = GetNode()->Position() + colliderOffset;
    mScaledColliderRadius = colliderRadius * GetNode()->LossyScale().x;
}

float ResourceBuildingLODControl::GetScaleAtHeight(float cameraHeight, bool calculate)
{
    const Ptr<KeepScaleConfig> c = GetScaleConfig();
    // Without a config the result is 0. maxDeltaScale takes part only after SetMoveInfo has set
    // mUseDeltaScale; until then 0 is passed in its place.
    return c ? SizeKeepingScale(*c, cameraHeight, calculate, mMinScale, mMaxScale, mInitViewportWidth, mPrefabInitScale,
                                mUseDeltaScale ? maxDeltaScale : 0)
             : 0;
}

void ResourceBuildingLODControl::SetScaleAtHeight(float cameraHeight)
{
    const float s = GetScaleAtHeight(cameraHeight, false);
    GetNode()->SetLocalScale({s, s, s});
}

void ResourceBuildingLODControl::SetMoveInfo(Vector3 startPos, Vector3 endPos, Vector2 cameraHeightRange,
                                             const Ref<Node>& cityRoot)
{
    BuildingLODControlBase::SetMoveInfo(startPos, endPos, cameraHeightRange, cityRoot);
    mUseDeltaScale = true;
}

// ---- ResourceNoLODControl

void ResourceNoLODControl::RegisterType()
{
    Reflect<ResourceNoLODControl, Component>("ResourceNoLODControl")
        .Field("colliderRadius", &ResourceNoLODControl::colliderRadius)
        .Field("increasedColliderRadius", &ResourceNoLODControl::increasedColliderRadius)
        .Field("colliderOffset", &ResourceNoLODControl::colliderOffset)
        .Field("objectResourceRadius", &ResourceNoLODControl::objectResourceRadius);
}

void ResourceNoLODControl::DrawDebugLines()
{
    DrawBuildingDebugLines(GetNode(), mColliderCenter, mScaledColliderRadius, objectResourceRadius);
}

int ResourceNoLODControl::id()
{
    return GetNode() ? GetNode()->InstanceId() : 0;
}

void ResourceNoLODControl::Init(const Ref<BuildingLODManager>& lodManager, float objectGridCount, float gridSize,
                                const Ref<Node>& rendererRoot)
{
    // The first call wins until Uninit. That holds for a call without a manager too: it marks the
    // object as initialised but does not add it to a list.
    if (mInited) {
        return;
    }
    // The given root serves the search for renderers only; the collider is looked for under the
    // component's own node.
    const Ref<Node> root = rendererRoot ? rendererRoot : GetNode();
    // An object of 3 cells with a cell size of 2 gets a radius of 6.
    const float r = objectGridCount * gridSize;
    mCurrentColliderRadius = r;
    mGridSize = gridSize;
    mIsVisible = true;
    mInited = true;
    // Replaces any priority set before Init.
    hidePriority = 999;
    if (lodManager) {
        mLODManager = lodManager;
        // A list that is already filled is kept, and the enabled flags of its renderers stay as
        // they are.
        if (mRenderers.empty()) {
            mRenderers = root->GetComponentsInChildren<Renderer>();
            for (const Ref<Renderer>& renderer : mRenderers) {
                renderer->SetEnabled(true);
            }
        }
        if (!mCollider) {
            mCollider = GetNode()->GetComponentInChildren<Collider>();
        }
        lodManager->AddCity(ElementRef(Ref<IBuildingElement>(this)));
        mScaledColliderRadius = mMaxColliderRadius = r;
    }
    mColliderCenter = GetNode()->Position();
}

void ResourceNoLODControl::Uninit()
{
    mInited = false;
    if (mLODManager) {
        // Has to happen while the manager reference is still held.
        mLODManager->RemoveCity(ElementRef(Ref<IBuildingElement>(this)));
    }
    mLODManager = nullptr;
    // Emptied so that the next Init, perhaps with another root, gathers the renderers again.
    mRenderers.clear();
    mIsVisible = true;
    mCollider = nullptr;
}

void ResourceNoLODControl::SetVisible(bool visible)
{
    if (visible == mIsVisible) {
        return;
    }
    // Stored before the event, so a listener that asks for the visibility sees the new state. A
    // repeated request returns above and raises no event.
    mIsVisible = visible;
    for (const Ref<Renderer>& renderer : mRenderers) {
        if (renderer) {
            renderer->SetEnabled(visible);
        }
    }
    visiableChangedEvent(visible);
}

void ResourceNoLODControl::AddVisiableChangedEvent(Action<bool> handler)
{
    // A second handler from the same owner replaces the first. The owner must be read before the
    // handler is moved away.
    visiableChangedEvent.RemoveAll(handler.Owner().Get());
    visiableChangedEvent.Add(std::move(handler));
}

// ---- ResourceBuildingLODManager

void ResourceBuildingLODManager::RegisterType()
{
    Reflect<ResourceBuildingLODManager, Component>("ResourceBuildingLODManager");
}

void ResourceBuildingLODManager::OnEnableImpl()
{
    mIsPlayerCity = false;
    // Sites are keyed by the instance id of their node. Enabling one again finds its entry and
    // leaves it as it is.
    mAllCities.try_emplace(GetNode()->InstanceId(), Ref<ResourceBuildingLODManager>(this));
}

void ResourceBuildingLODManager::Unregister()
{
    mAllCities.erase(GetNode() ? GetNode()->InstanceId() : 0);
}

void ResourceBuildingLODManager::UpdateCityEnterLeaveViewport(bool isInViewport)
{
    if (isInViewport == mIsInViewport) {
        return;
    }
    mIsInViewport = isInViewport;
    // Entering the viewport marks the site dirty; leaving only records the new state.
    if (isInViewport) {
        mDirty = true;
    }
}

void ResourceBuildingLODManager::OnAddCity(const ElementRef& city)
{
    // A building added while the camera is at or above the opening height starts hidden; the main
    // building is exempt.
    if (city && !city->isMainBuilding() && MapCameraMgr::currentCameraHeight() >= mCityOpenCameraHeight) {
        city->SetVisible(false);
    }
}

void ResourceBuildingLODManager::UpdateAllCities(bool forceUpdate, const Rect& viewport)
{
    // Refreshed once per pass, ahead of the loop, and not per site.
    BuildingLODManagerUpdateDataCache::Update();
    // The loop runs over a copy, because a site that is enabled or unregistered during an update
    // edits mAllCities. For the same reason each reference is tested at its turn.
    const std::map<int, Ref<ResourceBuildingLODManager>> sites = mAllCities;
    for (const auto& [id, site] : sites) {
        if (site) {
            site->UpdateCity(forceUpdate, viewport);
        }
    }
}

void ResourceBuildingLODManager::InitGameObjectLOD(const Ref<Node>& resourceBuilding, float cityRadius)
{
    if (!resourceBuilding) {
        return;
    }
    // Only looked up, not created: the container adds the manager before it calls this method.
    // Without one, the controls' Init returns at once and no city info is set.
    const Ref<ResourceBuildingLODManager> manager = resourceBuilding->GetComponent<ResourceBuildingLODManager>();
    Vector3 start;
    Ref<Node> mainBuilding;
    // A copy of the child list, so that the set-up calls may alter the children without disturbing
    // the loop.
    const std::vector<Ptr<Node>> children(resourceBuilding->Children().begin(), resourceBuilding->Children().end());
    for (const Ptr<Node>& child : children) {
        for (const Ref<ResourceBuildingLODControl>& control :
             child->GetComponentsInChildren<ResourceBuildingLODControl>()) {
            control->Init(manager);
        }
        // Takes one fade per child, whereas the loop above takes each control it finds.
        if (const Ref<LODFade> fade = child->GetComponentInChildren<LODFade>()) {
            fade->Init(manager);
        }
        // If several children carry this name, the last one counts.
        if (child->Name == "mainBuilding") {
            mainBuilding = child;
            start = child->Position();
        }
    }
    // By now the controls and fades are initialised; what a site without a main building misses is
    // its city info.
    if (!mainBuilding) {
        base::LogError("resource spot's main building not found!, there must be a game object named mainBuilding in "
                       "prefab!");
        return;
    }
    if (manager) {
        manager->SetCityInfo(mainBuilding, start, Vector3(), cityRadius, 0);
    }
}

void ResourceBuildingLODManager::UninitGameObjectLOD(const Ref<Node>& resourceBuilding)
{
    if (const Ref<ResourceBuildingLODManager> manager =
            resourceBuilding ? resourceBuilding->GetComponent<ResourceBuildingLODManager>() : nullptr) {
        manager->Cleanup();
    }
}

// ---- ResourceBuildingLODManagerContainer

bool ResourceBuildingLODManagerContainer::CheckIfBuildingIsMultipleState(const Ref<Node>& resourceBuilding)
{
    // Looks at direct children only. Children "mainBuilding" and "flag" make a single site;
    // "stateA" and "stateB" make a multiple-state building. A node without children also counts as
    // multiple-state, and the loops over its children then do nothing.
    for (const Ptr<Node>& child : resourceBuilding->Children()) {
        if (child->Name == "mainBuilding") {
            return false;
        }
    }
    return true;
}

void ResourceBuildingLODManagerContainer::InitGameObjectLOD(const Ref<Node>& resourceBuilding)
{
    if (!resourceBuilding) {
        return;
    }
    mIsMultipleState = CheckIfBuildingIsMultipleState(resourceBuilding);
    if (!mIsMultipleState) {
        resourceBuilding->GetOrAddComponent<ResourceBuildingLODManager>();
        ResourceBuildingLODManager::InitGameObjectLOD(resourceBuilding, kSiteRadius);
        return;
    }
    const std::vector<Ptr<Node>> children(resourceBuilding->Children().begin(), resourceBuilding->Children().end());
    for (const Ptr<Node>& child : children) {
        // Each child becomes a site with its own manager, so the search for "mainBuilding" runs
        // again one level further down.
        child->GetOrAddComponent<ResourceBuildingLODManager>();
        ResourceBuildingLODManager::InitGameObjectLOD(child, kSiteRadius);
    }
}

void ResourceBuildingLODManagerContainer::UninitGameObjectLOD(const Ref<Node>& resourceBuilding)
{
    if (!resourceBuilding) {
        return;
    }
    // The building's own shape decides, not the set-up done last for whichever building.
    if (!CheckIfBuildingIsMultipleState(resourceBuilding)) {
        ResourceBuildingLODManager::UninitGameObjectLOD(resourceBuilding);
        return;
    }
    const std::vector<Ptr<Node>> children(resourceBuilding->Children().begin(), resourceBuilding->Children().end());
    for (const Ptr<Node>& child : children) {
        // A child without a manager is passed over inside this call.
        ResourceBuildingLODManager::UninitGameObjectLOD(child);
    }
}

} // namespace QEL::Map
