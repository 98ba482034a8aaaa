/*
 * Switches the detail of the world map's cities with the camera's height and tests city walls
 * against circles on the ground. UpdateAllCities drives a pass over static registries: it picks
 * the city nearest to the view centre, updates every registered city, and only then acts on what
 * the cities reported. During their update the cities merely record entering, leaving or passing
 * the upper height in shared flags, so the camera limits change once per pass and listeners hear
 * after the last city is done. The resource variant keeps its element list partitioned so that the
 * collision check can stop before the resources.
 */
#include "map/lod/CityLODManager.h"

#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameraSetting.h"
#include "map/core/Map.h"
#include "map/geometry/GeometricAlgorithm.h"
#include "map/module/MapModule.h"

#include <algorithm>
#include <limits>

namespace QEL::Map {

// ---- CityWall

void CityWall::RegisterType()
{
    Reflect<CityWall, Component>("CityWall").Field("hidePriority", &CityWall::hidePriority);
}

int CityWall::id()
{
    return GetNode() ? GetNode()->InstanceId() : 0;
}

// May be called again: the handler from the previous call is dropped and both lists are rebuilt.
// Renderers tagged "wall_ground" are left out, so SetVisible never touches them.
void CityWall::Init(Action<bool> onVisible)
{
    mOnVisible.Remove(mInitHandler);
    mInitHandler = onVisible ? mOnVisible.Add(std::move(onVisible)) : CallbackId{};
    mRenderers.clear();
    for (const Ref<Renderer>& renderer : GetNode()->GetComponentsInChildren<Renderer>()) {
        if (renderer->GetNode()->Tag != "wall_ground") {
            mRenderers.push_back(renderer);
        }
    }
    mColliders.clear();
    for (const Ref<BoxCollider>& box : GetNode()->GetComponentsInChildren<BoxCollider>()) {
        const Ref<Node>& node = box->GetNode();
        if (node->Tag != "wall_collider") {
            continue;
        }
        // Size and inverse rotation are frozen here, while IsCollideWithCircle reads the box's
        // position live. A wall may be moved afterwards, but turning or rescaling it needs another
        // Init. A box of Size.x 4 under a scale of 2 is stored as 8 wide.
        const Vector3 scale = node->LossyScale();
        mColliders.push_back({{box->Size.x * scale.x, box->Size.z * scale.z}, box, node->Rotation().Inverse()});
    }
}

void CityWall::Uninit()
{
    mRenderers.clear();
    mColliders.clear();
    mOnVisible.Remove(mInitHandler);
    mInitHandler = {};
}

bool CityWall::IsCollideWithCircle(Vector3 worldSpaceCenter, float worldSpaceRadius) const
{
    // A radius of 0 never collides with the wall, the opposite of
    // CityWithResourceLODManager::IsHit, where it always hits.
    if (worldSpaceRadius == 0) {
        return false;
    }
    for (const WallCollider& box : mColliders) {
        if (!box.wallCollider) {
            continue;
        }
        // The box's own position is the centre of its rectangle.
        const Vector3 p = box.worldToLocalRotation * (worldSpaceCenter - box.wallCollider->GetNode()->Position());
        // The sizes are already in world units, so the offset is only rotated, not scaled. A box 8
        // by 2 spans (-4, -1) to (4, 1); a circle of radius 1.5 at local (5, 0) is 1 away from its
        // edge and hits. The y of worldSpaceSize is the depth along z.
        const float w = box.worldSpaceSize.x / 2;
        const float d = box.worldSpaceSize.y / 2;
        if (GeometricAlgorithm::IsRectCircleIntersected(-w, -d, w, d, p.x, p.z, worldSpaceRadius)) {
            return true;
        }
    }
    return false;
}

void CityWall::SetVisible(bool visible)
{
    mIsVisible = visible;
    for (const Ref<Renderer>& renderer : mRenderers) {
        if (renderer) {
            renderer->SetEnabled(visible);
        }
    }
    mOnVisible(visible);
}

// ---- CityLODManager: the registry

void CityLODManager::RegisterType()
{
    Reflect<CityLODManager, Component>("CityLODManager");
}

void CityLODManager::OnEnableImpl()
{
    // Starting outside the viewport makes the first report of being inside count as a change in
    // UpdateCityEnterLeaveViewport.
    mAllCities.try_emplace(GetNode()->InstanceId(), Ref<CityLODManager>(this));
    mIsInViewport = false;
}

// Runs on disable and again on destroy; erasing an id that is already gone does nothing, so the
// repetition is harmless.
void CityLODManager::Unregister()
{
    const int id = GetNode() ? GetNode()->InstanceId() : 0;
    mCitiesInViewport.erase(id);
    mAllCities.erase(id);
    mIsInViewport = false;
}

void CityLODManager::ResetAll()
{
    mCitiesInViewport.clear();
    mAllCities.clear();
    mEnterCity = mLeaveCity = mAnyCityUpScaleChange = false;
    mEnterCityLODManager = mLeaveCityLODManager = nullptr;
    mLeaveCityRadius = 0;
    mLeaveCityPosition = {};
    PlayerCityEnterLeaveViewport.Clear();
    EventEnterCity.Clear();
    EventLeaveCity.Clear();
}

void CityLODManager::UpdateAllCities(bool forceUpdate, const Rect& viewport)
{
    BuildingLODManagerUpdateDataCache::Update();
    mAnyCityUpScaleChange = false;
    // Works on the viewport registry as it stands before this pass updates the cities.
    UpdateCityInViewportCall();
    // Last pass's results are dropped before the cities run. What they set stays readable through
    // IsEnterCity and IsLeaveCity until the next pass.
    SetEnterCity(false, nullptr);
    SetLeaveCity(false, nullptr);
    // Iterates over a copy, because a city enabled or disabled during the loop changes mAllCities
    // and could invalidate the iterator. A city added meanwhile waits for the next pass.
    const std::map<int, Ref<CityLODManager>> cities = mAllCities;
    for (const auto& [id, city] : cities) {
        if (city) {
            city->UpdateCity(forceUpdate, viewport);
        }
    }
    // Entering wins. When the view centre goes from one city straight into another within a pass,
    // only the enter event is raised and the out-of-city camera limits are not applied.
    if (mEnterCity) {
        DoEnterCity();
    } else if (mLeaveCity) {
        DoLeaveCity();
    }
    if (mAnyCityUpScaleChange) {
        PostUpdateCitiesInViewport();
    }
}

void CityLODManager::UpdateCityInViewportCall()
{
    const std::map<int, Ref<CityLODManager>> cities = mCitiesInViewport;
    // A lone city has no rival: nearest stays null and the city gets false, meaning full detail.
    // With two or more, all but the nearest get true.
    const Ref<CityLODManager> nearest = cities.size() > 1 ? GetNearestCityToViewCenter(cities) : nullptr;
    for (const auto& [id, city] : cities) {
        if (city) {
            city->SetOnlyShowMainCity(nearest && city != nearest);
        }
    }
}

Ref<CityLODManager> CityLODManager::GetNearestCityToViewCenter(const std::map<int, Ref<CityLODManager>>& cities)
{
    const Ptr<Map> map = Map::currentMap();
    const Vector3 center = map ? map->viewCenter() : Vector3();
    Ref<CityLODManager> nearest;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& [id, city] : cities) {
        if (!city) {
            continue;
        }
        // Squared distances order the same way as real ones and need no root. The strict
        // comparison leaves a tie with the lower id, since the map iterates in ascending order.
        const float d = (city->position() - center).SqrMagnitude();
        if (!nearest || d < best) {
            nearest = city;
            best = d;
        }
    }
    return nearest;
}

