/*
 * Decides what a building group shows at the present camera height: which elements are visible,
 * which give way to an overlapping neighbour, and how far fade objects have faded. UpdateCity
 * drives it once per update; it needs a successful SetCityInfo before it does any work, and it
 * reads the height cache, so that must be refreshed first. A dirty group or a changed zoom leads
 * to DoUpdateCity, which updates the elements, then settles visibility, then tells listeners.
 * Overlap is tested at two sizes: the maximum radius collects possible partners at set-up, the
 * present scaled radius decides who is hidden.
 */
#include "map/lod/BuildingLODManager.h"

#include "base/log/Log.h"
#include "base/math/Scalar.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameraSetting.h"
#include "map/core/Map.h"
#include "map/geometry/GeometricAlgorithm.h"
#include "map/lod/BuildingLODControl.h"
#include "map/lod/CityLODManager.h"
#include "map/lod/ResourceBuildingLOD.h"
#include "map/module/MapModule.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace QEL::Map {
namespace {

// Applied to zoom as well as camera height: a difference up to this counts as no change, so float
// noise triggers no refresh.
constexpr float kHeightTolerance = 0.0001f;

// Squared, so callers compare against squared radii. Without a map the result is 0, which
// UpdateCityState takes as being inside the city.
float SqrDistanceToViewCenter(Vector3 position)
{
    const Ptr<Map> map = Map::currentMap();
    return map ? (map->viewCenter() - position).SqrMagnitude() : 0.0f;
}

/// Whether the element is exactly a city wall.
CityWall* AsWall(const ElementRef& element)
{
    // Null when the cast fails, which IsWallHit uses to try its arguments the other way round.
    return dynamic_cast<CityWall*>(element.Get());
}

} // namespace

// ---- BuildingLODManagerUpdateDataCache

void BuildingLODManagerUpdateDataCache::Update()
{
    float h = 0;
    // No map or no height reading leads to the same cleared state, in which UpdateCity skips its
    // viewport step unless forced.
    if (!Map::currentMap() || !KeepScale::MapCameraHeight(h)) {
        Reset();
        return;
    }
    // The width is derived from the field of view, so that has to be set first.
    sFov = KeepScale::FovAtHeight(h);
    sViewportWidth = KeepScale::ViewportWidth(sFov);
    sValidUpper = true;
    sValidLower = true;
}

void BuildingLODManagerUpdateDataCache::Reset()
{
    sFov = sViewportWidth = 0;
    sValidUpper = sValidLower = false;
}

// ---- LODFade

void FadeConfig::RegisterType()
{
    Reflect<FadeConfig, Asset>("FadeConfig")
        .Field("minCameraHeight", &FadeConfig::minCameraHeight)
        .Field("maxCameraHeight", &FadeConfig::maxCameraHeight)
        .Field("minAlpha", &FadeConfig::minAlpha);
}

void LODFade::RegisterType()
{
    Reflect<LODFade, Component>("LODFade").Field("config", &LODFade::config);
}

// Call it once per manager: AddFadeObject does not look for duplicates, so a second call would
// update this object twice per change.
void LODFade::Init(const Ref<BuildingLODManager>& lodManager)
{
    mLODManager = lodManager;
    if (lodManager) {
        lodManager->AddFadeObject(Ref<LODFade>(this));
    }
    // A renderer list filled beforehand is kept; the search through the children runs just for an
    // empty one.
    if (mRenderers.empty()) {
        mRenderers = GetNode()->GetComponentsInChildren<Renderer>();
    }
}

// Alpha falls linearly with camera height between the two configured heights and is held at the
// ends. With the default 20, 40 and minAlpha 0, height 30 gives t = 0.5 and alpha 0.5.
void LODFade::UpdateAlpha()
{
    if (!config || mRenderers.empty()) {
        return;
    }
    const float range = config->maxCameraHeight - config->minCameraHeight;
    const float h = MapCameraMgr::currentCameraHeight();
    // Equal heights would divide by zero, so they make a hard step instead: t jumps from 0 to 1 at
    // that height.
    const float t =
        range != 0 ? Clamp01((h - config->minCameraHeight) / range) : (h >= config->maxCameraHeight ? 1 : 0);
    const float alpha = 1 + (config->minAlpha - 1) * t;
    for (const Ref<Renderer>& renderer : mRenderers) {
        const Ptr<Material> material = renderer ? renderer->SharedMaterial() : nullptr;
        if (!material) {
            continue;
        }
        // The shared material: every object that draws with it fades together.
        material->SetFloat("_FadeAlpha", alpha);
        // A nearly invisible object that still wrote depth would cut holes into what is drawn
        // behind it. With the default config, depth writing stops above height 38 and shadows stop
        // above 28.
        material->SetFloat("_ZWrite", alpha < 0.1f ? 0.0f : 1.0f);
        // A faint object would cast the shadow of a solid one.
        renderer->ShadowCasting = alpha >= 0.6f ? engine::ShadowCastingMode::On : engine::ShadowCastingMode::Off;
    }
}

