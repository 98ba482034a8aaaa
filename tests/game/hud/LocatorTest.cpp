#include "config/tables/city.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/module/ModuleMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "game/RegisterTypes.h"
#include "game/hud/locator/CityLocatorTrigger.h"
#include "game/hud/locator/ExploreLocatorTrigger.h"
#include "game/hud/locator/LocatorTriggerMgr.h"
#include "game/hud/locator/UILocator.h"
#include "script/RegisterTypes.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraMgr.h"
#include "support/ui/WindowTest.h"
#include "tablebaker/TableStep.h"

#include <set>

namespace Q7::ScriptGame {
namespace {

/// The city's camera over the hall, with the edge arrows' layer and the sample cursor rows.
class Locators : public test::WindowTest
{
protected:
    void SetUp() override
    {
        ScriptCore::RegisterTypes();
        RegisterTypes();
        StartUi("", {"hud", "kit", "config", "script"},
                [](baker::Baker& baker) { baker.AddStep(std::make_unique<baker::TableStep>()); });
        ModuleMgr::I().Register(CameraMgr::I());
        ModuleMgr::I().Register(FrameUpdateRegistry::I());
        CameraMgr::I().SetSceneCamera(SingletonConfig<CameraConfig>::I()->Scene);
        CameraMgr::I().SwitchStart(CameraModeType::Frozen);
        LookAt(Vector3(60, 0, 60));
        LocatorTriggerMgr::I().Init();
        LocatorTriggerMgr::I().SetActive(true);
        CityLocatorTrigger::Sources = {
            .GatherGroups = [this] { return m_Groups; },
            .IsGatherGroupFull = [this](std::int64_t id) { return m_Full.contains(id); },
            .IsFreeInteraction = [](std::int64_t) { return true; },
        };
    }

    void TearDown() override
    {
        CityLocatorTrigger::Sources = {};
        ExploreLocatorTrigger::Units = {};
        LocatorTriggerMgr::I().SetActive(false);
        LocatorTriggerMgr::I().DeInit();
        ModuleMgr::I().UnRegister(FrameUpdateRegistry::I());
        ModuleMgr::I().UnRegister(CameraMgr::I());
        WindowTest::TearDown();
    }

    using Candidates = CityLocatorSources::Candidates;

    static int CityPoint() { return XCfg::CursorUnitType::I().CityPoint(); }
    static int ExplorePoint() { return XCfg::CursorUnitType::I().ExplorePoint(); }

    /// Looks down at a point from 40 units up, from the south.
    void LookAt(Vector3 point)
    {
        const float pitch = 50;
        CameraMgr::I().DoModifyCamera(
            {point + Vector3(0, 40, -40 / std::tan(pitch * 3.14159265f / 180)), {pitch, 0, 0}, 35});
        Step();
    }

    Ref<Node> Place(const std::string& name, Vector3 position)
    {
        const Ref<Node> node = Node::Create(name);
        node->SetPosition(position);
        m_Nodes.push_back(node);
        return node;
    }

    static Ref<Node> ArrowTarget(int type)
    {
        LocatorDesc desc;
        return LocatorTriggerMgr::I().GetLocatorDesc(type, desc) && desc.Locator ? desc.Locator->Target() : nullptr;
    }