void CityLODManager::PostUpdateCitiesInViewport()
{
    const std::map<int, Ref<CityLODManager>> cities = mCitiesInViewport;
    const Ref<CityLODManager> nearest = cities.size() > 1 ? GetNearestCityToViewCenter(cities) : nullptr;
    for (const auto& [id, city] : cities) {
        if (city) {
            city->PostUpdate(nearest && city != nearest);
        }
    }
}

void CityLODManager::SetEnterCity(bool enter, const Ref<CityLODManager>& manager)
{
    mEnterCity = enter;
    mEnterCityLODManager = manager;
}

void CityLODManager::SetLeaveCity(bool leave, const Ref<CityLODManager>& manager)
{
    mLeaveCity = leave;
    mLeaveCityLODManager = manager;
}

void CityLODManager::DoEnterCity()
{
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::cameraSetting();
    if (!MapModule::useNewCameraHeightAutoUpdateAlgorithm() && setting) {
        MapCameraMgr::SetCurrentMinimumHeight(setting->cameraMinHeight());
        MapCameraMgr::DisableChangeCameraHeight();
    }
    MapCameraMgr::SetScrollHeightLimit(false);
    // Raised last, so handlers already see the camera limits of the city.
    EventEnterCity(mEnterCityLODManager);
}

void CityLODManager::DoLeaveCity()
{
    MapCameraMgr::SetScrollHeightLimit(true);
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::cameraSetting();
    if (!MapModule::useNewCameraHeightAutoUpdateAlgorithm() && setting) {
        const float outOfCity = setting->GetOutofCityCameraHeight();
        const float h = MapCameraMgr::currentCameraHeight();
        // The two height tests overlap on purpose at equality. With an out-of-city height of 30, a
        // camera at 40 gets 30 as its minimum and no rising; at 20 it keeps its minimum and rises;
        // at exactly 30 it gets both the minimum and the rising.
        if (h >= outOfCity) {
            MapCameraMgr::SetCurrentMinimumHeight(outOfCity);
        }
        if (h <= outOfCity) {
            // The camera rises as it moves away from the city.
            MapCameraMgr::EnableChangeCameraHeight(mLeaveCityPosition, mLeaveCityRadius,
                                                   {setting->cameraMinHeight(), outOfCity},
                                                   mXZDistanceAndHeightRatioRange, mCameraRisingSpeedRange);
        } else {
            MapCameraMgr::DisableChangeCameraHeight();
        }
    }
    EventLeaveCity(mLeaveCityLODManager);
}