void LODFade::OnDestroy()
{
    // Takes this object out of the manager's list, which UpdateCity would otherwise go on walking
    // with it inside.
    if (mLODManager) {
        mLODManager->RemoveFadeObject(Ref<LODFade>(this));
    }
}

// ---- BuildingLODManager: set-up

BuildingLODManager::BuildingLODManager()
    : mHideWallWhenMainBuildingAtFinalPosition(MapModule::hideWallWhenMainBuildingAtFinalPosition())
{}

void BuildingLODManager::ResetShared()
{
    // These values repeat the initialisers in the class declaration; change both together.
    mXZDistanceAndHeightRatioRange = {2, 2};
    mCameraRisingSpeedRange = {20, 20};
    mCityOpenCameraHeight = 0;
    mCityCollapseCameraHeight = 0;
    BuildingLODManagerUpdateDataCache::Reset();
    BuildingLODControl::ResetScaleFactors();
    CityLODManager::ResetAll();
    ResourceBuildingLODManager::ResetAll();
}

Vector3 BuildingLODManager::position() const
{
    return GetNode() ? GetNode()->Position() : Vector3();
}

// Must succeed before UpdateCity does anything. A main building without an IBuilding is logged and
// leaves the group's state as it was.
void BuildingLODManager::SetCityInfo(const Ref<Node>& mainBuilding, Vector3 mainBuildingStartPos,
                                     Vector3 mainBuildingEndPos, float cityRadius, float /*notUsed*/)
{
    const Ref<IBuilding> building = mainBuilding ? mainBuilding->GetComponent<IBuilding>() : nullptr;
    if (!building) {
        base::LogError("a building group's main building has no building control: " +
                       (mainBuilding ? mainBuilding->Name : std::string("none")));
        return;
    }
    mCityRadius = cityRadius;
    mainBuilding->SetPosition(mainBuildingStartPos);
    mMainBuilding = mainBuilding;
    const Vector2 range = building->GetCameraHeightRange();
    // The range's y is the height from which only main buildings show, its x the height up to
    // which everything shows; CheckCityCollision tests pairs in between.
    mCityOpenCameraHeight = range.y;
    mCityCollapseCameraHeight = range.x;
    building->SetMoveInfo(mainBuildingStartPos, mainBuildingEndPos,
                          {range.x, building->GetMaxCameraHeightWhenCityIsInCenter()}, GetNode());
    ReSetCityInfo(mainBuilding);
    // Covers the elements registered by now, so add them before this call; it does not pick up
    // later ones.
    CreateCollidableList();
    mInit = true;
}

// Changes the main building and its height handlers but leaves radius, heights and collision lists
// alone. Without an IBuilding it returns silently and the former main building stays.
void BuildingLODManager::ReSetCityInfo(const Ref<Node>& mainBuilding)
{
    const Ref<IBuilding> building = mainBuilding ? mainBuilding->GetComponent<IBuilding>() : nullptr;
    if (!building) {
        return;
    }
    mMainBuilding = mainBuilding;
    // Once each: a handler of this manager that is already there is replaced.
    building->RemovePassLowerHeightLimitEvent(this);
    building->RemovePassUpperHeightLimitEvent(this);
    building->AddPassLowerHeightLimitEvent(HeightLimitHandler(this, &BuildingLODManager::OnDownScaleChange));
    building->AddPassUpperHeightLimitEvent(HeightLimitHandler(this, &BuildingLODManager::OnUpScaleChange));
    building->SetVisible(true);
}

