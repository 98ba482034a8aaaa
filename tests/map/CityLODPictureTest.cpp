/*
 * Renders a city from baked content on an island of the sample world, checks which of its
 * buildings show as the camera rises, and saves pictures of the stages. The order matters: the
 * models are registered first, then the demo starts at the island, then the city is placed, and
 * only then does the camera move. Each camera move also runs a few frames, so the checks that
 * follow see the levels of detail already applied.
 */
#include "engine/assets/Template.h"
#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/data/TerrainLayerData.h"
#include "map/frontend/MapMgr.h"
#include "map/lod/BuildingLODControl.h"
#include "map/lod/CityLODManager.h"
#include "map/lod/LODTestBehaviours.h"
#include "map/lod/ResourceBuildingLOD.h"
#include "mapgen/SampleWorldMap.h"
#include "support/engine/PixelTest.h"
#include "support/map/BakedMapContent.h"
#include "support/map/MapDemoTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

constexpr int kScreen = 320;

/// The sample city of the content on an island of the sample world, shown by the demo host through the map camera.
class CityLODPicture : public test::MapDemoTest
{
public:
    CityLODPicture()
    {
        engine::Screen::SetSize(kScreen, kScreen);
        for (int32_t index = 1; index <= 15; ++index) {
            AddModel("Assets/Q7/Res/Map/Ground/", "sand_" + std::to_string(index));
            // Both folders get pieces numbered 1 to 15, and number 15 is the whole-sand tile that
            // the island search looks for.
            AddModel("Assets/Q7/Res/Map/MapData/SampleWorld/Res/Ground/", "sand_block_" + std::to_string(index));
        }
        AddModel("Assets/Q7/Res/Map/Ground/", "sand_15_grass");
        // The settings go into the template because the demo has not started yet, so there is no
        // running camera to change.
        const Ref<Camera> camera = Ref<Node>(RootTemplate)->GetComponentInChildren<Camera>(true);
        camera->BackgroundColor = {0.12f, 0.36f, 0.55f, 1};
        camera->FarClipPlane = 5000;
    }

    void AddModel(const std::string& folder, const std::string& name)
    {
        // Baked content is found by its bare name but registered under the full path by which it
        // is requested.
        Resources->Add(folder + name + ".prefab", test::BakedContent::Load<Template>(name));
    }

    /// The middle of the whole-sand tile of the ground nearest to the middle of the world.
    static Vector3 IslandNearTheMiddle()
    {
        // The world data is generated afresh here, because the tests need the island's position
        // before they can start the demo.
        const Ptr<config::TerramoldData> data = mapgen::MakeSampleWorldData({});
        Vector3 best;
        float bestDistance = 1e9f;
        for (const Ptr<config::MapLayerData>& layer : data->map->mapLayers) {
            const auto* ground = dynamic_cast<const config::BlendTerrainLayerData*>(layer.Get());
            // A layer of another type leaves the pointer null, and the loop condition then skips
            // it.
            for (int32_t z = 0; ground && z < ground->rows; ++z) {
                for (int32_t x = 0; x < ground->cols; ++x) {
                    // Tiles are stored row by row, so tile (2, 1) of a grid 10 wide is entry 12.
                    const auto& tile = ground->tiles.at(static_cast<size_t>(z * ground->cols + x));
                    const Vector3 middle((static_cast<float>(x) + 0.5f) * ground->tileWidth, 0,
                                         (static_cast<float>(z) + 0.5f) * ground->tileHeight);
                    const float distance = Vector2::Distance({middle.x, middle.z}, {900, 900});
                    // The strict comparison keeps the first of several equally near tiles. Empty
                    // tiles are passed over, and if no tile qualifies the default vector is
                    // returned.
                    if (tile && tile->index == 15 && distance < bestDistance) {
                        best = middle;
                        bestDistance = distance;
                    }
                }
            }
        }
        return best;
    }

    /// Sets a city of the template up as the world map's owner of the cities does: every building control, the
    /// wall, the main building's move from its place to the middle, and the decorations.
    Ref<CityLODManager> PlaceCity(Vector3 at)
    {
        const Ref<Node> root = test::BakedContent::Instantiate("City_2");
        // The root must be in place before the main building's world position is read below.
        root->SetPosition(at);
        const Ref<CityLODManager> city = root->GetComponent<CityLODManager>();
        for (const Ref<BuildingLODControl>& control : root->GetComponentsInChildren<BuildingLODControl>()) {
            control->Init(city, 0, 1);
        }
        const Ref<Node> wall = root->Find("Wall");
        wall->GetComponent<CityWall>()->Init();
        const Ref<Node> main = root->Find("mainBuilding");
        // The start is a world position, while the target is relative to the city: x and z of 0
        // are its middle, and y keeps the building at its own height.
        city->SetCityInfo(main, main->Position(), Vector3(0, main->LocalPosition().y, 0), 17);
        city->SetCityGameObjects(wall, root->Find("Decoration"), nullptr, nullptr);
        return city;
    }