void CityLODManager::EnterCity()
{
    SetEnterCity(true, Ref<CityLODManager>(this));
}

void CityLODManager::LeaveCity()
{
    SetLeaveCity(true, Ref<CityLODManager>(this));
    // DoLeaveCity is static and works from these copies, so they must be set before it runs.
    mLeaveCityRadius = mCityRadius;
    mLeaveCityPosition = position();
}

void CityLODManager::UpdateCitiesInViewport(bool isInViewport)
{
    // The player's city stays out of this registry, so it neither competes for nearest nor is
    // reduced to its main building by UpdateCityInViewportCall.
    if (mIsPlayerCity) {
        return;
    }
    const int id = GetNode()->InstanceId();
    if (isInViewport) {
        mCitiesInViewport.try_emplace(id, Ref<CityLODManager>(this));
    } else {
        mCitiesInViewport.erase(id);
    }
}

void CityLODManager::UpdateCityEnterLeaveViewport(bool isInViewport)
{
    if (isInViewport == mIsInViewport) {
        return;
    }
    // Stored before the calls below, so a nested report of the same state returns at once.
    mIsInViewport = isInViewport;
    if (mIsPlayerCity) {
        PlayerCityEnterLeaveViewport(isInViewport);
    } else {
        DoUpdateCity();
    }
}

// ---- CityLODManager: one city

CityLODManager::CityLODState CityLODManager::GetState() const
{
    const float h = MapCameraMgr::currentCameraHeight();
    // Both bounds belong to the outer states. With a collapse height of 20 and an open height of
    // 50, 20 is Expanded, 35 is Scaling and 50 is Iconic.
    if (h <= mCityCollapseCameraHeight) {
        return CityLODState::Expanded;
    }
    return h >= mCityOpenCameraHeight ? CityLODState::Iconic : CityLODState::Scaling;
}

int CityLODManager::GetCameraHeightSection()
{
    // The first element stands for the whole group; the heights of the others are not consulted.
    const ElementRef first = mCities.empty() ? nullptr : mCities.front();
    if (!first) {
        return 0;
    }
    const float h = MapCameraMgr::currentCameraHeight();
    if (h >= first->upperHeight()) {
        return 2;
    }
    return h <= first->lowerHeight() ? 0 : 1;
}

void CityLODManager::SetOnlyShowMainCity(bool value)
{
    if (value == mOnlyShowMainCity) {
        return;
    }
    mOnlyShowMainCity = value;
    mDirty = true;
    const int section = GetCameraHeightSection();
    // Full detail still depends on the height: section 0 shows wall and decorations, section 1 the
    // wall alone, section 2 neither.
    if (!value && section != 2) {
        ShowWall(true);
        SetDecorationsActive(section == 0);
    } else {
        ShowWall(false);
        SetDecorationsActive(false);
    }
}

void CityLODManager::ShowWall(bool visible)
{
    if (mCityWall) {
        mCityWall->SetVisible(visible);
    }
}

void CityLODManager::RemoveWall(const Ref<CityWall>& wall)
{
    // Removes every entry equal to the wall, even when it is no longer the current one.
    std::erase(mAllObjects, ElementRef(wall));
    if (mCityWall == wall) {
        mCityWall = nullptr;
    }
}

void CityLODManager::SetDecorationsActive(bool active)
{
    for (const Ref<Node>& root : {mItemRoot, mAreaRoot, mSlotRoot}) {
        if (root) {
            root->SetActive(active);
        }
    }
}

