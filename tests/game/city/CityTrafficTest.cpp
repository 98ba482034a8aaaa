/*
 * Checks what CityTrafficDrawer draws for the movers listed in CityTrafficMgr: marks along the
 * path ahead, an end point at the last path point, and a symbol under the selected mover. The
 * tests change the answers of a fake mover, let enough time pass for a rebuild, and read the
 * drawer's counts and matrices. Nothing shows up before that rebuild, so time has to pass after
 * each change. The last test makes the display from its baked asset instead of by hand.
 */
#include "engine/render/Mesh.h"
#include "engine/scene/Node.h"
#include "game/RegisterTypes.h"
#include "game/city/traffic/CityTrafficDrawer.h"
#include "game/city/traffic/CityTrafficMgr.h"
#include "support/assets/AssetsTest.h"

#include <gtest/gtest.h>

namespace Q7::ScriptGame::City {
namespace {

/// A mover whose answers the test sets.
class TestActor final : public ITrafficActor
{
public:
    // Null stands for a mover without any path, which is a different case from a path with no
    // points.
    const std::vector<Vector3>* TrafficPoints() const override { return HasPath ? &Points : nullptr; }
    int CurTrafficIndex() const override { return Index; }
    bool ShowEndPoint() const override { return EndPoint; }
    bool IsActorActive() const override { return Active; }
    Vector3 GetPos() const override { return Pos; }
    bool IsShow() const override { return Shown; }
    TrafficScene GetTrafficScene() const override { return Scene; }

    // Lays the points along x at z = 1, so that a point's x equals its index: Walking(10, 4)
    // stands at (4, 0, 1) and ends at (9, 0, 1).
    static Ptr<TestActor> Walking(int points, int index, TrafficScene scene = TrafficScene::City)
    {
        const Ptr<TestActor> actor = New<TestActor>();
        for (int i = 0; i < points; ++i) {
            actor->Points.emplace_back(static_cast<float>(i), 0, 1);
        }
        actor->Index = index;
        actor->Scene = scene;
        return actor;
    }

    std::vector<Vector3> Points;
    bool HasPath = true;
    int Index = 0;
    bool EndPoint = true;
    bool Active = true;
    Vector3 Pos;
    bool Shown = true;
    TrafficScene Scene = TrafficScene::City;
};

class CityTraffic : public test::AssetsTest
{
protected:
    void SetUp() override
    {
        Root = engine::Node::Create("Traffic");
        // The drawer is put together by hand with an empty mesh, so these tests need no baked
        // asset.
        Drawer = Root->AddComponent<CityTrafficDrawer>();
        Drawer->Mesh = New<engine::Mesh>();
        Drawer->SelectSymbol = engine::Node::Create("Select", Root);
    }

    void TearDown() override
    {
        // The manager outlives the test, so the movers and the selection have to be taken out, or
        // the next test would draw them too. Movers a test has already removed do no harm here.
        for (const Ptr<TestActor>& actor : Actors) {
            Traffic.RemoveTrafficActor(actor);
        }
        Traffic.SelectedActor = nullptr;
        AssetsTest::TearDown();
    }

    Ptr<TestActor> Add(Ptr<TestActor> actor)
    {
        Actors.push_back(actor);
        Traffic.AddTrafficActor(actor);
        return actor;
    }

    /// Long enough for one rebuild in the city.
    void Rebuild() { RunFor(0.1); }

