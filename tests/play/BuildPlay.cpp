#include "actors/actor/QELActor.h"
#include "base/text/Format.h"
#include "config/tables/buildings.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "core/quality/GameQuality.h"
#include "engine/host/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerHit.h"
#include "game/city/building/BuildingBubbleComponent.h"
#include "game/city/building/BuildingEvents.h"
#include "game/city/building/BuildingModelComponent.h"
#include "game/city/building/BuildingPlacingComponent.h"
#include "game/city/building/LBuilding.h"
#include "game/city/building/RBuilding.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/menu/BuildingCloverComponent.h"
#include "game/city/scene/CityMgr.h"
#include "game/city/worker/LCityWorker.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/UnifyWidgetRoot.h"
#include "game/management/building/UICreateBuilding.h"
#include "game/management/building/UICreateBuildingContainer.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/WorkerModule.h"
#include "game/workers/bubble/WorkerBubbleMgr.h"
#include "game/workers/bubble/WorkerWorkBubbleSystem.h"
#include "game/workers/queue/PlayerQueueMgr.h"
#include "game/workers/queue/WorkerQueueJobMgr.h"
#include "protocol/messages/city.h"
#include "sandbox/city/City.h"
#include "sandbox/city/rules/Day.h"
#include "sandbox/game/GameFaults.h"
#include "sandbox/game/Session.h"
#include "support/base/ExpectedErrors.h"
#include "support/engine/Finger.h"
#include "support/play/CityPlayTest.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace test {
namespace {

using Q7::ScriptGame::UICreateBuilding;
using Q7::ScriptGame::UICreateBuildingContainer;
using Q7::ScriptGame::UnifyWidgetMgr;
using Q7::ScriptGame::City::BlockDirection;
using Q7::ScriptGame::City::BuildingBubbleComponent;
using Q7::ScriptGame::City::BuildingCloverComponent;
using Q7::ScriptGame::City::BuildingModelComponent;
using Q7::ScriptGame::City::BuildingPlaceState;
using Q7::ScriptGame::City::BuildingPlacingComponent;
using Q7::ScriptGame::City::CityEntityMgr;
using Q7::ScriptGame::City::CityEntityState;
using Q7::ScriptGame::City::CityMgr;
using Q7::ScriptGame::City::CityPlayState;
using Q7::ScriptGame::City::RBuilding;
using Q7::ScriptGame::City::RCityEntity;
using Q7::ScriptGame::Worker::WorkerBubbleMgr;
using XCfg::BuildingBtnType;
using XCfg::BuildingIDType;

class BuildPlay : public CityPlayTest
{
protected:
    static base::Ptr<RCityEntity> Hall() { return CityEntityMgr::I().OneRCityBuilding(BuildingIDType::CityHall); }

    static CityEntityState StateOf(const base::Ptr<RBuilding>& building)
    {
        return building && building->L ? building->L->State : CityEntityState::None;
    }

    /// Plays until the city stands, and counts the effects of finished buildings from then on.
    void ReachTheCity()
    {
        PlayUntil([] { return IsInCity(); }, 120);
        PlayUntil([] { return Hall() && Hall()->SceneObject(); }, 30);
        PlayFor(2);
        QEL::EventMgr::I().RegisterEvent(
            "BuildPlay", [this](const Q7::ScriptGame::City::Event::TEventBuildOrUpgradeFinishEffect& /*event*/) {
                ++FinishEffects;
            });
    }

    /// Boots and plays until the hall stands in the city.
    void EnterTheHallsCity()
    {
        Boot();
        PlayUntil([] { return IsInCity(); }, 120);
        PlayUntil([] { return Hall() && Hall()->SceneObject(); }, 30);
        PlayFor(1);
    }

    /// A point of the building that no button of the HUD and no bubble covers.
    std::optional<base::Vector2> RoofOf(const base::Ptr<RBuilding>& one)
    {
        for (const float height : {2.0f, 1.0f, 0.0f}) {
            for (const float side : {0.0f, -1.0f, 1.0f, -1.5f, 1.5f}) {
                const base::Vector2 point = ScreenOf(one->Actor->position() + base::Vector3(side, height, 0));
                if (one->SceneObject() && !Player.HitAt(point)) {
                    return point;
                }
            }
        }
        return std::nullopt;
    }