void BuildingLODManager::SetCameraRisingParameter(Vector2 xzDistanceAndHeightRatio, Vector2 risingSpeed)
{
    mXZDistanceAndHeightRatioRange = xzDistanceAndHeightRatio;
    mCameraRisingSpeedRange = risingSpeed;
}

void BuildingLODManager::SetCityStartPosition(Vector3 worldStartPos)
{
    const Ref<BuildingLODControl> control = mMainBuilding ? mMainBuilding->GetComponent<BuildingLODControl>() : nullptr;
    // The start position matters just to a main building that travels; for others the call has no
    // effect.
    if (control && control->MoveToTarget()) {
        control->SetCityStartPosition(worldStartPos);
    }
}

// Keeps one handler per owner: a new one replaces whatever the same owner had set. The owner is
// read before the handler is moved from.
void BuildingLODManager::SetDownScaleEvent(Action<bool> handler)
{
    mDownScaleEvent.RemoveAll(handler.Owner().Get());
    mDownScaleEvent.Add(std::move(handler));
}

void BuildingLODManager::SetUpScaleEvent(Action<bool> handler)
{
    mUpScaleEvent.RemoveAll(handler.Owner().Get());
    mUpScaleEvent.Add(std::move(handler));
}

void BuildingLODManager::InvokeDownScaleEvent(bool cameraRising)
{
    if (!mDownScaleEvent.IsEmpty()) {
        mDownScaleEvent(cameraRising);
    }
}

void BuildingLODManager::InvokeUpScaleEvent(bool cameraRising)
{
    if (!mUpScaleEvent.IsEmpty()) {
        mUpScaleEvent(cameraRising);
    }
}

void BuildingLODManager::AddCity(const ElementRef& city)
{
    // The two lists serve different passes: DoUpdateCity updates mCities, while the collision
    // checks walk mAllObjects. Both hold the element before OnAddCity runs.
    mCities.push_back(city);
    mAllObjects.push_back(city);
    OnAddCity(city);
}

void BuildingLODManager::RemoveCity(const ElementRef& city)
{
    std::erase(mCities, city);
    std::erase(mAllObjects, city);
}

void BuildingLODManager::AddFadeObject(const Ref<LODFade>& fade)
{
    mFadeObjects.push_back(fade);
}

void BuildingLODManager::RemoveFadeObject(const Ref<LODFade>& fade)
{
    std::erase(mFadeObjects, fade);
}

// Does nothing without a main building, so a repeated call is harmless. Fade objects stay
// registered, as they take themselves out when destroyed.
void BuildingLODManager::Cleanup()
{
    if (!mMainBuilding) {
        return;
    }
    for (const Ref<BuildingLODControl>& control : GetNode()->GetComponentsInChildren<BuildingLODControl>()) {
        if (control->isInited()) {
            control->Uninit();
        }
    }
    // Unhook while the reference is still held; after the next statement the building can no
    // longer be reached from here.
    if (const Ref<IBuilding> building = mMainBuilding->GetComponent<IBuilding>()) {
        building->RemovePassLowerHeightLimitEvent(this);
        building->RemovePassUpperHeightLimitEvent(this);
    }
    mMainBuilding = nullptr;
    // With mInit cleared, UpdateCity stays idle until SetCityInfo succeeds again.
    mInit = mIsInside = mDirty = false;
    mLastCheckZoom = 0;
    mCities.clear();
    mAllObjects.clear();
}

void BuildingLODManager::OnDisable()
{
    OnDisableImpl();
    // Zero makes the next zoom check see a change for any zoom above the tolerance, so the group
    // refreshes once it is updated again.
    mLastCheckZoom = 0;
    // Forgetting the inside state lets EnterCity run again if the view is still over the city
    // after re-enabling.
    mIsInside = false;
}

void BuildingLODManager::OnDestroy()
{
    mDownScaleEvent.Clear();
    mUpScaleEvent.Clear();
    OnDestroyImpl();
}

// ---- Per update