    CityTrafficMgr& Traffic = CityTrafficMgr::I();
    Ref<engine::Node> Root;
    Ref<CityTrafficDrawer> Drawer;
    std::vector<Ptr<TestActor>> Actors;
};

TEST_F(CityTraffic, TheMarksCoverThePathAheadAndTheEndPointShowsUntilTheLastPoint)
{
    const Ptr<TestActor> walker = Add(TestActor::Walking(10, 4));
    // Adding the same mover again must not list it twice, or its marks would be drawn double.
    Traffic.AddTrafficActor(walker);
    EXPECT_EQ(Traffic.TrafficActors().size(), 1U);
    Rebuild();
    // The marks run from the current index to the end: 10 points less index 4 gives 6, the first
    // of them lying at x = 4, slightly above the ground.
    EXPECT_EQ(Drawer->CurPathCount, 6);
    EXPECT_EQ(Drawer->SelectedPathCount, 0);
    EXPECT_EQ(Drawer->CurPathMatrices()[0].Position(), Vector3(4, 0.0015f, 1));
    ASSERT_EQ(Drawer->EndPointCount(), 1);
    EXPECT_EQ(Drawer->EndPoint(0)->Position(), Vector3(9, 0, 1));
    EXPECT_EQ(Drawer->EndPoint(0)->LocalScale(), Vector3::One);

    // At the last point the end point is hidden by its scale, and stays for reuse.
    walker->Index = 9;
    Rebuild();
    // Index 9 is the last of 10 points, so one mark is left while the end point is already gone.
    EXPECT_EQ(Drawer->CurPathCount, 1);
    EXPECT_EQ(Drawer->EndPointCount(), 0);
    EXPECT_FALSE(Drawer->SelectSymbol->ActiveSelf());
}

TEST_F(CityTraffic, OnlyTheCurrentScenesMoversDrawButEveryEndPointIsPlaced)
{
    Add(TestActor::Walking(3, 0, TrafficScene::Explore));
    const Ptr<TestActor> hidden = Add(TestActor::Walking(3, 0));
    hidden->Shown = false;
    const Ptr<TestActor> pathless = Add(TestActor::Walking(0, 0));
    pathless->HasPath = false;
    Rebuild();
    EXPECT_EQ(Drawer->CurPathCount, 0);
    // The mover of the other scene and the hidden one both have an end point placed, although
    // neither draws marks. The one without a path has none.
    EXPECT_EQ(Drawer->EndPointCount(), 2);

    // Now the Explore mover's 3 points are drawn; with the scene set to None no mover matches.
    Drawer->CurrentTrafficScene = TrafficScene::Explore;
    Rebuild();
    EXPECT_EQ(Drawer->CurPathCount, 3);
    Drawer->CurrentTrafficScene = TrafficScene::None;
    Rebuild();
    EXPECT_EQ(Drawer->CurPathCount, 0);
}

TEST_F(CityTraffic, TheSelectedMoverHasItsOwnListAndSymbolAndTheListsAreBounded)
{
    const Ptr<TestActor> selected = Add(TestActor::Walking(4, 1));
    selected->Pos = Vector3(2, 0, 3);
    Add(TestActor::Walking(400, 0));
    Add(TestActor::Walking(200, 0));
    Traffic.SelectedActor = selected;
    Rebuild();
    // From index 1 of 4 points 3 marks remain, kept apart from the common list.
    EXPECT_EQ(Drawer->SelectedPathCount, 3);
    // The other two movers would need 400 + 200 = 600 marks; the list stops at 500.
    EXPECT_EQ(Drawer->CurPathCount, 500);
    EXPECT_TRUE(Drawer->SelectSymbol->ActiveSelf());
    // The symbol follows the mover's own position, not its path, and is raised like the marks.
    EXPECT_EQ(Drawer->SelectSymbol->Position(), Vector3(2, 0.0015f, 3));

    // Removing twice, or what is not listed, changes nothing else.
    Traffic.RemoveTrafficActor(selected);
    Traffic.RemoveTrafficActor(selected);
    EXPECT_EQ(Traffic.TrafficActors().size(), 2U);
    Rebuild();
    // SelectedActor is not reset by the test, yet a mover that is no longer listed gets neither
    // marks nor symbol.
    EXPECT_EQ(Drawer->SelectedPathCount, 0);
    EXPECT_FALSE(Drawer->SelectSymbol->ActiveSelf());
}

TEST_F(CityTraffic, ASelectedMoverThatHasArrivedShowsNoSymbol)
{
    // Index 4 lies one past the last of 4 points, which means the mover has arrived: 4 - 4 leaves
    // no marks, and without marks there is no symbol. Index 3 leaves one mark and brings the
    // symbol back.
    const Ptr<TestActor> selected = Add(TestActor::Walking(4, 4));
    Traffic.SelectedActor = selected;
    Rebuild();
    EXPECT_EQ(Drawer->SelectedPathCount, 0);
    EXPECT_FALSE(Drawer->SelectSymbol->ActiveSelf());

    selected->Index = 3;
    Rebuild();
    EXPECT_EQ(Drawer->SelectedPathCount, 1);
    EXPECT_TRUE(Drawer->SelectSymbol->ActiveSelf());
}

TEST_F(CityTraffic, TheStormGameRebuildsMoreOften)
{
    const Ptr<TestActor> walker = Add(TestActor::Walking(10, 0));
    Rebuild();
    Step(0.051f);
    walker->Index = 5;
    // Too short for the city's next rebuild, so the count stays at 10 although the mover has
    // reached index 5.
    Step(0.03f);
    EXPECT_EQ(Drawer->CurPathCount, 10);
    Drawer->CurrentTrafficScene = TrafficScene::StormGame;
    walker->Scene = TrafficScene::StormGame;
    // Once the drawer is in the storm scene, a step of the same length does bring a rebuild, and
    // 10 - 5 = 5 marks are left. The mover changes scene as well, since it would otherwise not be
    // drawn.
    Step(0.03f);
    EXPECT_EQ(Drawer->CurPathCount, 5);
}

TEST_F(CityTraffic, EachInitMakesTheDisplayAfreshFromItsAsset)
{
    // The component types have to be known before the asset is instantiated, or the drawer could
    // not be found on the root.
    RegisterTypes();
    Bake("", {"traffic", "engine"});
    Traffic.Init();
    const Ref<engine::Node> first = Traffic.Root();
    ASSERT_TRUE(first);
    const Ref<CityTrafficDrawer> drawer = first->GetComponent<CityTrafficDrawer>();
    ASSERT_TRUE(drawer);
    EXPECT_TRUE(drawer->Mesh);
    EXPECT_TRUE(drawer->EndPointEffect);
    Traffic.SetTrafficScene(TrafficScene::StormGame);
    EXPECT_EQ(drawer->CurrentTrafficScene, TrafficScene::StormGame);

    // A restart initialises again: the earlier display goes, so that the movers are drawn once.
    Traffic.Init();
    // Gives the old display a frame to be destroyed; after that the reference held here reads as
    // empty.
    StepFrames(1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(Traffic.Root());
    EXPECT_NE(Traffic.Root(), first);
    // The new drawer starts in the City scene; the StormGame set on the earlier one is not carried
    // over.
    EXPECT_EQ(Traffic.Root()->GetComponent<CityTrafficDrawer>()->CurrentTrafficScene, TrafficScene::City);
}

} // namespace
} // namespace Q7::ScriptGame::City