    /// A cabin that a finger can reach; none when each is covered.
    base::Ptr<RBuilding> TappableCabin()
    {
        for (const base::Ptr<RBuilding>& cabin : Built(BuildingIDType::Dwelling)) {
            if (RoofOf(cabin)) {
                return cabin;
            }
        }
        return nullptr;
    }

    /// Drags the building by a distance in the world, as a finger would.
    void DragBy(const base::Ptr<RCityEntity>& building, base::Vector3 offset)
    {
        const base::Vector3 start = building->Actor->position() + base::Vector3(0, 1, 0);
        Player.Thumb.Press(ScreenOf(start));
        PlayFrame();
        constexpr int kSteps = 12;
        for (int step = 1; step <= kSteps; ++step) {
            Player.Thumb.MoveTo(ScreenOf(start + offset * (static_cast<float>(step) / kSteps)));
            PlayFrame();
        }
        Player.Thumb.Release();
        PlayFor(0.5);
    }

    /// The worker that the hut sends out for the build queue, or 0.
    static std::int64_t Builder()
    {
        const auto& queues = Q7::ScriptGame::Queue::PlayerQueueMgr::I().Queues();
        return queues.empty() ? 0 : Q7::ScriptGame::Worker::WorkerQueueJobMgr::I().WorkerOfQueue(queues.begin()->first);
    }

    /// The icon of the job that the worker sets out for, shown over its head; 0 when it shows none.
    static std::int64_t JobIconShownOver(std::int64_t worker)
    {
        const auto& icons = Q7::ScriptGame::Worker::WorkerModule::I().WorkBubbleSystem();
        const std::int64_t icon = icons ? icons->BubbleOf(worker) : 0;
        return icon != 0 && WorkerBubbleMgr::I().GetWorkerCurBubbleId(worker) == icon ? icon : 0;
    }

    /// Every worker shows the head of its bubbles over its own head and parks the others; each bubble is open.
    static void ExpectEachWorkerShowsOneBubble()
    {
        WorkerBubbleMgr& bubbles = WorkerBubbleMgr::I();
        for (const auto& worker : CityEntityMgr::I().AllLCityWorker()) {
            const std::vector<std::int64_t>* list = bubbles.GetWorkerBubbles(worker->ID());
            const std::int64_t shown = bubbles.GetWorkerCurBubbleId(worker->ID());
            if (!list || list->empty()) {
                EXPECT_EQ(shown, 0) << worker->ID();
                continue;
            }
            EXPECT_EQ(shown, list->front()) << worker->ID();
            const auto* body = Q7::ScriptGame::Worker::WorkerMgr::I().GetWorkerActionModel(worker->ID());
            for (const std::int64_t id : *list) {
                const base::Ref<engine::Node> node = UnifyWidgetMgr::I().GetBubbleGameObject(id);
                ASSERT_TRUE(node) << worker->ID() << " lost bubble " << id;
                if (id == shown) {
                    EXPECT_TRUE(node->ActiveSelf()) << worker->ID();
                    ASSERT_NE(body, nullptr);
                    EXPECT_LT((node->Position() - body->Pos).Magnitude(), WorkerBubbleMgr::m_GroundOffsetY + 0.5f);
                } else {
                    EXPECT_EQ(node->Position(), WorkerBubbleMgr::m_HidePos) << worker->ID();
                }
            }
        }
    }

