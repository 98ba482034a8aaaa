#pragma once

#include "base/math/Vector3.h"
#include "engine/scene/Component.h"
#include "map/Fwd.h"

#include <string>

namespace QEL::Map {

class CityLODManager;

/// For the developer: puts a test city together from the map's resource folder, around the wall
/// "Building/WallCity/Wall_test.prefab", whose child "Helper" marks the places of seven buildings and of the main
/// building's start. The city is the player's own. Main thread.
class CityLODTest final : public Component
{
public:
    static void RegisterType();

    /// Makes the test's node "CityLOD Test" once and a city at the position; none when a template is missing.
    static Ref<CityLODManager> Test(Vector3 position);
    Ref<CityLODManager> Create(Vector3 cityPos);
    static Ref<Node> CreateWall(const Ref<Node>& cityRoot);
    static void CreateBuildings(const Ref<Node>& wall, const Ref<Node>& cityRoot, const Ref<CityLODManager>& city);
    static Ref<Node> CreateMainBuilding(const Ref<Node>& cityRoot);
    static Vector3 GetMainBuildingPosition(const Ref<Node>& wall);
};

/// For the developer: loads the test site "Building/AllianceStation/AllianceStation.prefab" from the map's resource
/// folder and sets it up; every other call takes the one site down again. Main thread.
class ResourceBuildingLODTest final : public Component
{
public:
    static void RegisterType();

    /// Makes the test's node "Resource Building Test" once; `newOne` loads a new site each time.
    static Ref<Node> Test(Vector3 position, bool newOne);
    Ref<Node> CreateNew(Vector3 cityPos);
    Ref<Node> CreateOne(Vector3 cityPos);

    Ref<Node> testPrefab;

private:
    bool mCreate = true;
    static inline Ref<ResourceBuildingLODTest> mTestObject;
};

} // namespace QEL::Map