    Candidates m_Groups;
    std::set<std::int64_t> m_Full;
    std::vector<Ref<Node>> m_Nodes;
};

TEST_F(Locators, TheBestPriorityAndThenTheNearestToTheHallGetsTheArrow)
{
    const Ref<Node> far = Place("Far", Vector3(60, 0, 400));
    const Ref<Node> near = Place("Near", Vector3(60, 0, 260));
    const Ref<Node> inView = Place("InView", Vector3(60, 0, 62));
    m_Groups = {{1, far}, {2, near}, {3, inView}};
    LocatorTriggerMgr::I().Refresh();
    EXPECT_EQ(ArrowTarget(CityPoint()), near);

    // A group that fills up gives the arrow away.
    m_Full.insert(2);
    auto* city = static_cast<CityLocatorTrigger*>(LocatorTriggerMgr::I().GetTrigger(CityPoint()));
    city->OnGatherGroupWorkerChange(2);
    EXPECT_TRUE(city->Dirty());
    LocatorTriggerMgr::I().Refresh();
    EXPECT_EQ(ArrowTarget(CityPoint()), far);
}

/// Offers whatever it is given.
class AnyCandidate final : public ILocatorTrigger
{
public:
    void Init() override {}
    void DeInit() override {}
    bool Dirty() const override { return false; }
    void SetDirty(bool /*dirty*/) override {}
    void Refresh(int /*type*/) override {}
    CheckFunc GetCheckFunc(int /*type*/, int /*unitType*/) override
    {
        return [](std::int64_t) { return true; };
    }
    bool NeedRefresh() override { return true; }
};

TEST_F(Locators, ALowerPriorityValueTakesTheArrowAndAHigherOneNeverDoes)
{
    constexpr int treasureRow = 3;
    constexpr int gatherRow = 5;
    const Ptr<AnyCandidate> candidates = New<AnyCandidate>();
    LocatorTriggerMgr& manager = LocatorTriggerMgr::I();
    const Ref<Node> group = Place("Group", Vector3(60, 0, 300));
    const Ref<Node> treasure = Place("Treasure", Vector3(60, 0, 500));
    EXPECT_TRUE(manager.Trigger(*candidates, 1, group, gatherRow, CityLocatorTrigger::CityHallPos));
    EXPECT_TRUE(manager.Trigger(*candidates, 2, treasure, treasureRow, CityLocatorTrigger::CityHallPos));
    EXPECT_EQ(ArrowTarget(CityPoint()), treasure) << "though farther";
    EXPECT_FALSE(manager.Trigger(*candidates, 1, group, gatherRow, CityLocatorTrigger::CityHallPos));
    EXPECT_FALSE(manager.Trigger(*candidates, 3, Place("Seen", Vector3(60, 0, 61)), treasureRow,
                                 CityLocatorTrigger::CityHallPos))
        << "in view";
    EXPECT_EQ(ArrowTarget(CityPoint()), treasure);

    LocatorTriggerMgr::I().SetActive(false);
    EXPECT_FALSE(manager.Trigger(*candidates, 4, Place("Far", Vector3(60, 0, 90)), treasureRow, Vector3(60, 0, 90)));
}

TEST_F(Locators, OnTheSeaTheNearestUnitOffTheScreenGetsTheArrow)
{
    std::vector<ExploreLocatorUnit> units{{1, Vector3(600, 0, 600), true},
                                          {2, Vector3(260, 0, 330), true},
                                          {3, Vector3(230, 0, 230), false},
                                          {4, Vector3(900, 0, 900), true}};
    ExploreLocatorTrigger::Units = [&units] { return std::optional(units); };
    ILocatorTrigger* sea = LocatorTriggerMgr::I().GetTrigger(ExplorePoint());
    sea->Refresh(ExplorePoint());
    const Ref<Node> proxy = static_cast<ExploreLocatorTrigger*>(sea)->Proxy();
    ASSERT_EQ(ArrowTarget(ExplorePoint()), proxy);
    EXPECT_EQ(proxy->Position(), Vector3(260, 0, 330));

    // Seen from above the point itself, the next nearest takes it.
    LookAt(Vector3(260, 0, 330));
    sea->Refresh(ExplorePoint());
    EXPECT_EQ(proxy->Position(), Vector3(600, 0, 600));
}

TEST_F(Locators, AnArrowStandsAtTheEdgeTowardsItsTargetAndReturnsWhenTheTargetLeavesAgain)
{
    const Ref<Node> target = Place("North", Vector3(60, 0, 400));
    const Ref<UILocatorComponent> arrow = UILocator::StartLocator(target, 1511000417);
    Step();
    Step();
    ASSERT_TRUE(arrow->GetNode()->ActiveSelf());
    const Vector3 north = arrow->GetNode()->LocalPosition();
    EXPECT_GT(north.y, 300) << "at the top edge";
    EXPECT_NEAR(north.x, 0, 40);
    Screenshot("locator");

    // A turn of a tenth of a degree leaves it where it is.
    target->SetPosition(Vector3(60.4f, 0, 400));
    Step();
    EXPECT_EQ(arrow->GetNode()->LocalPosition(), north);

    // In view it hides; back out the same way, it shows again at once.
    target->SetPosition(Vector3(60, 0, 62));
    Step();
    EXPECT_FALSE(arrow->GetNode()->ActiveSelf());
    EXPECT_TRUE(arrow->Running());
    target->SetPosition(Vector3(60, 0, 400));
    Step();
    EXPECT_TRUE(arrow->GetNode()->ActiveSelf());
    EXPECT_EQ(arrow->GetNode()->LocalPosition(), north);

    // To the east it moves to the right edge; a target that is gone ends it.
    target->SetPosition(Vector3(400, 0, 60));
    Step();
    EXPECT_GT(arrow->GetNode()->LocalPosition().x, 250);
    engine::Destroy(target);
    Step();
    Step();
    EXPECT_FALSE(arrow->Running());
    EXPECT_FALSE(arrow->GetNode()->ActiveSelf());
}

TEST_F(Locators, APartOfTheTargetThatIsSwitchedOffKeepsNoArrowHidden)
{
    // A target to the north, with a part of it in view: switched off before the arrow starts, or while it runs.
    for (const bool offBeforeTheStart : {true, false}) {
        const Ref<Node> target = Place("North", Vector3(60, 0, 400));
        const Ref<Node> part = Node::Create("Part", target.Get());
        part->SetPosition(Vector3(60, 0, 62));
        part->AddComponent<engine::MeshRenderer>();
        part->SetActive(!offBeforeTheStart);
        const Ref<UILocatorComponent> arrow = UILocator::StartLocator(target, 1511000417);
        Step();
        EXPECT_EQ(arrow->GetNode()->ActiveSelf(), offBeforeTheStart) << "the part that shows is in view";
        part->SetActive(false);
        Step();
        EXPECT_TRUE(arrow->GetNode()->ActiveSelf()) << (offBeforeTheStart ? "off before the start" : "off meanwhile");
        UILocator::EndLocator(arrow);
    }
}

TEST_F(Locators, AnArrowShowsOnlyOnceItStandsWhereItPoints)
{
    const Ref<Node> north = Place("North", Vector3(60, 0, 400));
    const Ref<Node> east = Place("East", Vector3(400, 0, 60));
    // A new arrow shows at the top edge, towards its target, or not yet: never first in the middle of the screen.
    const Ref<UILocatorComponent> first = UILocator::StartLocator(north, 1511000417);
    EXPECT_TRUE(!first->GetNode()->ActiveSelf() || first->GetNode()->LocalPosition().y > 300);
    Step();
    Step();
    ASSERT_TRUE(first->GetNode()->ActiveSelf());
    EXPECT_GT(first->GetNode()->LocalPosition().y, 300);

    // Ended and started again for a target to the east, it shows at the right edge at once, not first at the top.
    UILocator::EndLocator(first);
    const Ref<UILocatorComponent> again = UILocator::StartLocator(east, 1511000417);
    ASSERT_EQ(again, first) << "the idle arrow is taken again";
    EXPECT_TRUE(again->GetNode()->ActiveSelf());
    EXPECT_GT(again->GetNode()->LocalPosition().x, 250);
    EXPECT_LT(again->GetNode()->LocalPosition().y, 300);

    // A second arrow, while the first runs, comes placed as well.
    const Ref<UILocatorComponent> second = UILocator::StartLocator(north, 1511000417);
    ASSERT_NE(second, again);
    EXPECT_TRUE(second->GetNode()->ActiveSelf());
    EXPECT_GT(second->GetNode()->LocalPosition().y, 300);
}

TEST_F(Locators, AnArrowGoesOnceItsSceneNoLongerShowsOrTheCameraHasNoScene)
{
    LocatorTriggerMgr& manager = LocatorTriggerMgr::I();
    m_Groups = {{1, Place("Group", Vector3(60, 0, 300))}};
    manager.Refresh();
    ASSERT_TRUE(ArrowTarget(CityPoint()));
    // The sea's arrow, with no sea open: it goes at the next frame's look, and the city's stays.
    ExploreLocatorTrigger::Units = [] {
        return std::optional(std::vector<ExploreLocatorUnit>{{1, Vector3(600, 0, 600), true}});
    };
    manager.GetTrigger(ExplorePoint())->Refresh(ExplorePoint());
    const Ref<Node> proxy = static_cast<ExploreLocatorTrigger*>(manager.GetTrigger(ExplorePoint()))->Proxy();
    ASSERT_EQ(ArrowTarget(ExplorePoint()), proxy);
    manager.LateUpdate(0);
    EXPECT_FALSE(ArrowTarget(ExplorePoint()));
    ASSERT_TRUE(ArrowTarget(CityPoint()));
    LocatorDesc city;
    ASSERT_TRUE(manager.GetLocatorDesc(CityPoint(), city));

    // A scene without the camera's settings, as the fishing game's: the city's arrow goes too, and takes no taps.
    CameraMgr::I().SetSceneCamera(nullptr);
    manager.LateUpdate(0);
    EXPECT_FALSE(ArrowTarget(CityPoint()));
    EXPECT_FALSE(city.Locator->Running());
    EXPECT_FALSE(city.Locator->GetNode()->ActiveSelf());
}

} // namespace
} // namespace Q7::ScriptGame
