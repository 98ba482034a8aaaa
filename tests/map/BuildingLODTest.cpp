/*
 * Checks how cities of the world map change with camera height and position: their buildings grow,
 * hide by priority and slide, and walls, fading objects, debug lines and the camera's lowest
 * height respond too. The fixture holds one set of four buildings, which BuildCity fills for the
 * city it is given; a test that needs a second city builds that one by hand. The usual course is
 * to place the camera, make the city, initialise its controls, give it its info, and then move the
 * camera and read the outcome from nodes, controls and renderers. Some tests call a single update
 * directly, to see its effect without a whole frame.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "map/camera/MapCameraSetting.h"
#include "map/lod/BuildingLODControl.h"
#include "map/lod/BuildingLODManager.h"
#include "map/lod/CityLODManager.h"
#include "map/lod/KeepScaleConfig.h"
#include "support/map/MapLodTest.h"

#include <numbers>

namespace QEL::Map::test {
namespace {

/// A building of a test city: a control over a renderer, at a place of the city's root.
struct Building
{
    Ref<Node> node;
    Ref<BuildingLODControl> control;
    Ref<MeshRenderer> renderer;
};

/// Cities built in code over the sample world: a main building that slides to the centre, buildings that overlap
/// as they grow, and a wall of boxes. Every frame updates all cities with the map's viewport, as the world map's
/// host does.
class BuildingLODTest : public MapLodTest
{
public:
    void Frame() override
    {
        // The cities come after the base frame, so they are updated with the viewport as that
        // frame leaves it.
        MapLodTest::Frame();
        CityLODManager::UpdateAllCities(false, TheMap->viewport);
    }

    // Puts the city on a node of its own under the map's root. The position is set before the
    // component is added, so the component starts out at its final place. The root stays reachable
    // through the component's GetNode, and buildings, walls and trees are hung there.
    Ref<CityLODManager> MakeCity(Vector3 at)
    {
        const Ref<Node> root = Node::Create("City", MapRoot);
        root->SetPosition(at);
        return root->AddComponent<CityLODManager>();
    }

    // The place is relative to the city's root: (6, 0, 4) in a city at (900, 0, 900) stands at
    // (906, 0, 904). The renderer sits on a child called "Model", which a test can look up by that
    // name to add parts. The control is returned uninitialised, so the caller must still call
    // Init, after the radius and priority set here.
    Building AddBuilding(const Ref<CityLODManager>& city, const char* name, Vector3 local, int priority,
                         float radius = 2)
    {
        const Ref<Node> node = Node::Create(name, city->GetNode());
        node->SetLocalPosition(local);
        const Ref<MeshRenderer> renderer = Node::Create("Model", node)->AddComponent<MeshRenderer>();
        const Ref<BuildingLODControl> control = node->AddComponent<BuildingLODControl>();
        control->colliderRadius = radius;
        control->hidePriority = priority;
        return {node, control, renderer};
    }

    /// The city of the tests: its main building 8 west of the centre, A and B 5 apart on the east side, C far
    /// north-west; B gives way first.
    void BuildCity(const Ref<CityLODManager>& city)
    {
        // A and B have radii of 2 and centres 5 apart, so at their own size a gap of 1 remains,
        // which growth closes. C is over 14 away from A and stays clear of it. The four members
        // are overwritten, so they refer to the city built last.
        Main = AddBuilding(city, "Main", {-8, 0, 0}, 0);
        A = AddBuilding(city, "A", {6, 0, 4}, 1);
        B = AddBuilding(city, "B", {6, 0, -1}, 2);
        C = AddBuilding(city, "C", {-6, 0, 12}, 1);
        for (const Building* b : {&Main, &A, &B, &C}) {
            b->control->Init(city, 0, 1);
        }
        // The controls are initialised before the city is told its main building. The final 10 is
        // the radius of the city's circle, which the debug circle and the leave event are measured
        // against.
        city->SetCityInfo(Main.node, Main.node->Position(), Vector3(), 10);
    }

    // Changes only the height; the camera keeps looking at the first city's centre. Tests read
    // scales and visibility right after it, without a Frame of their own.
    void Rise(float to) { LookAtFrom(Center.x, Center.z, to); }

    Vector3 Center{900, 0, 900};
    Building Main;
    Building A;
    Building B;
    Building C;
};

// The heights form one trip up and back down, and their order matters: whether B shows depends on
// the way the camera is moving as well as on the overlap. Reordering the steps would change what
// is expected of B.
TEST_F(BuildingLODTest, RisingOverACityItsBuildingsGrowOverlappingOnesHideByPriorityAndTheMainOneSlidesToTheCentre)
{
    Rise(35);
    const Ref<CityLODManager> city = MakeCity(Center);
    BuildCity(city);
    Frame();
    EXPECT_EQ(BuildingLODManager::cityCollapseCameraHeight(), 40);
    EXPECT_EQ(BuildingLODManager::cityOpenCameraHeight(), 60);
    // Below the collapse height everything shows, each building at its own place.
    for (const Building* b : {&Main, &A, &B, &C}) {
        EXPECT_TRUE(b->control->isVisible()) << b->node->Name;
        EXPECT_TRUE(b->renderer->Enabled()) << b->node->Name;
    }
    EXPECT_NEAR(Main.node->Position().x, Center.x - 8, 1e-3);

    float lastScale = A.node->LocalScale().x;
    for (const float height : {42.0f, 46.0f, 50.0f, 55.0f}) {
        Rise(height);
        // Each height is compared with the one before it, so the scale must grow at every step; a
        // scale that stalls between 50 and 55 fails as well.
        EXPECT_GT(A.node->LocalScale().x, lastScale) << height;
        lastScale = A.node->LocalScale().x;
    }
    // A and B have grown into each other: B, of the higher priority, gave way; A and C stay.
    EXPECT_TRUE(A.control->isVisible());
    EXPECT_FALSE(B.control->isVisible());
    EXPECT_FALSE(B.renderer->Enabled());
    EXPECT_TRUE(C.control->isVisible());
    // At the city-in-centre height (50) and above, the main building stands in the middle.
    EXPECT_NEAR((Main.node->Position() - Center).Magnitude(), 0, 1e-3);
    EXPECT_TRUE(Main.control->isAtFinalPosition());

    // B stays hidden while the camera rises, even once apart, and comes back when it comes down.
    Rise(62);
    for (const Building* b : {&A, &B, &C}) {
        EXPECT_FALSE(b->control->isVisible()) << "at the open height only the main building shows: " << b->node->Name;
    }
    EXPECT_TRUE(Main.control->isVisible());
    // 45 lies inside the slide's range of 40 to 50, so the main building must be strictly between
    // x 892 and 900. Only these bounds are checked, not the shape of the slide.
    Rise(45);
    EXPECT_TRUE(A.control->isVisible());
    EXPECT_TRUE(B.control->isVisible()) << "no longer overlapping, and the camera coming down";
    EXPECT_GT(Main.node->Position().x, Center.x - 8) << "half way back";
    EXPECT_LT(Main.node->Position().x, Center.x);
    // Below 40 the slide is fully undone, and the main building is back at x 892.
    Rise(38);
    EXPECT_NEAR(Main.node->Position().x, Center.x - 8, 1e-3);
}

TEST_F(BuildingLODTest, TheDebugLinesShowTheCitysCircleTheViewportAndTheCollisionOfEachShownBuilding)
{
    Rise(35);
    const Ref<CityLODManager> city = MakeCity(Center);
    BuildCity(city);
    Frame();
    // A reference to the live list, so draws added by later updates show up in it. The tests count
    // from a size taken just before the update.
    const auto& draws = engine::RenderScene::I().InstancedDraws();
    const Rect viewport = Rect::MinMaxRect(880, 870, 930, 940);
    size_t before = draws.size();
    // The city is updated directly rather than through Frame, so the new draws are this city's
    // alone and the viewport is a known rectangle, 50 wide in x and 70 deep in z.
    city->UpdateCity(false, viewport);
    EXPECT_EQ(draws.size(), before) << "nothing while the debug lines are off";

    // Each building shown draws its collision sphere; A its own radius in green too, C its box in red; B, hidden,
    // draws nothing.
    A.control->objectResourceRadius = 3;
    const Ref<engine::BoxCollider> box = C.node->Find("Model")->AddComponent<engine::BoxCollider>();
    box->Size = {2, 4, 6};
    B.control->SetVisible(false);
    engine::DebugDraw::SetEnabled(true);
    before = draws.size();
    city->UpdateCity(false, viewport);
    // Switched off again before the first assertion that can end the test, so a failure cannot
    // leave the lines on for the tests that follow.
    engine::DebugDraw::SetEnabled(false);
    // 5 is the circle and the viewport's four sides, 4 is the spheres of Main, A and C plus A's
    // own radius, and 12 is the edges of C's box. It is an ASSERT because the lines below index
    // into these draws.
    ASSERT_EQ(draws.size(), before + 5 + 4 + 12);
    const engine::InstancedDraw& circle = draws[before];
    EXPECT_EQ(circle.Block.GetColor("_Color"), Color::Blue);
    ASSERT_EQ(circle.Transforms.size(), static_cast<size_t>(engine::DebugDraw::kCircleSegments));
    for (const Matrix4x4& bar : circle.Transforms) {
        // A bar runs from -0.5 to 0.5 along its local z, so this is its far end in the world. It
        // must lie on the circle of 10 and at ground level.
        const Vector3 end = bar.MultiplyPoint({0, 0, 0.5f});
        ASSERT_NEAR(Vector3::Distance(end, {Center.x, 0, Center.z}), 10, 1e-3f);
        ASSERT_NEAR(end.y, 0, 1e-3f);
    }
    // The rectangle's y becomes the world's z, drawn at a height of 1. The corners are listed in
    // drawing order, and the modulo below makes the fourth side end at the first corner.
    const Vector3 corners[] = {{880, 1, 870}, {930, 1, 870}, {930, 1, 940}, {880, 1, 940}};
    for (size_t i = 0; i < 4; ++i) {
        const engine::InstancedDraw& side = draws[before + 1 + i];
        EXPECT_EQ(side.Block.GetColor("_Color"), Color::Magenta) << i;
        ASSERT_EQ(side.Transforms.size(), 1u);
        EXPECT_LT(Vector3::Distance(side.Transforms[0].MultiplyPoint({0, 0, -0.5f}), corners[i]), 1e-3f) << i;
        EXPECT_LT(Vector3::Distance(side.Transforms[0].MultiplyPoint({0, 0, 0.5f}), corners[(i + 1) % 4]), 1e-3f) << i;
    }
    // Takes the point half a unit out from the sphere's middle, which its transform carries to the
    // surface. Measuring from the expected centre makes a misplaced sphere fail as well as one of
    // the wrong size.
    const auto radiusOf = [](const engine::InstancedDraw& sphere, Vector3 centre) {
        return Vector3::Distance(sphere.Transforms[0].MultiplyPoint({0, 0, 0.5f}), centre);
    };
    // Main, A and A's own radius, then C and its box's edges, in the order of the city's list.
    const engine::InstancedDraw& mainSphere = draws[before + 5];
    EXPECT_EQ(mainSphere.Block.GetColor("_Color"), Color::Yellow);
    EXPECT_NEAR(radiusOf(mainSphere, Main.control->colliderCenter()), Main.control->scaledColliderRadius(), 1e-3f);
    EXPECT_EQ(draws[before + 6].Block.GetColor("_Color"), Color::Yellow);
    const engine::InstancedDraw& own = draws[before + 7];
    EXPECT_EQ(own.Block.GetColor("_Color"), Color::Green);
    EXPECT_NEAR(radiusOf(own, A.node->Position()), 3, 1e-3f);
    EXPECT_EQ(draws[before + 8].Block.GetColor("_Color"), Color::Yellow);
    float edges = 0;
    for (size_t i = before + 9; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].Block.GetColor("_Color"), Color::Red) << i;
        const Matrix4x4& bar = draws[i].Transforms[0];
        // Adding up the lengths makes the check independent of the order of the edges. A box has
        // four edges along each axis, so at a scale of 1 the sum is 4 * (2 + 4 + 6) = 48.
        edges += Vector3::Distance(bar.MultiplyPoint({0, 0, -0.5f}), bar.MultiplyPoint({0, 0, 0.5f}));
    }
    const float s = C.node->LossyScale().x;
    EXPECT_NEAR(edges, 4 * (2 + 4 + 6) * s, 1e-2f) << "the box's twelve edges at its node's scale";
}

TEST_F(BuildingLODTest, AMainBuildingGivenANewCityRootEndsInTheMiddleOfTheNewRoot)
{
    Rise(35);
    const Ref<CityLODManager> city = MakeCity(Center);
    BuildCity(city);
    const Ref<Node> moved = Node::Create("MovedCity", MapRoot);
    moved->SetPosition(Center + Vector3(40, 0, 0));
    // Holding the old move keeps it alive, so a new one cannot be given the same address and the
    // comparison below is sound.
    const std::shared_ptr<LODMoveToTarget> first = Main.control->MoveToTarget();
    Main.control->SetMoveInfo(Main.node->Position(), {}, {40, 50}, moved);
    EXPECT_NE(Main.control->MoveToTarget(), first) << "a move of its own, not the old one changed";
    EXPECT_NEAR(Vector3::Distance(Main.control->MoveToTarget()->worldEndPosition(), moved->Position()), 0, 1e-3f);
    // 55 is above the upper end of the new range of 40 to 50, so the move is complete and the
    // building must stand at the new root, x 940.
    Rise(55);
    Main.control->UpdatePosition();
    EXPECT_NEAR(Vector3::Distance(Main.node->Position(), moved->Position()), 0, 1e-3f);
    EXPECT_TRUE(Main.control->isAtFinalPosition());
}

TEST_F(BuildingLODTest, OfTwoCitiesInViewOnlyTheNearerShowsItsDetail)
{
    Rise(46);
    const Ref<CityLODManager> near = MakeCity(Center);
    BuildCity(near);
    // About 24.7 from the point looked at, so the first city is the nearer one, while both still
    // count as in the viewport.
    const Ref<CityLODManager> far = MakeCity(Center + Vector3(24, 0, 6));
    const Building farMain = AddBuilding(far, "FarMain", {0, 0, 0}, 0);
    const Building farOther = AddBuilding(far, "FarOther", {5, 0, 0}, 1);
    farMain.control->Init(far, 0, 1);
    farOther.control->Init(far, 0, 1);
    const Ref<Node> wallNode = Node::Create("Wall", far->GetNode());
    const Ref<CityWall> wall = wallNode->AddComponent<CityWall>();
    // The wall's renderer is in place before Init is called on the wall.
    Node::Create("Stones", wallNode)->AddComponent<MeshRenderer>();
    wall->Init();
    const Ref<Node> items = Node::Create("Items", far->GetNode());
    const Ref<Node> area = Node::Create("Area", far->GetNode());
    far->SetCityInfo(farMain.node, farMain.node->Position(), Vector3(), 10);
    far->SetCityGameObjects(wallNode, items, area, nullptr);
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    ASSERT_EQ(CityLODManager::citiesInViewport().size(), 2u);
    EXPECT_FALSE(near->onlyShowMainCity());
    EXPECT_TRUE(far->onlyShowMainCity());
    EXPECT_TRUE(farMain.control->isVisible());
    EXPECT_FALSE(farOther.control->isVisible());
    EXPECT_FALSE(wall->isVisible());
    EXPECT_FALSE(area->ActiveSelf());
    // B is not checked: it can also be hidden by A growing into it, whichever city is nearer.
    EXPECT_TRUE(A.control->isVisible() && C.control->isVisible());

    // The view moves over the far city: now it is the nearer, with its wall, but no decorations above the lower
    // height.
    LookAtFrom(Center.x + 24, Center.z + 6, 46);
    Frame();
    EXPECT_FALSE(far->onlyShowMainCity());
    EXPECT_TRUE(near->onlyShowMainCity());
    EXPECT_TRUE(farOther.control->isVisible());
    EXPECT_TRUE(wall->isVisible());
    EXPECT_FALSE(area->ActiveSelf());
    EXPECT_FALSE(A.control->isVisible());
    EXPECT_TRUE(Main.control->isVisible());
}

TEST_F(BuildingLODTest, AWallBoxHitsACircleInItsOwnAxes)
{
    const Ref<Node> wallNode = Node::Create("Wall", MapRoot);
    const Ref<Node> box = Node::Create("Box", wallNode);
    box->Tag = "wall_collider";
    box->SetPosition({100, 0, 100});
    box->SetEulerAngles({0, 90, 0});
    box->AddComponent<BoxCollider>()->Size = {10, 2, 2};
    const Ref<Node> ground = Node::Create("Ground", wallNode);
    ground->Tag = "wall_ground";
    const Ref<MeshRenderer> groundRenderer = ground->AddComponent<MeshRenderer>();
    const Ref<CityWall> wall = wallNode->AddComponent<CityWall>();
    // Counts the calls of the callback. The final 2 also shows that Init and the collision queries
    // do not call it.
    int told = 0;
    wall->Init([&](bool) { ++told; });
    ASSERT_EQ(wall->colliders().size(), 1u);
    // Turned a quarter, the box's 10 of length lie along the world's z.
    struct Case
    {
        Vector3 center;
        float radius;
        bool hit;
    };
    // After the turn the box covers x 99 to 101 and z 95 to 105. The first circle would miss an
    // unturned box and the second would hit one, so the pair proves the rotation is used. The
    // third is 1.4 from the face with a radius of 1.5 and hits. A radius of 0 hits nothing, even
    // at the box's centre.
    for (const Case c : {Case{{100, 0, 104}, 0.5f, true}, Case{{104, 0, 100}, 0.5f, false},
                         Case{{102.4f, 0, 100}, 1.5f, true}, Case{{100, 0, 100}, 0, false}}) {
        EXPECT_EQ(wall->IsCollideWithCircle(c.center, c.radius), c.hit) << c.center.x << " " << c.center.z;
    }
    wall->SetVisible(false);
    wall->SetVisible(false);
    EXPECT_EQ(told, 2) << "the visibility is told also when unchanged";
    EXPECT_TRUE(groundRenderer->Enabled()) << "the wall's ground is not switched";
}

TEST_F(BuildingLODTest, LeavingACityAboveTheOutOfCityHeightHoldsTheCameraThere)
{
    Rise(35);
    const Ref<CityLODManager> city = MakeCity(Center);
    BuildCity(city);
    std::vector<std::string> heard;
    CityLODManager::EventEnterCity.Add([&](const Ref<CityLODManager>&) { heard.push_back("enter"); });
    CityLODManager::EventLeaveCity.Add([&](const Ref<CityLODManager>&) { heard.push_back("leave"); });
    Frame();
    Frame();
    Frame();
    // Three frames inside the circle give a single "enter": the event marks the change and is not
    // repeated while the camera stays.
    ASSERT_EQ(heard, std::vector<std::string>{"enter"});
    EXPECT_TRUE(city->isInside());
    // Out of the circle of 10 at 45, above the world's lowest height of 40.
    LookAtFrom(Center.x + 40, Center.z, 45);
    ASSERT_EQ(heard, (std::vector<std::string>{"enter", "leave"}));
    EXPECT_FALSE(city->isInside());
    EXPECT_FLOAT_EQ(MapCameraMgr::currentMinimumHeight(), 40);
}

TEST_F(BuildingLODTest, AFadeObjectFadesTheSharedMaterialWithTheHeight)
{
    Rise(35);
    const Ref<CityLODManager> city = MakeCity(Center);
    BuildCity(city);
    const Ref<Node> tree = Node::Create("Trees", city->GetNode());
    const Ref<MeshRenderer> renderer = tree->AddComponent<MeshRenderer>();
    const Ptr<Material> shared = New<Material>();
    // The values are read back from this same material, so the test fails if the fade writes to a
    // copy made for the renderer.
    renderer->SetSharedMaterial(shared);
    const Ref<LODFade> fade = tree->AddComponent<LODFade>();
    // The config is filled in before Init is called on the fade.
    fade->config = New<FadeConfig>();
    fade->config->minCameraHeight = 40;
    fade->config->maxCameraHeight = 50;
    fade->config->minAlpha = 0;
    fade->Init(city);
    Frame();
    struct Case
    {
        float height;
        float alpha;
        float zWrite;
        engine::ShadowCastingMode shadows;
    };
    using enum engine::ShadowCastingMode;
    // Shadows are still on at an alpha of 0.7 and off at 0.5, while depth writing lasts to 0.5 and
    // is off at 0.08, so the two switch at different points. The last case comes down from 55 to
    // 41, to see both switched on again.
    const Case cases[] = {
        {43, 0.7f, 1, On}, {45, 0.5f, 1, Off}, {49.2f, 0.08f, 0, Off}, {55, 0, 0, Off}, {41, 0.9f, 1, On}};
    for (const Case c : cases) {
        Rise(c.height);
        const float h = Height();
        // Worked out from the height actually reached, so it can be compared tightly. The table's
        // alpha gets the wider margin of 0.02, which is 0.2 of height. For example, 43 gives 1 - 3
        // / 10 = 0.7, and 55 is clamped to 0.
        const float expected = 1 - Clamp01((h - 40) / 10);
        EXPECT_NEAR(shared->GetFloat("_FadeAlpha"), expected, 1e-5) << c.height;
        EXPECT_NEAR(expected, c.alpha, 2e-2) << c.height;
        EXPECT_EQ(shared->GetFloat("_ZWrite"), c.zWrite) << c.height;
        EXPECT_EQ(renderer->ShadowCasting, c.shadows) << c.height;
    }
}

TEST_F(BuildingLODTest, TheControlsCircleGrowsWithTheHeightAndThe3DFormReachesItsFactorAtTheTop)
{
    Rise(35);
    const Ref<CityLODManager> city = MakeCity(Center);
    BuildCity(city);
    A.control->increasedColliderRadius = 1.5f;
    Rise(60);
    A.control->UpdateCity();
    const float scale = A.node->LossyScale().x;
    // The added radius joins the own one before scaling: 2 + 1.5 = 3.5, times the growth over the
    // initial scale. At the bottom none of the 1.5 counts, which leaves 2.
    EXPECT_NEAR(A.control->scaledColliderRadius(), scale * (2 + 1.5f) / A.control->prefabInitScale(), 1e-4)
        << "at the top the whole added radius";
    Rise(35);
    A.control->UpdateCity();
    EXPECT_NEAR(A.control->scaledColliderRadius(), 2, 1e-4) << "at the bottom the own radius at the own scale";

    // A grid size that differs by a ten-millionth is the same size: nothing is worked out again.
    const float before = A.control->objectMaxScale();
    // Changed before the grid size is set, so that working the scales out again could show in the
    // maximum scale.
    A.control->objectResourceRadius = 2;
    // 1 + 1e-7f still rounds to a float other than 1, so an exact comparison would take it for a
    // new size.
    A.control->SetGridSize(1 + 1e-7f);
    EXPECT_FLOAT_EQ(A.control->objectMaxScale(), before);
    A.control->SetGridSizeAndCount(2, 4);
    EXPECT_FLOAT_EQ(A.control->prefabInitScale(), 2) << "4 cells of 2 over a radius of 2, halved";

    const Ref<Node> node = Node::Create("Tower", city->GetNode());
    const Ref<BuildingLODControl3D> tower = node->AddComponent<BuildingLODControl3D>();
    tower->colliderRadius = 1;
    tower->Init(city, 2.5f);
    EXPECT_NEAR(node->LocalScale().x, 1, 1e-4) << "its own scale at the bottom";
    EXPECT_NEAR(tower->GetScaleAtHeight(60, true), 2.5f, 1e-4) << "2.5 times at the top";
    // The smallest scale is the one at 40, the height where growth begins.
    EXPECT_FLOAT_EQ(tower->GetObjectMinScale().x, tower->GetScaleAtHeight(40, true));
    Rise(60);
    tower->UpdateCity();
    EXPECT_NEAR(node->LocalScale().x, 2.5f, 1e-3);
}

TEST_F(BuildingLODTest, NearACityTheCamerasLowestHeightEasesFromTheCitysDownToTheWorlds)
{
    MapCameraMgr::Uninit();
    // Set between Uninit and Init, so that the camera is made anew with the setting already on.
    MapModule::settings().useNewCameraHeightAutoUpdateAlgorithm = true;
    MapCameraMgr::Init(MapRoot);
    Rise(50);
    const Ref<CityLODManager> city = MakeCity(Center);
    BuildCity(city);
    Frame();
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::cameraSetting();
    const float transition = setting->cameraRisingTransitionSize();
    const float inCity = setting->cameraMinHeight();
    const float inWorld = setting->cameraWorldMapMinHeight();
    struct Case
    {
        float distance;
        bool canWatch;
        // 0 is a marker for half way, replaced below by the mean of the two limits, and not a
        // height.
        float lowest;
    };
    // Distances are from the city's centre, so the transition starts at the circle's edge, 10, and
    // not at 0. The last case stands right at the centre but may not watch the city's detail, and
    // so gets the world's limit.
    for (const Case c : {Case{0, true, inCity}, Case{10, true, inCity}, Case{10 + transition / 2, true, 0},
                         Case{10 + transition, true, inWorld}, Case{0, false, inWorld}}) {
        city->SetCanWatchCityDetail(c.canWatch);
        LookAtFrom(Center.x + c.distance, Center.z, 50);
        Frame();
        const float expected = c.lowest != 0 ? c.lowest : (inCity + inWorld) / 2;
        EXPECT_NEAR(MapCameraMgr::currentMinimumHeight(), expected, 0.05) << c.distance << " " << c.canWatch;
    }
}

} // namespace
} // namespace QEL::Map::test