    void LookAt(Vector3 at, float height)
    {
        MapCameraMgr::MoveCameraToTargetInstantly(MapMgr::CalculateCameraPositionFromLookAtPosition(at.x, at.z, height),
                                                  nullptr);
        // The move itself takes no time, but the buildings react to the new height only as frames
        // run.
        StepFrames(3);
    }

    int VisibleHouses(const Ref<CityLODManager>& city) const
    {
        int visible = 0;
        for (const Ref<BuildingLODControl>& control : city->GetNode()->GetComponentsInChildren<BuildingLODControl>()) {
            // The main building is left out of the count, because it stays visible at heights
            // where the houses are gone.
            visible += control->isVisible() && !control->isMainBuilding() ? 1 : 0;
        }
        return visible;
    }

    // Members are constructed before the fixture's constructor body, which already loads baked
    // models.
    test::BakedMapContent Content;
    test::Snapshots Pictures;
};

TEST_F(CityLODPicture, NearTheCityShowsEveryHouseAndFarOffOnlyItsKeepInTheMiddle)
{
    const Vector3 island = IslandNearTheMiddle();
    ASSERT_TRUE(StartDemo(island.x, island.z));
    const Ref<CityLODManager> city = PlaceCity(island);
    LookAt(island, 30);
    EXPECT_EQ(VisibleHouses(city), 6);
    EXPECT_TRUE(city->cityWall()->isVisible());
    Pictures.Save("maplod-city-near");

    // Rising through the building heights the houses grow, and some give way.
    for (const float height : {44.0f, 48.0f, 52.0f, 56.0f}) {
        // Each height gets its own three frames, so the city passes through the levels in 12
        // frames instead of jumping to the last one.
        LookAt(island, height);
    }
    EXPECT_LT(VisibleHouses(city), 6);
    // Together the two bounds ask for one to five houses, without fixing which height removes
    // which house.
    EXPECT_GT(VisibleHouses(city), 0);
    Pictures.Save("maplod-city-rising");

    LookAt(island, 90);
    EXPECT_EQ(VisibleHouses(city), 0);
    const Vector3 keep = city->mainBuilding()->Position();
    // Only x and z are compared here; the height has its own check, since the keep ends up 7 above
    // the island's ground.
    EXPECT_NEAR(Vector2::Distance({keep.x, keep.z}, {island.x, island.z}), 0, 1e-3) << "the keep in the middle";
    EXPECT_NEAR(keep.y - island.y, 7, 1e-3) << "on its deck, the top of the terrace";
    Pictures.Save("maplod-city-far");
    LookAt(island, 250);
    EXPECT_TRUE(city->mainBuilding()->GetComponent<BuildingLODControl>()->isVisible());
    Pictures.Save("maplod-city-world");
}

TEST_F(CityLODPicture, TheDevelopersTestCityAndTestSiteComeTogetherFromTheContent)
{
    // The test city and the test site are built by code that loads these models by path, so they
    // must be registered before either is made.
    AddModel("Assets/Q7/Res/Map/Building/WallCity/", "Wall_test");
    AddModel("Assets/Q7/Res/Map/Building/AllianceStation/", "AllianceStation");
    for (const int number : {10, 16, 17, 18, 19}) {
        const std::string name = "building_" + std::to_string(number);
        // For number 10 this registers building_10/building_10_rescale.prefab.
        AddModel("Assets/Q7/Res/Map/world_map/building/" + name + "/", name + "_rescale");
    }
    const Vector3 island = IslandNearTheMiddle();
    ASSERT_TRUE(StartDemo(island.x, island.z));
    const Ref<CityLODManager> city = CityLODTest::Test(island);
    ASSERT_TRUE(city);
    EXPECT_TRUE(city->isPlayerCity());
    EXPECT_EQ(city->cities().size(), 8u) << "seven buildings and the main one";
    EXPECT_EQ(city->allObjects().size(), 9u) << "and the wall";
    LookAt(island, 30);
    EXPECT_TRUE(city->cityWall()->isVisible());
    // Of the eight buildings the main one is not counted, which leaves seven.
    EXPECT_EQ(VisibleHouses(city), 7);
    Pictures.Save("maplod-test-city");

    const Ref<Node> site = ResourceBuildingLODTest::Test(island + Vector3(60, 0, 0), false);
    ASSERT_TRUE(site);
    const Ref<ResourceBuildingLODManager> manager = site->GetComponent<ResourceBuildingLODManager>();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->isInit());
    // The call works as a switch: while a site stands, it returns that same node after shutting it
    // down, whatever position is passed.
    EXPECT_EQ(ResourceBuildingLODTest::Test(island, false), site) << "the next call takes it down";
    EXPECT_FALSE(manager->isInit());
    // The node is only deactivated and not destroyed, so the references to it and its manager can
    // still be read.
    EXPECT_FALSE(site->ActiveSelf());
}

} // namespace
} // namespace QEL::Map
