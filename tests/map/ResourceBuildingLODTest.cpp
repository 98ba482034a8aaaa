/*
 * Tests how the buildings of resource sites are shown, hidden and scaled as the camera height
 * changes. The fixture builds sites from plain nodes, a container sets up a manager for a site,
 * and a static update of all sites runs with the frames. Tests move the camera with LookAtFrom and
 * then read visibility, scale or recorded collisions from the controls. Two further tests look at
 * the collision recorder alone and at a city that mixes ordinary buildings with resource objects.
 * Settings have to be on a control before it is initialised.
 */
#include "map/lod/ResourceBuildingLOD.h"
#include "engine/render/MeshRenderer.h"
#include "map/lod/BuildingLODControl.h"
#include "map/lod/CityLODManager.h"
#include "map/lod/KeepScaleConfig.h"
#include "support/map/MapLodTest.h"

namespace QEL::Map::test {
namespace {

/// Resource sites built in code over the sample world, updated every frame with the map's viewport.
class ResourceBuildingLODTest : public MapLodTest
{
public:
    void Frame() override
    {
        // The base frame goes first, so the sites are updated with the viewport as that step left
        // it.
        MapLodTest::Frame();
        ResourceBuildingLODManager::UpdateAllCities(false, TheMap->viewport);
    }

    /// A building of a site, with its own keep-scale setting between 30 and 60.
    Ref<ResourceBuildingLODControl> AddBuilding(const Ref<Node>& parent, const char* name, Vector3 local)
    {
        const Ref<Node> node = Node::Create(name, parent);
        node->SetLocalPosition(local);
        // The renderer sits on a child, so the node with the control is the parent of what is
        // drawn.
        Node::Create("Model", node)->AddComponent<MeshRenderer>();
        const Ref<ResourceBuildingLODControl> control = node->AddComponent<ResourceBuildingLODControl>();
        // The setting is one object shared by the buildings of a test, so a change to it in one
        // place would reach the others too. The control is not initialised here; the caller does
        // that, either for a whole site or for a single building.
        control->config = Setting;
        control->colliderRadius = 1;
        return control;
    }

    /// A site template: its main building and two huts around it.
    Ref<Node> MakeSite(const char* name, Vector3 at)
    {
        const Ref<Node> site = Node::Create(name, MapRoot);
        site->SetPosition(at);
        // The name matters: a site without a child of this name is refused with an error, as the
        // test with only a "Hut" shows.
        AddBuilding(site, "mainBuilding", {-3, 0, 0});
        AddBuilding(site, "Hut1", {3, 0, 3});
        AddBuilding(site, "Hut2", {3, 0, -3});
        return site;
    }