void BuildingLODManager::UpdateCity(bool forceUpdate, const Rect& viewport)
{
    // These flags live for one update. Clearing mUpdatedInThisFrame is what allows DoUpdateCity to
    // run again.
    mUpScaleChange = mCameraIsRising = mUpdatedInThisFrame = false;
    if (!mInit) {
        return;
    }
    DrawDebugLines(viewport);
    // A dirty group gets its full refresh and nothing else in this update: camera, viewport,
    // inside state and fading wait for the next one.
    if (mDirty) {
        mDirty = false;
        DoUpdateCity();
        return;
    }
    if (MapModule::useNewCameraHeightAutoUpdateAlgorithm()) {
        UpdateCamera();
    }
    // Uses mRealCityRadius, not the mCityRadius of the steps below, and runs even when the cache
    // is invalid.
    UpdateCityEnterLeaveViewport(IsInViewport(mRealCityRadius, viewport));
    // Forcing opens this step only; the zoom refresh inside still needs a valid lower height and a
    // map.
    if (BuildingLODManagerUpdateDataCache::isValidUpperHeight() || forceUpdate) {
        const bool inViewport = IsInViewport(mCityRadius, viewport);
        UpdateCitiesInViewport(inViewport);
        UpdateCityState();
        const Ptr<Map> map = Map::currentMap();
        if (BuildingLODManagerUpdateDataCache::isValidLowerHeight() && (inViewport || mIsPlayerCity) && map) {
            const float zoom = map->GetZoom();
            // Compared with the zoom of the last refresh, not of the last update, so slow drift
            // adds up: steps of 0.00004 trigger on the third.
            if (std::abs(zoom - mLastCheckZoom) > kHeightTolerance) {
                mLastCheckZoom = zoom;
                DoUpdateCity();
            }
        }
    }
    if (!mFadeObjects.empty() &&
        std::abs(MapCameraMgr::currentCameraHeight() - MapCameraMgr::lastCameraHeight()) > kHeightTolerance) {
        // Walks a copy, so the loop stays valid if a fade object registers or leaves meanwhile.
        const std::vector<Ref<LODFade>> fades = mFadeObjects;
        for (const Ref<LODFade>& fade : fades) {
            if (fade) {
                fade->UpdateAlpha();
            }
        }
    }
}

// Elements update before visibility is worked out, so the hit tests see their new state, and
// listeners run last, when visibility is settled.
void BuildingLODManager::DoUpdateCity()
{
    if (mUpdatedInThisFrame) {
        return;
    }
    mUpdatedInThisFrame = true;
    // A copy, walked from the newest element to the oldest; an element may change mCities during
    // its own update without breaking the iterators.
    const std::vector<ElementRef> cities = mCities;
    for (auto element = cities.rbegin(); element != cities.rend(); ++element) {
        if (*element) {
            (*element)->UpdateCity();
        }
    }
    UpdateCityVisibility();
    mDoUpdateEvent();
}

bool BuildingLODManager::IsInViewport(float radius, const Rect& viewport) const
{
    const Vector3 p = position();
    // The viewport lies on the ground plane, so its y axis is matched with world z.
    return GeometricAlgorithm::IsRectCircleIntersected(viewport.XMin(), viewport.YMin(), viewport.XMax(),
                                                       viewport.YMax(), p.x, p.z, radius);
}

void BuildingLODManager::DrawDebugLines(const Rect& viewport) const
{
    if (!engine::DebugDraw::Enabled()) {
        return;
    }
    const Vector3 centre = GetNode()->Position();
    engine::DebugDraw::WireCircle({centre.x, 0, centre.z}, mCityRadius, Color::Blue);
    const std::array corners{Vector3(viewport.XMin(), 1, viewport.YMin()), Vector3(viewport.XMax(), 1, viewport.YMin()),
                             Vector3(viewport.XMax(), 1, viewport.YMax()),
                             Vector3(viewport.XMin(), 1, viewport.YMax())};
    // The modulo closes the outline: corner 3 connects back to corner 0.
    for (size_t i = 0; i < corners.size(); ++i) {
        engine::DebugDraw::Line(corners[i], corners[(i + 1) % corners.size()], Color::Magenta);
    }
    for (const ElementRef& element : mAllObjects) {
        if (element && element->isVisible()) {
            element->DrawDebugLines();
        }
    }
}

void BuildingLODManager::UpdateCityVisibility()
{
    // Showing just the main city bypasses the collision check, and touches mCities rather than the
    // whole of mAllObjects.
    if (!mOnlyShowMainCity) {
        CheckCityCollision();
        return;
    }
    const std::vector<ElementRef> cities = mCities;
    for (const ElementRef& element : cities) {
        if (element) {
            element->SetVisible(element->isMainBuilding());
        }
    }
}