    /// Places a cabin where the menu puts it, turned once, and waits until it stands finished.
    base::Ptr<RBuilding> BuildACabin(const std::string& shots)
    {
        const std::size_t before = Built(BuildingIDType::Dwelling).size();
        const int effects = FinishEffects;
        const base::Ptr<RBuilding> ghost = StartPlacing(BuildingIDType::Dwelling);
        EXPECT_EQ(CityMgr::I().PlayState(), CityPlayState::Placing);
        EXPECT_TRUE(CityMgr::I().EditGrid() && CityMgr::I().EditGrid()->ActorNode()->ActiveInHierarchy());
        Tap(RingButton(ghost, BuildingBtnType::BtnRotate));
        const auto turned = static_cast<BlockDirection>(ghost->UnitInfo()->dir);
        EXPECT_EQ(turned, ghost->L->PlaceInfo.Direction);
        if (!shots.empty()) {
            Screenshot(shots + "-ghost");
        }
        EXPECT_TRUE(CanConfirm(ghost));
        Tap(RingButton(ghost, BuildingBtnType::BtnConfirm));
        PlayUntil([&] { return Built(BuildingIDType::Dwelling).size() == before + 1; }, 10);
        const base::Ptr<RBuilding> site = Built(BuildingIDType::Dwelling).back();
        PlayUntil([&] { return StateOf(site) == CityEntityState::Build; }, 60);
        PlayFor(1);
        EXPECT_FALSE(site->GetComponent<BuildingModelComponent>()->BuildModelPath().empty());
        // The timer over the site.
        EXPECT_TRUE(UnifyWidgetMgr::I().IsOpened(site->GetComponent<BuildingBubbleComponent>()->BubbleId()));
        if (!shots.empty()) {
            Screenshot(shots + "-site");
        }
        PlayUntil([&] { return StateOf(site) == CityEntityState::Normal; }, 60);
        PlayFor(1);
        EXPECT_EQ(FinishEffects, effects + 1);
        EXPECT_EQ(static_cast<BlockDirection>(site->UnitInfo()->dir), turned);
        EXPECT_EQ(site->L->PlaceInfo.Direction, turned);
        return site;
    }

    void Tap(const base::Ref<engine::Node>& node)
    {
        Player.Tap(node);
        PlayFor(0.5);
    }

    void DropConnections()
    {
        Server.ForEachSession([](sandbox::Session& session) { session.Close(); });
    }

    int FlowsEnded(const char* flow, const char* code) const
    {
        return Log.Count(base::Concat("FlowController: ", flow, ", code: ", code));
    }