void CityLODManager::PostUpdate(bool onlyShowMainCity)
{
    if (mUpScaleChange && !EventUpScaleChange.IsEmpty()) {
        EventUpScaleChange(Ref<CityLODManager>(this), mCameraIsRising, onlyShowMainCity);
    }
}

void CityLODManager::OnDownScaleChange(float /*cameraHeight*/, bool cameraRising)
{
    // Rising past the lower height hides the decorations, sinking back below it shows them.
    SetDecorationsActive(!cameraRising);
    InvokeDownScaleEvent(cameraRising);
}

void CityLODManager::OnUpScaleChange(float /*cameraHeight*/, bool cameraRising)
{
    // Only recorded here. Whether this city shows just its main building depends on which one is
    // nearest after all have updated, so PostUpdate raises EventUpScaleChange later.
    mAnyCityUpScaleChange = true;
    mUpScaleChange = true;
    mCameraIsRising = cameraRising;
    InvokeUpScaleEvent(cameraRising);
}

void CityLODManager::SetCityGameObjects(const Ref<Node>& wall, const Ref<Node>& item, const Ref<Node>& area,
                                        const Ref<Node>& slot)
{
    mCityWall = wall ? wall->GetComponent<CityWall>() : nullptr;
    mItemRoot = item;
    if (item) {
        item->SetActive(false);
    }
    mAreaRoot = area;
    mSlotRoot = slot;
    if (mCityWall) {
        mAllObjects.push_back(ElementRef(mCityWall));
    }
    // Comes after the wall has joined mAllObjects.
    CreateCollidableList();
}

// ---- CityWithResourceLODManager

void CityWithResourceLODManager::RegisterType()
{
    Reflect<CityWithResourceLODManager, Component>("CityWithResourceLODManager");
}

void CityWithResourceLODManager::AddCity(const ElementRef& city)
{
    mCities.push_back(city);
    mAllObjects.push_back(city);
    // A non-resource appended behind resources trades places with the first of them: adding B2 to
    // [B1, R1, R2] gives [B1, B2, R2, R1]. The partition holds, but the order among the resources
    // does not.
    if (!dynamic_cast<IResourceNoLOD*>(city.Get())) {
        const auto firstResource = std::find_if(mAllObjects.begin(), mAllObjects.end(), [](const ElementRef& e) {
            return dynamic_cast<IResourceNoLOD*>(e.Get()) != nullptr;
        });
        if (firstResource != mAllObjects.end()) {
            Swap(mAllObjects, static_cast<size_t>(firstResource - mAllObjects.begin()), mAllObjects.size() - 1);
        }
    }
    OnAddCity(city);
}

void CityWithResourceLODManager::CheckCityCollision()
{
    const float h = MapCameraMgr::currentCameraHeight();
    if (h >= mCityOpenCameraHeight) {
        SetAllVisible(true);
    } else if (h <= mCityCollapseCameraHeight + 0.0001f) {
        SetAllVisible(false);
    } else {
        // The index of the first resource is also the number of elements before it: [B1, B2, R1]
        // passes 2. Without resources it is the full size, so everything takes part.
        const auto firstResource = std::find_if(mAllObjects.begin(), mAllObjects.end(), [](const ElementRef& e) {
            return dynamic_cast<IResourceNoLOD*>(e.Get()) != nullptr;
        });
        CheckCollisionsBetweenHeights(static_cast<size_t>(firstResource - mAllObjects.begin()), true);
    }
}

bool CityWithResourceLODManager::IsHit(IBuilding& city0, float r0, IResourceNoLOD& city1, float r1)
{
    // A radius of 0 hits at any distance.
    if (r0 == 0 || r1 == 0) {
        return true;
    }
    // Compares squares to avoid a root. Radii 3 and 4 give 49: centres 5 apart (25) hit, centres 7
    // apart (49) only touch and do not.
    return (city0.colliderCenter() - city1.colliderCenter()).SqrMagnitude() < (r0 + r1) * (r0 + r1);
}

bool CityWithResourceLODManager::IsObjectHit(const ElementRef& a, const ElementRef& b)
{
    IBuilding* building = dynamic_cast<IBuilding*>(a.Get());
    IResourceNoLOD* resource = dynamic_cast<IResourceNoLOD*>(b.Get());
    // Only a building first and a resource second are settled here; other pairs, the reverse order
    // included, go to the base class.
    if (building && resource) {
        return IsHit(*building, building->scaledColliderRadius(), *resource, resource->scaledColliderRadius());
    }
    return CityLODManager::IsObjectHit(a, b);
}

} // namespace QEL::Map