// EnterCity and LeaveCity fire on a crossing, not on every update. Both still see the old
// mIsInside, which is stored after they return.
void BuildingLODManager::UpdateCityState()
{
    const bool inside = SqrDistanceToViewCenter(position()) <= mCityRadius * mCityRadius;
    if (inside == mIsInside) {
        return;
    }
    if (inside) {
        EnterCity();
    } else {
        LeaveCity();
    }
    mIsInside = inside;
}

// Sets the camera's target height from the distance to the city: the city minimum inside the
// radius, the world minimum beyond the transition band, a linear blend between. With radius 10,
// band 5 and minimums 20 and 40, a distance of 12 gives t = 0.4 and height 28.
void BuildingLODManager::UpdateCamera()
{
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::cameraSetting();
    if (!setting) {
        return;
    }
    const float worldMin = setting->cameraWorldMapMinHeight();
    const float cityMin = setting->cameraMinHeight();
    const float r = mCityRadius;
    const float transition = setting->cameraRisingTransitionSize();
    const float d2 = SqrDistanceToViewCenter(position());
    enum State
    {
        InCityRange = 0,
        InTransitionRange = 1,
        InWorld = 2,
    };
    // A group whose detail may not be watched holds the world height at any distance.
    if (!mCanWatchCityDetail || d2 >= (r + transition) * (r + transition)) {
        MapCameraMgr::SetAutoUpdateTargetHeight(worldMin, InWorld);
    } else if (d2 <= r * r) {
        MapCameraMgr::SetAutoUpdateTargetHeight(cityMin, InCityRange);
    } else {
        const float t = transition != 0 ? Clamp01((std::sqrt(d2) - r) / transition) : 1.0f;
        MapCameraMgr::SetAutoUpdateTargetHeight(cityMin + (worldMin - cityMin) * t, InTransitionRange);
    }
}

void BuildingLODManager::OnDownScaleChange(float /*cameraHeight*/, bool /*cameraRising*/) {}

void BuildingLODManager::OnUpScaleChange(float /*cameraHeight*/, bool cameraRising)
{
    // Merely recorded for subclasses to read; UpdateCity clears both at its start.
    mUpScaleChange = true;
    mCameraIsRising = cameraRising;
}

// ---- Collisions

void BuildingLODManager::SetAllVisible(bool onlyMainBuildings)
{
    const std::vector<ElementRef> all = mAllObjects;
    for (const ElementRef& element : all) {
        if (element) {
            element->SetVisible(!onlyMainBuildings || element->isMainBuilding());
        }
    }
}

void BuildingLODManager::CheckCityCollision()
{
    const float h = MapCameraMgr::currentCameraHeight();
    // The open height is tested first, so it wins if both heights are equal. With collapse 20 and
    // open 40, height 40 leaves main buildings only, 20 shows everything and 30 goes through the
    // pair tests.
    if (h >= mCityOpenCameraHeight) {
        SetAllVisible(true);
    } else if (h <= mCityCollapseCameraHeight + kHeightTolerance) {
        SetAllVisible(false);
    } else {
        CheckCollisionsBetweenHeights(mAllObjects.size(), false);
    }
}

void BuildingLODManager::CheckCollisionsBetweenHeights(size_t elementEnd, bool stopAtResources)
{
    // A still camera counts as not rising, so a refresh without movement can bring elements back.
    const bool rising = MapCameraMgr::currentCameraHeight() > MapCameraMgr::lastCameraHeight();
    const std::vector<ElementRef> all = mAllObjects;
    for (size_t i = 0; i < std::min(elementEnd, all.size()); ++i) {
        const ElementRef& element = all[i];
        if (!element) {
            continue;
        }
        // Without a list of its own, an element is tested against the whole group and each hit is
        // recorded on it; with one, just those candidates are tested.
        const std::vector<ElementRef>* own = element->GetCollisionList();
        const bool record = own == nullptr;
        const std::vector<ElementRef>& candidates = record ? mAllObjects : *own;
        bool hidden = false;
        // The candidates are a live list, not a copy, so the loop uses an index and rereads the
        // size in case it grows.
        for (size_t j = 0; j < candidates.size(); ++j) {
            const ElementRef other = candidates[j];
            // Stops instead of skipping, so it relies on resource objects standing behind the
            // other candidates in the list.
            if (stopAtResources && dynamic_cast<IResourceNoLOD*>(other.Get())) {
                break;
            }
            // A hidden neighbour pushes nobody away, so the outcome depends on the order of the
            // walk.
            if (!other || other == element || !IsObjectHit(element, other) || !other->isVisible()) {
                continue;
            }
            // The larger priority number gives way: of 1 and 3, the 3 is hidden. On a tie the
            // element walked first hides, and the other then finds it invisible and stays. An
            // element already hidden cannot hide others.
            if (element->GetPriority() >= other->GetPriority()) {
                element->SetVisible(false);
                hidden = true;
            } else if (element->isVisible()) {
                other->SetVisible(false);
            }
            if (record) {
                element->AddCollision(other);
            }
        }
        // What was hidden comes back only while the camera is not rising.
        if (!hidden && !rising && !element->isVisible()) {
            element->SetVisible(true);
        }
    }
}

