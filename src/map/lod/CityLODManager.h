#pragma once

#include "base/math/Quaternion.h"
#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "base/object/CallbackList.h"
#include "map/Fwd.h"
#include "map/lod/BuildingLODManager.h"

#include <map>
#include <vector>

namespace engine {
class BoxCollider;
class Renderer;
} // namespace engine

namespace QEL::Map {

/// One box of a city wall, as it stood when the wall was set up.
struct WallCollider
{
    /// The box's world width along its own x and depth along its own z.
    Vector2 worldSpaceSize;
    Ref<BoxCollider> wallCollider;
    Quaternion worldToLocalRotation;
};

/// The wall of a city: an element whose collision shape is its boxes tagged "wall_collider", and whose renderers,
/// but for those tagged "wall_ground", the city's manager switches. Main thread.
class CityWall final : public Component, public IBuildingElement
{
public:
    static void RegisterType();

    void Init(Action<bool> onVisible = nullptr);
    void Uninit();
    /// Whether the circle on the ground meets one of the wall's boxes, each tested in its own axes.
    bool IsCollideWithCircle(Vector3 worldSpaceCenter, float worldSpaceRadius) const;

    int id() override;
    bool isVisible() override { return mIsVisible; }
    bool isMainBuilding() override { return false; }
    bool isAtFinalPosition() override { return true; }
    float upperHeight() override { return 0; }
    float lowerHeight() override { return 0; }
    /// Also tells the visibility handlers when it is unchanged.
    void SetVisible(bool visible) override;
    int GetPriority() override { return hidePriority; }
    void UpdateCity() override {}
    void ClearPotentialCollidableList() override { mPotentialCollidableBuildings.clear(); }
    void AddPotentialCollidableBuilding(const ElementRef& element) override
    {
        mPotentialCollidableBuildings.push_back(element);
    }
    void AddCollision(const ElementRef& /*element*/) override {}
    const std::vector<ElementRef>* GetCollisionList() override { return nullptr; }
    const std::vector<WallCollider>& colliders() const { return mColliders; }

    int hidePriority = 0;

private:
    std::vector<WallCollider> mColliders;
    std::vector<Ref<Renderer>> mRenderers;
    bool mIsVisible = true;
    CallbackList<bool> mOnVisible;
    CallbackId mInitHandler{};
    std::vector<ElementRef> mPotentialCollidableBuildings;
};

/// The building group of a city on the world map. Every enabled city is in one registry that is updated together:
/// only the city nearest to the view centre shows its whole detail when several are in view, the view centre's
/// entering or leaving a city changes the camera's height limits, and the passages of the upper height are told
/// after every city is updated. Main thread.
class CityLODManager : public BuildingLODManager
{
public:
    enum class CityLODState
    {
        Expanded = 0,
        Iconic = 1,
        Scaling = 2,
    };

    static void RegisterType();

    /// The per-update entry of all cities, with the map's viewport on the ground.
    static void UpdateAllCities(bool forceUpdate, const Rect& viewport);

    void SetCityGameObjects(const Ref<Node>& wall, const Ref<Node>& item, const Ref<Node>& area, const Ref<Node>& slot);
    CityLODState GetState() const;
    /// 2 above the first element's upper height, 0 below its lower height, 1 between; 0 without elements.
    int GetCameraHeightSection();
    void SetOnlyShowMainCity(bool value);
    void ShowWall(bool visible);
    void RemoveWall(const Ref<CityWall>& wall);
    void SetDecorationsActive(bool active);
    void PostUpdate(bool onlyShowMainCity);
    const Ref<CityWall>& cityWall() const { return mCityWall; }
    bool isInViewport() const { return mIsInViewport; }

    static void SetEnterCity(bool enter, const Ref<CityLODManager>& manager);
    static void SetLeaveCity(bool leave, const Ref<CityLODManager>& manager);
    static bool IsEnterCity() { return mEnterCity; }
    static bool IsLeaveCity() { return mLeaveCity; }
    static void DoEnterCity();
    static void DoLeaveCity();
    static void UpdateCityInViewportCall();
    static void PostUpdateCitiesInViewport();
    static Ref<CityLODManager> GetNearestCityToViewCenter(const std::map<int, Ref<CityLODManager>>& cities);
    static const std::map<int, Ref<CityLODManager>>& citiesInViewport() { return mCitiesInViewport; }
    static const std::map<int, Ref<CityLODManager>>& allCities() { return mAllCities; }
    static bool anyCityUpScaleChange() { return mAnyCityUpScaleChange; }
    /// Forgets the registries and the handlers, for the next test.
    static void ResetAll();

    /// The player's city entered or left the viewport.
    static inline CallbackList<bool> PlayerCityEnterLeaveViewport;
    /// The view centre entered a city.
    static inline CallbackList<const Ref<CityLODManager>&> EventEnterCity;
    static inline CallbackList<const Ref<CityLODManager>&> EventLeaveCity;
    /// (city, camera rising, only the main building shown) after a passage of the upper height.
    CallbackList<const Ref<CityLODManager>&, bool, bool> EventUpScaleChange;

protected:
    void OnEnableImpl() override;
    void OnDisableImpl() override { Unregister(); }
    void OnDestroyImpl() override { Unregister(); }
    void OnDownScaleChange(float cameraHeight, bool cameraRising) override;
    void OnUpScaleChange(float cameraHeight, bool cameraRising) override;
    void OnAddCity(const ElementRef& /*city*/) override {}
    void EnterCity() override;
    void LeaveCity() override;
    void UpdateCitiesInViewport(bool isInViewport) override;
    void UpdateCityEnterLeaveViewport(bool isInViewport) override;

private:
    void Unregister();

    Ref<CityWall> mCityWall;
    Ref<Node> mItemRoot;
    Ref<Node> mAreaRoot;
    Ref<Node> mSlotRoot;
    bool mIsInViewport = false;

    static inline std::map<int, Ref<CityLODManager>> mCitiesInViewport;
    static inline std::map<int, Ref<CityLODManager>> mAllCities;
    static inline bool mEnterCity = false;
    static inline bool mLeaveCity = false;
    static inline bool mAnyCityUpScaleChange = false;
    static inline Ref<CityLODManager> mEnterCityLODManager;
    static inline Ref<CityLODManager> mLeaveCityLODManager;
    static inline float mLeaveCityRadius = 0;
    static inline Vector3 mLeaveCityPosition;
};

/// A city whose group also holds resource objects that never rescale. They stay after every other element and take
/// no part in the hiding between the collapse and the open height. Main thread.
class CityWithResourceLODManager final : public CityLODManager
{
public:
    static void RegisterType();

    void AddCity(const ElementRef& city) override;
    /// A building and a resource object hit when either radius is 0, or when their circles overlap.
    static bool IsHit(IBuilding& city0, float r0, IResourceNoLOD& city1, float r1);
    static void Swap(std::vector<ElementRef>& list, size_t a, size_t b) { std::swap(list.at(a), list.at(b)); }

protected:
    void CheckCityCollision() override;
    bool IsObjectHit(const ElementRef& a, const ElementRef& b) override;
};

} // namespace QEL::Map