    // Heights used by the tests follow from these limits: 35 to 50 lie between them, 65 is above
    // the top and 25 below the bottom. The base scale belongs to height 30, so buildings are
    // expected to grow as the camera climbs from there.
    Ptr<KeepScaleConfig> Setting = [] {
        const Ptr<KeepScaleConfig> setting = New<KeepScaleConfig>();
        setting->minimumCameraHeight = 30;
        setting->maximumCameraHeight = 60;
        setting->cameraHeightWhenScaleIsBaseScale = 30;
        setting->cameraFovWhenScaleIsOne = 30;
        return setting;
    }();
};

TEST_F(ResourceBuildingLODTest, ASiteWithAMainBuildingIsOneSiteThatScalesBetweenItsLimits)
{
    LookAtFrom(900, 900, 35);
    const Ref<Node> site = MakeSite("Site", {900, 0, 900});
    ResourceBuildingLODManagerContainer::InitGameObjectLOD(site);
    const Ref<ResourceBuildingLODManager> manager = site->GetComponent<ResourceBuildingLODManager>();
    ASSERT_TRUE(manager);
    // A static flag that tells the shape of the node set up last, here a single site.
    EXPECT_FALSE(ResourceBuildingLODManagerContainer::isMultipleState());
    EXPECT_TRUE(manager->isInit());
    EXPECT_FLOAT_EQ(manager->cityRadius(), 6);
    EXPECT_EQ(manager->cities().size(), 3u);
    const Ref<Node> main = site->Find("mainBuilding");
    const Vector3 mainStart = main->Position();
    // Its buildings start hidden; the first refresh at rest shows them.
    Frame();
    // Three heights inside the limits, above the 30 of the base scale. Nothing overlaps at these
    // distances, so the whole site has to stay visible and a hut has to be larger than 1.
    for (const float height : {40.0f, 45.0f, 50.0f}) {
        LookAtFrom(900, 900, height);
        for (const ElementRef& element : manager->cities()) {
            EXPECT_TRUE(element->isVisible());
        }
        // Written by the update of all sites: the view's width at the present height, so that a building has a
        // size between its limits.
        EXPECT_GT(BuildingLODManagerUpdateDataCache::viewportWidthAtCurrentCameraHeight(), 0);
        EXPECT_GT(site->Find("Hut1")->LocalScale().x, 1) << height;
    }
    EXPECT_EQ(main->Position(), mainStart) << "a site's main building is not moved by its refresh";
}

TEST_F(ResourceBuildingLODTest, ABuildingAddedAtTheOpenHeightIsHiddenAtOnce)
{
    LookAtFrom(900, 900, 35);
    const Ref<Node> site = MakeSite("Site", {900, 0, 900});
    ResourceBuildingLODManagerContainer::InitGameObjectLOD(site);
    // Above the maximum of 60, where the buildings of a site are hidden.
    LookAtFrom(900, 900, 65);
    const Ref<ResourceBuildingLODControl> late = AddBuilding(site, "Late", {0, 0, 4});
    // Made visible first, so that the final check proves that Init hid it and does not just find a
    // flag that was false from the start.
    late->SetVisible(true);
    late->Init(site->GetComponent<ResourceBuildingLODManager>());
    EXPECT_FALSE(late->isVisible());
}

TEST_F(ResourceBuildingLODTest, BuildingsThatMetNothingOnTheirWayUpAndDownStillHideWhenTheyComeToOverlap)
{
    LookAtFrom(900, 900, 35);
    const Ref<Node> site = MakeSite("Site", {900, 0, 900});
    ResourceBuildingLODManagerContainer::InitGameObjectLOD(site);
    const Ref<Node> hut = site->Find("Hut1");
    // Through the top and back below the bottom: every recording is finished, none met another building.
    for (const float height : {45.0f, 65.0f, 45.0f, 25.0f}) {
        LookAtFrom(900, 900, height);
    }
    const Ref<ResourceBuildingLODControl> hutControl = hut->GetComponent<ResourceBuildingLODControl>();
    // No list means that a building is tested against the others without a shortcut. If it were
    // taken as a finished list with no partners, the two huts below could never hide each other.
    EXPECT_EQ(hutControl->GetCollisionList(), nullptr) << "nothing recorded";
    // Hut 2 is moved next to hut 1: they overlap as they grow, and one of them gives way.
    site->Find("Hut2")->SetLocalPosition(hut->LocalPosition() + Vector3(0.5f, 0, 0));
    // The huts are now 0.5 apart with a collider radius of 1 each, so they overlap at any scale of
    // 1 or more.
    LookAtFrom(900, 900, 45);
    LookAtFrom(900, 900, 50);
    const Ref<ResourceBuildingLODControl> other = site->Find("Hut2")->GetComponent<ResourceBuildingLODControl>();
    // Exactly one of the two must be visible. Which one gives way is left open.
    EXPECT_NE(hutControl->isVisible(), other->isVisible());
}

TEST_F(ResourceBuildingLODTest, ABuildingOfSeveralStatesIsUnsetByItsOwnShapeNotByTheLastSetUp)
{
    LookAtFrom(900, 900, 35);
    const Ref<Node> states = Node::Create("States", MapRoot);
    states->SetPosition({900, 0, 900});
    const Ref<Node> first = MakeSite("First", {900, 0, 900});
    const Ref<Node> second = MakeSite("Second", {900, 0, 900});
    // Both sites are moved under one parent before the set-up. Each gets its own manager and the
    // parent gets none, which is what makes this a building of several states.
    first->SetParent(states);
    second->SetParent(states);
    ResourceBuildingLODManagerContainer::InitGameObjectLOD(states);
    EXPECT_TRUE(ResourceBuildingLODManagerContainer::isMultipleState());
    ASSERT_TRUE(first->GetComponent<ResourceBuildingLODManager>());
    EXPECT_TRUE(first->GetComponent<ResourceBuildingLODManager>()->isInit());
    EXPECT_FALSE(states->GetComponent<ResourceBuildingLODManager>());
    // Setting up a single site afterwards turns the static flag back to false, so the flag no
    // longer describes the first building.
    const Ref<Node> single = MakeSite("Single", {700, 0, 700});
    ResourceBuildingLODManagerContainer::InitGameObjectLOD(single);
    EXPECT_FALSE(ResourceBuildingLODManagerContainer::isMultipleState());

    // Must go by the children of the node it is given. Trusting the flag would treat it as a
    // single site, find no manager on the parent and leave both states set up. The unrelated
    // single site must not be touched.
    ResourceBuildingLODManagerContainer::UninitGameObjectLOD(states);
    EXPECT_FALSE(first->GetComponent<ResourceBuildingLODManager>()->isInit());
    EXPECT_FALSE(second->GetComponent<ResourceBuildingLODManager>()->isInit());
    EXPECT_TRUE(single->GetComponent<ResourceBuildingLODManager>()->isInit());
}

TEST_F(ResourceBuildingLODTest, ASiteWithoutAMainBuildingLogsAndStaysUnset)
{
    ::test::ExpectError("resource spot's main building not found!");
    const Ref<Node> site = Node::Create("Site", MapRoot);
    // The manager is added by hand and set up directly, without the container used by the other
    // tests.
    site->AddComponent<ResourceBuildingLODManager>();
    AddBuilding(site, "Hut", {});
    ResourceBuildingLODManager::InitGameObjectLOD(site, 6);
    EXPECT_FALSE(site->GetComponent<ResourceBuildingLODManager>()->isInit());
}

TEST(BuildingLODControlCollisionManager, RecordsUntilBothHeightsWerePassedAndThenKeepsItsList)
{
    // The flag decides whether a finished list survives ClearCollisionList; this recorder keeps
    // it.
    BuildingLODControlCollisionManager recorder(true);
    const Ref<Node> node = Node::Create("Others");
    // Two components on one node still count as two different elements.
    const ElementRef x(node->AddComponent<CityWall>());
    const ElementRef y(node->AddComponent<CityWall>());
    recorder.AddCollision(x);
    // A second report of the same element must not add it again: the finished list holds x once.
    recorder.AddCollision(x);
    EXPECT_EQ(recorder.GetCollisionList(), nullptr) << "none while recording";
    recorder.ReachLowerHeight();
    EXPECT_EQ(recorder.GetCollisionList(), nullptr);
    recorder.ReachHigherHeight();
    ASSERT_NE(recorder.GetCollisionList(), nullptr);
    EXPECT_EQ(*recorder.GetCollisionList(), std::vector<ElementRef>{x});
    // Comes after both heights were passed, so y must not enter the list any more.
    recorder.AddCollision(y);
    recorder.ClearCollisionList();
    EXPECT_EQ(*recorder.GetCollisionList(), std::vector<ElementRef>{x}) << "frozen, and kept";

    BuildingLODControlCollisionManager metNothing(true);
    // The heights are reached in the opposite order here, since recording may end from either
    // side.
    metNothing.ReachHigherHeight();
    metNothing.ReachLowerHeight();
    EXPECT_EQ(metNothing.GetCollisionList(), nullptr) << "nothing recorded: tested against every building";

    BuildingLODControlCollisionManager forgetting(false);
    forgetting.ReachLowerHeight();
    forgetting.ReachHigherHeight();
    forgetting.ClearCollisionList();
    EXPECT_EQ(forgetting.GetCollisionList(), nullptr);
}

TEST_F(ResourceBuildingLODTest, ACityKeepsItsResourceObjectsLastAndARadiusOfZeroHitsEveryBuilding)
{
    LookAtFrom(900, 900, 35);
    const Ref<Node> root = Node::Create("City", MapRoot);
    root->SetPosition({900, 0, 900});
    const Ref<CityWithResourceLODManager> city = root->AddComponent<CityWithResourceLODManager>();
    const auto add = [&](const char* name, Vector3 at) {
        const Ref<Node> node = Node::Create(name, root);
        node->SetLocalPosition(at);
        return node;
    };
    const Ref<BuildingLODControl> main = add("Main", {})->AddComponent<BuildingLODControl>();
    main->colliderRadius = 1;
    main->Init(city, 0, 1);
    const Ref<ResourceNoLODControl> field = add("Field", {30, 0, 0})->AddComponent<ResourceNoLODControl>();
    // The field's 3 and 2 come back as a scaled radius of 3 * 2 = 6.
    field->Init(city, 3, 2);
    const Ref<BuildingLODControl> house = add("House", {4, 0, 0})->AddComponent<BuildingLODControl>();
    house->colliderRadius = 1;
    // Initialised after the field, yet the field must remain at the end of the list; appending in
    // order of arrival would put the house last.
    house->Init(city, 0, 1);
    EXPECT_FLOAT_EQ(field->scaledColliderRadius(), 6);
    EXPECT_EQ(field->GetPriority(), 999);
    ASSERT_EQ(city->allObjects().size(), 3u);
    EXPECT_EQ(city->allObjects().back(), ElementRef(field));

    // The house is at x 4 and the field at x 30. Their radii add up to 1 + 6 = 7, far less than
    // 26, so they do not touch. A zero on either side skips the distance and counts as a hit.
    EXPECT_FALSE(CityWithResourceLODManager::IsHit(*house, 1, *field, 6)) << "26 apart";
    EXPECT_TRUE(CityWithResourceLODManager::IsHit(*house, 1, *field, 0));
    EXPECT_TRUE(CityWithResourceLODManager::IsHit(*house, 0, *field, 6));
}

} // namespace
} // namespace QEL::Map::test