bool BuildingLODManager::IsHit(IBuilding& city0, float r0, IBuilding& city1, float r1)
{
    // A radius of zero stands for no collider and never hits, even at the same spot.
    if (r0 == 0 || r1 == 0) {
        return false;
    }
    // Compares squares to avoid a root; touching counts as a hit, so radii 2 and 3 meet at
    // distance 5.
    return (r0 + r1) * (r0 + r1) >= (city0.colliderCenter() - city1.colliderCenter()).SqrMagnitude();
}

bool BuildingLODManager::IsObjectHit(const ElementRef& a, const ElementRef& b)
{
    IBuilding* first = dynamic_cast<IBuilding*>(a.Get());
    IBuilding* second = dynamic_cast<IBuilding*>(b.Get());
    if (first && second) {
        return IsHit(*first, first->scaledColliderRadius(), *second, second->scaledColliderRadius());
    }
    return IsWallHit(a, b, false);
}

// Accepts wall and building in either order; any pair that is not one of each is no hit.
bool BuildingLODManager::IsWallHit(const ElementRef& a, const ElementRef& b, bool useMaxRadius)
{
    CityWall* wall = AsWall(a);
    IBuilding* building = wall ? dynamic_cast<IBuilding*>(b.Get()) : nullptr;
    if (!wall) {
        wall = AsWall(b);
        building = wall ? dynamic_cast<IBuilding*>(a.Get()) : nullptr;
    }
    if (!wall || !building) {
        return false;
    }
    if (useMaxRadius) {
        // The main building travels between its start and end positions, so a circle at its
        // present place cannot rule out a later hit; it is always a possible partner.
        return building->isMainBuilding() ||
               wall->IsCollideWithCircle(building->colliderCenter(), building->maxColliderRadius());
    }
    // With this setting on, the wall ignores the main building until that has reached its final
    // position.
    if (building->isMainBuilding() && mHideWallWhenMainBuildingAtFinalPosition && !building->isAtFinalPosition()) {
        return false;
    }
    return wall->IsCollideWithCircle(building->colliderCenter(), building->scaledColliderRadius());
}

bool BuildingLODManager::IsObjectHitWithMaxRadius(const ElementRef& a, const ElementRef& b)
{
    IBuilding* first = dynamic_cast<IBuilding*>(a.Get());
    IBuilding* second = dynamic_cast<IBuilding*>(b.Get());
    if (first && second) {
        return first->isMainBuilding() || second->isMainBuilding() ||
               IsHit(*first, first->maxColliderRadius(), *second, second->maxColliderRadius());
    }
    return IsWallHit(a, b, true);
}

// Tests every ordered pair, so partners are listed on both sides; 10 elements mean up to 90 tests.
// Elements are told apart by id, and two that share one are never paired.
void BuildingLODManager::CreateCollidableList()
{
    const std::vector<ElementRef> all = mAllObjects;
    for (const ElementRef& element : all) {
        if (!element) {
            continue;
        }
        // Cleared first, so that running this again does not list partners twice.
        element->ClearPotentialCollidableList();
        for (const ElementRef& other : all) {
            if (other && other->id() != element->id() && IsObjectHitWithMaxRadius(element, other)) {
                element->AddPotentialCollidableBuilding(other);
            }
        }
    }
}

} // namespace QEL::Map
