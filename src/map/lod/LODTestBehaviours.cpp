/*
 * Puts a test city or a test resource site into the scene from templates. Each static `Test`
 * function makes its component on first use and passes the work to it. The city is built in a
 * fixed order: root, wall and main building, then the manager, then the other buildings, which
 * need both the manager and the wall's markers. The site test either loads a new site at each call
 * or switches one kept site on and off.
 */
#include "map/lod/LODTestBehaviours.h"

#include "base/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "map/lod/BuildingLODControl.h"
#include "map/lod/CityLODManager.h"
#include "map/lod/ResourceBuildingLOD.h"
#include "map/module/MapModule.h"
#include "map/resource/MapModuleResourceMgr.h"

#include <array>

namespace QEL::Map {
namespace {

// The position in this list is the number of the marker below the wall, so entry 0 stands at
// "Helper/building0". Three templates occur twice to fill the seven places.
constexpr std::array<const char*, 7> kBuildings = {
    "world_map/building/building_16/building_16_rescale.prefab",
    "world_map/building/building_17/building_17_rescale.prefab",
    "world_map/building/building_18/building_18_rescale.prefab",
    "world_map/building/building_19/building_19_rescale.prefab",
    "world_map/building/building_16/building_16_rescale.prefab",
    "world_map/building/building_17/building_17_rescale.prefab",
    "world_map/building/building_18/building_18_rescale.prefab",
};

/// A template of the map's resource folder, or none, logged.
Ref<Node> Load(const std::string& path)
{
    // Callers give paths relative to the map's resource folder, and the error below prints them in
    // that form.
    const Ref<Node> node = MapModuleResourceMgr::LoadGameObject(MapModule::runtimeMapResDirectory() + path);
    if (!node) {
        base::LogError("the test template " + path + " is missing");
    }
    return node;
}

/// The test component on its node of that name, made on first use.
template <class T>
Ref<T> TestComponent(const char* name, Ref<T>& kept)
{
    // `kept` refers to the caller's own static, so the component made here is found again at the
    // next call.
    if (!kept) {
        kept = Node::Create(name)->AddComponent<T>();
    }
    return kept;
}

} // namespace

// ---- CityLODTest

void CityLODTest::RegisterType()
{
    Reflect<CityLODTest, Component>("CityLODTest");
}

Ref<CityLODManager> CityLODTest::Test(Vector3 position)
{
    static Ref<CityLODTest> test;
    return TestComponent("CityLOD Test", test)->Create(position);
}

Ref<CityLODManager> CityLODTest::Create(Vector3 cityPos)
{
    const Ref<Node> root = Node::Create("City Root");
    root->SetPosition(cityPos);
    const Ref<Node> wall = CreateWall(root);
    const Ref<Node> main = CreateMainBuilding(root);
    // Tested after both loads, so that one run logs both templates if both are missing.
    if (!wall || !main) {
        return nullptr;
    }
    // The manager has to exist before the buildings, because their controls take it in `Init`.
    const Ref<CityLODManager> city = root->AddComponent<CityLODManager>();
    CreateBuildings(wall, root, city);
    const Vector3 start = GetMainBuildingPosition(wall);
    if (const Ref<BuildingLODControl> control = main->GetComponent<BuildingLODControl>()) {
        control->Init(city, 0, 1);
    }
    if (const Ref<CityWall> cityWall = wall->GetComponent<CityWall>()) {
        cityWall->Init();
    }
    city->SetCityGameObjects(wall, wall->Find("Decoration"), nullptr, nullptr);
    // The main building slides to the middle of the city, the root's own place.
    city->SetCityInfo(main, start, Vector3(), 3);
    city->SetAsPlayerCity(true);
    // The handler does nothing but log, to show in the log when the event fires.
    city->SetDownScaleEvent(Action<bool>(this, [](bool) { base::LogInfo("OnDownScaleEventHandler"); }));
    return city;
}

Ref<Node> CityLODTest::CreateWall(const Ref<Node>& cityRoot)
{
    const Ref<Node> wall = Load("Building/WallCity/Wall_test.prefab");
    if (wall) {
        wall->SetParent(cityRoot, false);
    }
    return wall;
}

void CityLODTest::CreateBuildings(const Ref<Node>& wall, const Ref<Node>& cityRoot, const Ref<CityLODManager>& city)
{
    for (size_t i = 0; i < kBuildings.size(); ++i) {
        const Ref<Node> place = wall->Find("Helper/building" + std::to_string(i));
        const Ref<Node> building = Load(kBuildings[i]);
        // A missing template or marker costs just this building, and the rest of the city is still
        // built. `Load` logs a missing template, while a missing marker passes silently.
        if (!building || !place) {
            continue;
        }
        building->SetPosition(place->Position());
        building->SetParent(cityRoot);
        if (const Ref<BuildingLODControl> control = building->GetComponent<BuildingLODControl>()) {
            control->Init(city, 0, 1);
        }
    }
}

Ref<Node> CityLODTest::CreateMainBuilding(const Ref<Node>& cityRoot)
{
    // Unlike the seven others this building is required: without it `Create` returns none.
    const Ref<Node> main = Load("world_map/building/building_10/building_10_rescale.prefab");
    if (main) {
        main->SetParent(cityRoot, false);
    }
    return main;
}

Vector3 CityLODTest::GetMainBuildingPosition(const Ref<Node>& wall)
{
    const Ref<Node> start = wall->Find("Helper/startPos");
    // A wall without the marker lets the main building start at the wall's own position.
    return start ? start->Position() : wall->Position();
}

// ---- ResourceBuildingLODTest

void ResourceBuildingLODTest::RegisterType()
{
    Reflect<ResourceBuildingLODTest, Component>("ResourceBuildingLODTest");
}

Ref<Node> ResourceBuildingLODTest::Test(Vector3 position, bool newOne)
{
    const Ref<ResourceBuildingLODTest> test = TestComponent("Resource Building Test", mTestObject);
    return newOne ? test->CreateNew(position) : test->CreateOne(position);
}

Ref<Node> ResourceBuildingLODTest::CreateNew(Vector3 cityPos)
{
    // The new site is not stored in `testPrefab`, so the on and off turns of `CreateOne` are
    // unaffected, and the returned reference is the one the caller has to keep.
    const Ref<Node> site = Load("Building/AllianceStation/AllianceStation.prefab");
    if (site) {
        site->SetPosition(cityPos);
        ResourceBuildingLODManagerContainer::InitGameObjectLOD(site);
    }
    return site;
}

// `mCreate` says that the last turn took the site down; it starts true. The first call loads and
// sets up the site, the second hides it and undoes the setup, and the third shows the same node
// again at its new position and sets it up once more. The take-down turn ignores the position and
// returns the hidden site.
Ref<Node> ResourceBuildingLODTest::CreateOne(Vector3 cityPos)
{
    if (!mCreate) {
        if (testPrefab) {
            testPrefab->SetActive(false);
            ResourceBuildingLODManagerContainer::UninitGameObjectLOD(testPrefab);
        }
        mCreate = true;
        return testPrefab;
    }
    if (!testPrefab) {
        testPrefab = Load("Building/AllianceStation/AllianceStation.prefab");
        if (!testPrefab) {
            // A failed load uses up a turn too: the next call just sets the flag back and returns
            // none, and the one after it tries the load again.
            mCreate = false;
            return nullptr;
        }
    } else {
        testPrefab->SetActive(true);
    }
    // Placed before the setup, as in `CreateNew`, so the setup meets the site where it will stand.
    testPrefab->SetPosition(cityPos);
    ResourceBuildingLODManagerContainer::InitGameObjectLOD(testPrefab);
    mCreate = false;
    return testPrefab;
}

} // namespace QEL::Map