    int FinishEffects = 0;
};

TEST_F(BuildPlay, TheMenuStartsAGhostThatFollowsTheFingerAndIsBuiltAsTurned)
{
    Boot();
    ReachTheCity();
    Player.Tap("UIHud", "BuildBtn");
    Player.WaitFor("UICreateBuilding");
    PlayFor(0.5);
    Screenshot("build-menu");
    Player.Tap("UICreateBuilding", "titleBg/CloseBtn");
    PlayFor(0.5);

    const base::Ptr<RBuilding> ghost = StartPlacing(BuildingIDType::Dwelling);
    const base::Ref<BuildingPlacingComponent> placing = ghost->GetComponent<BuildingPlacingComponent>();
    EXPECT_EQ(placing->PlaceState(), BuildingPlaceState::Enable);
    EXPECT_TRUE(CanConfirm(ghost));
    EXPECT_FALSE(Player.IsShown("UICreateBuilding"));
    Screenshot("build-ghost");

    // Half onto the hall: red, and the confirm button greys; back to open water: both return.
    const base::Vector3 home = ghost->Actor->position();
    DragBy(ghost, (Hall()->Actor->position() - home) * 0.5f);
    EXPECT_EQ(placing->PlaceState(), BuildingPlaceState::Disable);
    EXPECT_FALSE(CanConfirm(ghost));
    Screenshot("build-ghost-blocked");
    DragBy(ghost, home - ghost->Actor->position());
    EXPECT_LT((ghost->Actor->position() - home).Magnitude(), 0.01f);
    EXPECT_EQ(placing->PlaceState(), BuildingPlaceState::Enable);
    EXPECT_TRUE(CanConfirm(ghost));
    // A placing building is never given a second ring.
    EXPECT_TRUE(UnifyWidgetMgr::I().IsOpened(ghost->GetComponent<BuildingCloverComponent>()->GetCloverWidgetId()));

    Tap(RingButton(ghost, BuildingBtnType::BtnCancel));
    PlayUntil([] { return !Ghost(); }, 5);
    EXPECT_EQ(CityMgr::I().PlayState(), CityPlayState::Normal);

    const base::Ptr<RBuilding> cabin = BuildACabin("build");
    Screenshot("build-finished");
    EXPECT_EQ(CityMgr::I().PlayState(), CityPlayState::Normal);
    static_cast<void>(cabin);
}

// The server's rule for the upgrade fails before it answers: the player is told that the server could not serve it,
// where nothing at all happened, and the cabin and the city go on as they were.
TEST_F(BuildPlay, AnUpgradeThatTheServerFailsToServeIsToldToThePlayer)
{
    Boot();
    ReachTheCity();
    const base::Ptr<RBuilding> cabin = TappableCabin();
    ASSERT_TRUE(cabin);
    const int level = cabin->Building()->Level();
    Server.On<cspb::UpgradeBuildingReq>([](sandbox::Session&, const cspb::UpgradeBuildingReq&) {
        throw std::runtime_error("the upgrade's rule broke");
    });
    test::ExpectError("the upgrade's rule broke");
    test::ExpectError("The server failed to serve cspb.UpgradeBuildingReq");
    Player.Thumb.Tap(*RoofOf(cabin));
    PlayFor(1);
    Tap(RingButton(cabin, BuildingBtnType::BtnUpgrade));
    Player.WaitFor("UIBuildingUpgrade");
    PlayFor(1);
    Player.Tap("UIBuildingUpgrade", "Bottom/Upgrade");
    PlayUntil(
        [&] {
            return Player.IsShown("UIFloatTips") &&
                   Player.Text("UIFloatTips", "Txt").find("The server failed to serve cspb.UpgradeBuildingReq") !=
                       std::string::npos;
        },
        10);
    Screenshot("upgrade-refused");
    PlayFor(2);
    EXPECT_EQ(StateOf(cabin), CityEntityState::Normal);
    EXPECT_EQ(cabin->Building()->Level(), level);
    EXPECT_TRUE(IsInCity());
}

TEST_F(BuildPlay, AnUpgradeShowsTheFenceThenTheNewModelAndATapOnTheSeaClosesTheRing)
{
    Boot();
    ReachTheCity();
    const auto roofOf = [&](const base::Ptr<RBuilding>& one) { return RoofOf(one); };
    const base::Ptr<RBuilding> cabin = TappableCabin();
    ASSERT_TRUE(cabin);
    const int effects = FinishEffects;
    Player.Thumb.Tap(*roofOf(cabin));
    PlayFor(1);
    Tap(RingButton(cabin, BuildingBtnType::BtnUpgrade));
    Player.WaitFor("UIBuildingUpgrade");
    PlayFor(1.5);
    Screenshot("upgrade-window");
    // The window covers the lower part of the screen; the camera brings the cabin into the middle of the part above.
    EXPECT_GT(ScreenOf(cabin->Actor->position()).y, 0.6F * static_cast<float>(engine::Screen::Height()));
    Player.Tap("UIBuildingUpgrade", "Bottom/Upgrade");
    PlayUntil([&] { return StateOf(cabin) == CityEntityState::Upgrading; }, 60);
    PlayFor(1);
    EXPECT_TRUE(cabin->GetComponent<BuildingModelComponent>()->FenceModel());
    Screenshot("upgrade-fence");

    PlayUntil([&] { return StateOf(cabin) == CityEntityState::Normal && cabin->Building()->Level() == 2; }, 60);
    PlayFor(1);
    EXPECT_FALSE(cabin->GetComponent<BuildingModelComponent>()->FenceModel());
    EXPECT_EQ(cabin->DisplayKey(),
              XCfg::BuildingLevel::I().GroupByBuildingIDLevel(BuildingIDType::Dwelling, 2)->DisplayKey);
    EXPECT_EQ(FinishEffects, effects + 1);
    Screenshot("upgrade-finished");

    // The ring that opened at the screen's edge brought the cabin to the middle.
    ASSERT_TRUE(roofOf(cabin));
    Player.Thumb.Tap(*roofOf(cabin));
    PlayFor(1);
    const base::Ref<BuildingCloverComponent> ring = cabin->GetComponent<BuildingCloverComponent>();
    EXPECT_TRUE(UnifyWidgetMgr::I().IsOpened(ring->GetCloverWidgetId()));
    Player.Thumb.Tap(ScreenOf(Hall()->Actor->position() + base::Vector3(-30, 0, 0)));
    PlayFor(1);
    EXPECT_FALSE(UnifyWidgetMgr::I().IsOpened(ring->GetCloverWidgetId()));
}

TEST_F(BuildPlay, ACabinBuiltWhereTheDriftwoodWasKeepsItsPlaceWhenTheDriftwoodComesBackInTheMorning)
{
    // The driftwood has been gathered; a cabin stands on the raft's edge above where it floated.
    constexpr int kDriftwood = 13121001;
    OnCityFounded = [](sandbox::City& city) {
        std::erase_if(city.Groups, [](const sandbox::GatherGroup& group) { return group.Kind == kDriftwood; });
        city.Buildings.push_back({.Id = city.NewId(), .Kind = BuildingIDType::Dwelling, .Place = {48, 48}});
    };
    Boot();
    ReachTheCity();
    const auto areaOf = [](const base::Ptr<RCityEntity>& entity) { return entity->L->PlaceInfo.AreaRect(); };

    // The player puts a second cabin on the open water where the driftwood lay.
    const std::size_t cabins = Built(BuildingIDType::Dwelling).size();
    const base::Ptr<RBuilding> ghost = StartPlacing(BuildingIDType::Dwelling);
    DragBy(ghost, base::Vector3(51, 0, 45) - ghost->Actor->position());
    const base::RectInt driftwood(49, 43, 2, 2);
    ASSERT_TRUE(areaOf(ghost).Overlaps(driftwood)) << ghost->L->PlaceInfo.ToString();
    ASSERT_TRUE(CanConfirm(ghost));
    Tap(RingButton(ghost, BuildingBtnType::BtnConfirm));
    PlayUntil([&] { return Built(BuildingIDType::Dwelling).size() == cabins + 1; }, 10);

    // The next morning the sea brings driftwood again, but none of it under a building.
    OnCity([](sandbox::City& city) { sandbox::day::SkipTo(city, city.Set<XCfg::ScheduleState>().Sleeping()); });
    PlayFor(1);
    OnCity([](sandbox::City& city) { sandbox::day::SkipTo(city, city.Set<XCfg::ScheduleState>().Working()); });
    constexpr int kDriftwoodPoint = 13122001;
    PlayUntil([&] { return static_cast<bool>(CityEntityMgr::I().OneRCityGather(kDriftwoodPoint)); }, 10);
    const auto drifted = [] { return CityEntityMgr::I().AllRCityGather(); };
    PlayFor(1);
    Screenshot("build-over-the-driftwood");
    for (const base::Ptr<RCityEntity>& point : drifted()) {
        for (const base::Ptr<RBuilding>& building : Built(BuildingIDType::Dwelling)) {
            EXPECT_FALSE(areaOf(point).Overlaps(areaOf(building)))
                << point->L->PlaceInfo.ToString() << " under " << building->L->PlaceInfo.ToString();
        }
    }
}

TEST_F(BuildPlay, AfterAReconnectBuildingStillWorksAndNoBubbleIsDoubled)
{
    Boot();
    ReachTheCity();
    const std::multiset<std::string> shown = ShownWidgets();
    DropConnections();
    PlayUntil([&] { return FlowsEnded("ReConnectFlow", "Success") == 1; }, 60);
    PlayFor(2);
    ExpectNoneDoubled(shown, ShownWidgets());
    BuildACabin("reconnect");
}

TEST_F(BuildPlay, AfterARestartWhilePlacingTheBuilderSetsOutUnderItsOneIconAndBuildingStillWorks)
{
    Boot();
    ReachTheCity();
    // A builder is on its way to a site when the log-out comes, while the next cabin is being placed.
    const base::Ptr<RBuilding> site = ConfirmACabin();
    PlayUntil([] { return Builder() != 0 && JobIconShownOver(Builder()) != 0; }, 30);
    ExpectEachWorkerShowsOneBubble();
    Screenshot("restart-builder-under-way");
    const std::multiset<std::string> shown = ShownWidgets();
    const std::int64_t siteId = site->ID();
    // The log-out must not keep the next log-in in placing either.
    StartPlacing(BuildingIDType::Dwelling);
    // The lost server is the point; what the client logs of it is no fault of this test.
    AllowError("");
    Server.SetFaults({.IsDown = true});
    DropConnections();
    PlayUntil([] { return !BootMessageText().empty(); }, 120);
    Server.SetFaults({});
    const int errors = CountErrors();
    PressBootMessageButton();
    PlayUntil([&] { return FlowsEnded("RestartFlow", "Success") == 1; }, 60);
    ReachTheCity();

    // The hut sends a builder out again, under one icon, and nothing else shows twice.
    PlayUntil([] { return Builder() != 0 && JobIconShownOver(Builder()) != 0; }, 30);
    ExpectEachWorkerShowsOneBubble();
    ExpectNoneDoubled(shown, ShownWidgets());
    const auto again = CityEntityMgr::I().OneRCityEntity<RBuilding>(siteId);
    ASSERT_TRUE(again);
    PlayUntil([&] { return StateOf(again) == CityEntityState::Normal; }, 120);
    PlayFor(1);
    ExpectEachWorkerShowsOneBubble();

    BuildACabin("restart");
    ExpectEachWorkerShowsOneBubble();
    EXPECT_EQ(CountErrors(), errors);
}

/// Whether the whole of the node lies on the screen.
bool IsWhollyOnScreen(const base::Ref<engine::Node>& node)
{
    const base::Rect rect = ScreenRectOf(node);
    return rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= static_cast<float>(QEL::GameQuality::ScreenWidth()) &&
           rect.y + rect.height <= static_cast<float>(QEL::GameQuality::ScreenHeight());
}

/// Whether a tap anywhere on the node, a few pixels inside its edges, reaches it: a button whose middle is free may
/// still stand partly under a panel that takes the tap.
bool IsTappableAllOver(const base::Ref<engine::Node>& node)
{
    if (!IsWhollyOnScreen(node)) {
        return false;
    }
    const base::Rect rect = ScreenRectOf(node);
    const float inset = std::min({6.0f, rect.width / 2, rect.height / 2});
    for (const float x : {rect.x + inset, rect.x + rect.width / 2, rect.x + rect.width - inset}) {
        for (const float y : {rect.y + inset, rect.y + rect.height / 2, rect.y + rect.height - inset}) {
            const std::vector<engine::PointerHit> hits = engine::EventSystem::Current()->RaycastAll({x, y});
            bool reached = false;
            for (base::Ref<engine::Node> hit = hits.empty() ? nullptr : hits.front().Target; hit && !reached;
                 hit = hit->Parent()) {
                reached = hit == node;
            }
            if (!reached) {
                return false;
            }
        }
    }
    return true;
}

TEST_F(BuildPlay, ARingOpenedAtTheScreensEdgesOrUnderTheHudHasEveryButtonWhereATapReachesIt)
{
    EnterTheHallsCity();
    const auto width = static_cast<float>(QEL::GameQuality::ScreenWidth());
    const auto height = static_cast<float>(QEL::GameQuality::ScreenHeight());
    const base::Ptr<RCityEntity> hut = Building(BuildingIDType::BuildingHut);
    const auto hutOnScreen = [&] { return ScreenOf(hut->Actor->position() + base::Vector3(0, 2, 0)); };
    const base::Vector2 middle(width / 2, height / 2);
    // Left and right edges, the HUD's top band and the bottom bar.
    for (const base::Vector2 place : {base::Vector2(40, height / 2), base::Vector2(width - 40, height / 2),
                                      base::Vector2(60, height - 260), base::Vector2(width - 60, 200)}) {
        SCOPED_TRACE(testing::PrintToString(std::pair(place.x, place.y)));
        for (int attempt = 0; attempt < 4 && (hutOnScreen() - place).Magnitude() > 30; ++attempt) {
            Player.Thumb.Swipe(middle, middle + (place - hutOnScreen()), 12);
            PlayFor(1.5);
        }
        Player.Thumb.Tap(hutOnScreen());
        const base::Ref<BuildingCloverComponent> menu = hut->GetComponent<BuildingCloverComponent>();
        PlayUntil([&] { return UnifyWidgetMgr::I().IsOpened(menu->GetCloverWidgetId()); }, 10);
        PlayFor(3);
        Screenshot(base::Concat("ring-at-", static_cast<int>(place.x), "-", static_cast<int>(place.y)));
        const auto operates = menu->CloverOperates();
        ASSERT_TRUE(operates);
        for (const auto& operate : *operates) {
            EXPECT_TRUE(IsTappableAllOver(RingButton(hut, operate.CfgID))) << operate.CfgID;
        }
        // A tap on the open sea closes the ring.
        Player.Thumb.Tap(ScreenOf(Hall()->Actor->position() + base::Vector3(-30, 0, 0)));
        PlayUntil([&] { return !UnifyWidgetMgr::I().IsOpened(menu->GetCloverWidgetId()); }, 10);
    }
}

// The ring grows to its size after it shows, and the camera may still move as the tap comes. Wherever the camera was
// going, the ring is judged once both have come to rest: a button half past the left edge, by the shark button, brings
// the hut to the middle of the screen.
TEST_F(BuildPlay, ARingOpenedWhileTheCameraMovesHasEveryButtonWhereATapReachesItOnceAtRest)
{
    EnterTheHallsCity();
    const auto height = static_cast<float>(QEL::GameQuality::ScreenHeight());
    const base::Vector2 middle(static_cast<float>(QEL::GameQuality::ScreenWidth()) / 2, height / 2);
    const base::Ptr<RCityEntity> hut = Building(BuildingIDType::BuildingHut);
    const base::Ref<BuildingCloverComponent> menu = hut->GetComponent<BuildingCloverComponent>();
    const auto hutOnScreen = [&] { return ScreenOf(hut->Actor->position() + base::Vector3(0, 2, 0)); };
    // In strokes that stay on the screen.
    const auto bringHutTo = [&](base::Vector2 place) {
        for (int attempt = 0; attempt < 10 && (hutOnScreen() - place).Magnitude() > 5; ++attempt) {
            const base::Vector2 way = place - hutOnScreen();
            Player.Thumb.Swipe(middle, middle + way * std::min(1.0f, 180 / way.Magnitude()), 12);
            PlayFor(1);
        }
        ASSERT_LT((hutOnScreen() - place).Magnitude(), 5);
    };
    // A worker's bubble may stand over the roof.
    const auto spotOnHut = [&] {
        const std::optional<base::Vector2> spot = RoofOf(hut.As<RBuilding>());
        EXPECT_TRUE(spot) << "the hut is covered";
        return spot.value_or(hutOnScreen());
    };
    // There the whole ring's left button would stand half past the edge, under the shark button.
    const base::Vector2 edge(80, height / 2);
    const base::Vector2 step(150, 0);
    // How the camera moves when the tap comes.
    struct Moving
    {
        const char* name;
        std::function<void()> tap;
    };
    const std::vector<Moving> cases{
        {"at-rest",
         [&] {
             bringHutTo(edge);
             Player.Thumb.Tap(spotOnHut());
         }},
        {"after-a-drag",
         [&] {
             bringHutTo(edge + step);
             Player.Thumb.Swipe(middle, middle - step, 12);
             Player.Thumb.Tap(spotOnHut());
         }},
        // A quick stroke leaves the camera gliding on as the tap comes.
        {"after-a-flick",
         [&] {
             bringHutTo(edge + step);
             Player.Thumb.Swipe(middle, middle - step * 0.6f, 2);
             Player.Thumb.Tap(spotOnHut());
         }},
        // The camera glides off to the shark, which swims elsewhere, and carries the ring along.
        {"in-a-glide",
         [&] {
             bringHutTo(edge);
             Player.Tap("UIHud", "LeftBtns/SharkBtn");
             Player.Thumb.Tap(spotOnHut());
         }},
        {"in-a-zoom",
         [&] {
             bringHutTo(edge);
             // The wheel's pinch eases in over some frames, about the ground under the pointer, and the click comes
             // amid it.
             Pointer.Wheel(spotOnHut(), 1, 3);
             Pointer.Press();
             Pointer.Release();
         }},
    };
    for (const Moving& moving : cases) {
        SCOPED_TRACE(moving.name);
        moving.tap();
        PlayUntil([&] { return UnifyWidgetMgr::I().IsOpened(menu->GetCloverWidgetId()); }, 10);
        PlayFor(3);
        Screenshot(base::Concat("ring-opened-", moving.name));
        const auto operates = menu->CloverOperates();
        ASSERT_TRUE(operates);
        for (const auto& operate : *operates) {
            const base::Ref<engine::Node> button = RingButton(hut, operate.CfgID);
            EXPECT_TRUE(IsTappableAllOver(button)) << operate.CfgID;
        }
        Player.Thumb.Tap(ScreenOf(Hall()->Actor->position() + base::Vector3(-30, 0, 0)));
        PlayUntil([&] { return !UnifyWidgetMgr::I().IsOpened(menu->GetCloverWidgetId()); }, 10);
    }
}

// A ring that a drag carries along stays where the finger takes it, but a tap on its building judges it again as its
// opening does: the hut comes back to where every button takes a tap.
TEST_F(BuildPlay, ARingThatADragCarriedUnderTheHudComesBackWhenItsBuildingIsTappedAgain)
{
    EnterTheHallsCity();
    const auto height = static_cast<float>(QEL::GameQuality::ScreenHeight());
    const base::Vector2 middle(static_cast<float>(QEL::GameQuality::ScreenWidth()) / 2, height / 2);
    const base::Ptr<RCityEntity> hut = Building(BuildingIDType::BuildingHut);
    const base::Ref<BuildingCloverComponent> menu = hut->GetComponent<BuildingCloverComponent>();
    const auto hutOnScreen = [&] { return ScreenOf(hut->Actor->position() + base::Vector3(0, 2, 0)); };
    const auto spotOnHut = [&] {
        const std::optional<base::Vector2> spot = RoofOf(hut.As<RBuilding>());
        EXPECT_TRUE(spot) << "the hut is covered";
        return spot.value_or(hutOnScreen());
    };
    const auto buttons = [&] {
        std::vector<base::Ref<engine::Node>> found;
        for (const auto& operate : menu->CloverOperates().value_or(Q7::ScriptGame::City::CloverOperates{})) {
            found.push_back(RingButton(hut, operate.CfgID));
        }
        return found;
    };
    const base::Vector2 step(150, 0);
    for (int attempt = 0; attempt < 10 && (hutOnScreen() - (middle - step)).Magnitude() > 5; ++attempt) {
        const base::Vector2 way = middle - step - hutOnScreen();
        Player.Thumb.Swipe(middle, middle + way * std::min(1.0f, 180 / way.Magnitude()), 12);
        PlayFor(1);
    }
    Player.Thumb.Tap(spotOnHut());
    PlayUntil([&] { return UnifyWidgetMgr::I().IsOpened(menu->GetCloverWidgetId()); }, 10);
    PlayFor(3);
    ASSERT_FALSE(buttons().empty());
    for (const base::Ref<engine::Node>& button : buttons()) {
        ASSERT_TRUE(IsTappableAllOver(button)) << "the ring opens where a tap reaches it";
    }

    // The town dragged left carries the ring under the shark button and past the screen's edge.
    Player.Thumb.Swipe(middle, middle - step * 2.4f, 12);
    PlayFor(3);
    ASSERT_TRUE(UnifyWidgetMgr::I().IsOpened(menu->GetCloverWidgetId()));
    ASSERT_TRUE(std::ranges::any_of(buttons(), [](const auto& button) { return !IsTappableAllOver(button); }))
        << "the drag did not carry the ring out of reach";
    Screenshot("ring-carried-under-the-hud");

    Player.Thumb.Tap(spotOnHut());
    PlayFor(3);
    Screenshot("ring-judged-again");
    EXPECT_TRUE(UnifyWidgetMgr::I().IsOpened(menu->GetCloverWidgetId())) << "the tap keeps the ring open";
    for (const base::Ref<engine::Node>& button : buttons()) {
        EXPECT_TRUE(IsTappableAllOver(button));
    }
}

} // namespace
} // namespace test
