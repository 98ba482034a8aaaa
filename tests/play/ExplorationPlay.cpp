#include "game/exploration/ExplorationMgr.h"

#include "actors/actor/QELActor.h"
#include "actors/effects/EffectManager.h"
#include "boot/app/Boot.h"
#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/exploration.h"
#include "core/app/GameApp.h"
#include "core/module/ModuleMgr.h"
#include "core/scene/GameSceneMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/host/Screen.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/city/building/LBuilding.h"
#include "game/city/building/RBuilding.h"
#include "game/city/building/RPaddleWheel.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/menu/BuildingCloverComponent.h"
#include "game/exploration/ExplorationDef.h"
#include "game/exploration/ExplorationMapMgr.h"
#include "game/exploration/ExplorationMapUnit.h"
#include "game/exploration/ExplorationMarchLineDrawerMgr.h"
#include "game/exploration/PathLineDrawer.h"
#include "game/kit/redpoint/RedPointMgr.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/workers/ui/AutoUIPopMgr.h"
#include "net/events/ReconnectManager.h"
#include "protocol/messages/exploration.h"
#include "protocol/messages/story.h"
#include "sandbox/city/City.h"
#include "sandbox/city/rules/Morale.h"
#include "sandbox/game/Session.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraMgr.h"
#include "support/game/ChoiceOptions.h"
#include "support/play/CityPlayTest.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

using Q7::ScriptGame::UnifyWidgetMgr;
using Q7::ScriptGame::City::BuildingCloverComponent;
using Q7::ScriptGame::City::CityEntityMgr;
using Q7::ScriptGame::Exploration::ExplorationMapMgr;
using Q7::ScriptGame::Exploration::ExplorationMapUnit;
using Q7::ScriptGame::Exploration::ExplorationMarchLineDrawerMgr;
using Q7::ScriptGame::Exploration::ExplorationMgr;

/// The exploration sea, reached from the city and played through touches.
class ExplorationPlay : public CityPlayTest
{
protected:
    static ExplorationMgr& Exploring() { return ExplorationMgr::I(); }
    static const XCfg::ExplorationTroopState& States() { return XCfg::ExplorationTroopState::I(); }

    static int32_t StateOf(int team)
    {
        return Exploring().IsTeamUnlocked(team) ? Exploring().GetAllExplorationTeamDict().at(team)->state : 0;
    }

    static bool IsOnSea()
    {
        return QEL::GameSceneMgr::I().AdditiveScene() == ExplorationMgr::MapSceneName &&
               WindowDriver::IsShown("UIExplorationHud") && ExplorationMapMgr::I().HasMapInfo();
    }

    /// The point of the sea at a row of `ExplorationInitialPosition`, once its bubble shows.
    static base::Ptr<ExplorationMapUnit> PointAt(int position)
    {
        const auto* points = ExplorationMapMgr::I().GetExplorationMapUnits();
        if (!points) {
            return nullptr;
        }
        for (const auto& [id, point] : *points) {
            if (point->PosCfgId() == position && point->IsShowBubble() && point->BubbleWidget() != 0) {
                return point;
            }
        }
        return nullptr;
    }

    void TapWidget(int64_t id)
    {
        PlayUntil([&] { return UnifyWidgetMgr::I().GetBubbleGameObject(id) != nullptr; }, 10);
        const base::Ref<engine::Node> bubble = UnifyWidgetMgr::I().GetBubbleGameObject(id);
        // Icon bubbles take taps on their "Bg", those of several icons on their "BG".
        const base::Ref<engine::Node> target =
            bubble->Find("Root/Bg") ? bubble->Find("Root/Bg") : bubble->Find("Root/BG");
        ASSERT_TRUE(target);
        Player.Tap(target);
    }

    void SailOut()
    {
        EnterCity();
        PlayUntil([] { return Exploring().BubbleId() != 0 && UnifyWidgetMgr::I().IsOpened(Exploring().BubbleId()); },
                  30);
        WidgetsBefore = ShownWidgets();
        EntitiesBefore = CityEntityMgr::I().GetRCityEntities().size();
        WorkersBefore = CityEntityMgr::I().AllLCityWorker().size();
        Screenshot("exploration-hut-bubble");
        TapWidget(Exploring().BubbleId());
        PlayUntil([] { return IsOnSea(); }, 30);
        PlayUntil([] { return PointAt(1) != nullptr; }, 10);
        PlayFor(1);
    }

    /// Nothing of the city shows twice after a trip: its buildings, workers and the widgets over them.
    void ExpectTheCityAsBefore() const
    {
        ExpectNoneDoubled(WidgetsBefore, ShownWidgets());
        EXPECT_EQ(CityEntityMgr::I().GetRCityEntities().size(), EntitiesBefore);
        EXPECT_EQ(CityEntityMgr::I().AllLCityWorker().size(), WorkersBefore);
    }

    /// Answers yes to a question that a step may ask, such as whether employed workers may sail.
    void ConfirmIfAsked()
    {
        PlayFor(0.5);
        if (Player.IsShown("UICommonPopWnd")) {
            Player.Tap("UICommonPopWnd", "contentBg/Btns/rightBtn");
            PlayFor(0.5);
        }
    }

    /// Sends team 1, crewed, to the wreck through the point's window.
    void SendTeamOneToTheWreck()
    {
        CrewTeamOne();
        TapWidget(PointAt(1)->BubbleWidget());
        Player.WaitFor("UIOnceExploration");
        PlayFor(0.5);
        Player.Tap("UIOnceExploration", "okButton");
        PlayUntil([] { return StateOf(1) == States().Goto(); }, 10);
        PlayUntil([] { return ExplorationMapMgr::I().TeamModel(1) && ExplorationMarchLineDrawerMgr::I().LineOf(1); },
                  10);
    }

    /// Where the boat of team 1 stands off the line from the city to the wreck, and how far along it has come.
    static std::pair<float, float> BoatOnTheWay()
    {
        const base::Vector3 city{200, 0, 200};
        const base::Vector3 wreck{230, 0, 215};
        const base::Vector3 boat = ExplorationMapMgr::I().TeamModel(1)->BoatGo()->Position();
        const base::Vector3 along = (wreck - city).Normalized();
        const float done = base::Vector3::Dot(boat - city, along);
        const base::Vector3 foot = city + along * done;
        return {base::Vector3::Distance(boat, foot), done};
    }

    /// Crews team 1 through its row of the HUD and the worker selection's one-key button.
    void CrewTeamOne()
    {
        Player.Tap("UIExplorationHud", "TeamBtn");
        Player.WaitFor("UIPopWorkerSelect");
        PlayFor(1);
        Player.Tap("UIPopWorkerSelect", "SurBtn");
        ConfirmIfAsked();
        PlayUntil([] { return StateOf(1) == States().FreeReady(); }, 10);
        PlayFor(0.5);
    }

    void StayInTheCity() { PlayFor(1); }

    void SailOutAgain()
    {
        PlayFor(1);
        Player.Tap("UIHud", "SceneBtn");
        PlayUntil([] { return IsOnSea(); }, 30);
        PlayFor(1);
    }

    /// At sea, the connection drops, and its reconnect is under way: between its start and its log-in, or on its way
    /// home loading the city, whichever a frame meets first on a busy machine.
    void DropTheConnectionAtSea()
    {
        SailOutAgain();
        Server.ForEachSession([](sandbox::Session& session) { session.Close(); });
        PlayUntil([] { return QEL::ReconnectManager::I().IsReconnecting() || QEL::GameSceneMgr::I().IsLoading(); }, 60);
    }

    std::multiset<std::string> WidgetsBefore;
    size_t EntitiesBefore = 0;
    size_t WorkersBefore = 0;
};

TEST_F(ExplorationPlay, ACrewedTeamSailsToAPointFindsItsLootOpensTheNextPointAndComesHomeWhenCalled)
{
    SailOut();
    Screenshot("exploration-sea");
    CrewTeamOne();

    // The wreck's window sends the nearest ready team: ours.
    TapWidget(PointAt(1)->BubbleWidget());
    Player.WaitFor("UIOnceExploration");
    PlayFor(0.5);
    Screenshot("exploration-point-window");
    Player.Tap("UIOnceExploration", "okButton");
    PlayUntil([] { return StateOf(1) == States().Goto(); }, 10);
    PlayUntil([] { return !WindowDriver::IsShown("UIOnceExploration"); }, 10);

    // A line scrolls along the route, the row counts the trip down, and the boat moves out from the city.
    PlayUntil([] { return ExplorationMarchLineDrawerMgr::I().LineOf(1) != nullptr; }, 5);
    const auto line = ExplorationMarchLineDrawerMgr::I().LineOf(1);
    const float offset = line->Offset();
    PlayFor(3);
    EXPECT_GT(line->Offset(), offset);
    EXPECT_TRUE(line->IsShow());
    EXPECT_TRUE(Player.IsVisible("UIExplorationHud", "TeamBtn/Progress"));
    const std::string countdown = Player.Text("UIExplorationHud", "TeamBtn/Progress/ProgressText");
    const auto* boat = ExplorationMapMgr::I().TeamModel(1);
    ASSERT_NE(boat, nullptr);
    const base::Vector3 early = boat->BoatGo()->Position();
    PlayFor(2);
    EXPECT_NE(Player.Text("UIExplorationHud", "TeamBtn/Progress/ProgressText"), countdown);
    EXPECT_GT(base::Vector3::Distance(boat->BoatGo()->Position(), early), 2.0F);
    Screenshot("exploration-sailing");

    // At the wreck the team stations with its finds, and the reef that waited for the wreck shows.
    PlayUntil([] { return StateOf(1) == States().StationReady(); }, 30);
    PlayUntil([] { return PointAt(2) != nullptr; }, 5);
    PlayFor(1);
    EXPECT_FALSE(Exploring().GetTeamPackageList(1).empty());
    EXPECT_TRUE(Player.IsVisible("UIExplorationHud", "packageIcon"));
    Screenshot("exploration-stationed");

    // Its backpack opens beside the team's row, whole on the screen.
    Player.Tap("UIExplorationHud", "packageIcon");
    PlayFor(0.5);
    const base::Rect backpack = ScreenRectOf(Player.Find("UIExplorationHud", "PackageRoot"));
    EXPECT_GE(backpack.XMin(), 0);
    EXPECT_LE(backpack.XMax(), static_cast<float>(engine::Screen::Width()));
    Screenshot("exploration-backpack");
    Player.Tap("UIExplorationHud", "ExplorationPackageCont/Mask");
    PlayFor(0.5);
    EXPECT_FALSE(Player.IsVisible("UIExplorationHud", "PackageRoot"));

    // Called home, it sails back and unloads.
    Player.Tap("UIExplorationHud", "StateBtnRoot");
    Player.WaitFor("UICommonPopWnd");
    Player.Tap("UICommonPopWnd", "contentBg/Btns/rightBtn");
    PlayUntil([] { return StateOf(1) == States().Return(); }, 10);
    PlayUntil([] { return StateOf(1) == States().FreeReady(); }, 40);
    EXPECT_TRUE(Exploring().GetTeamPackageList(1).empty());

    // Back in the city, nothing shows twice, and the buildings take taps, upgrade and are built again.
    Player.Tap("UIExplorationHud", "ReturnBtn");
    PlayUntil([] { return IsInCity() && WindowDriver::IsShown("UIHud"); }, 30);
    EXPECT_TRUE(CityEntityMgr::I().IsActive());
    PlayFor(2);
    ExpectTheCityAsBefore();
    const auto hall = Building(XCfg::BuildingIDType::CityHall);
    ASSERT_TRUE(hall);
    Player.Thumb.Tap(ScreenOf(hall->Actor->position() + base::Vector3(0, 2, 0)));
    PlayUntil(
        [&] {
            const auto menu = hall->GetComponent<BuildingCloverComponent>();
            return menu && UnifyWidgetMgr::I().IsOpened(menu->GetCloverWidgetId());
        },
        10);
    Screenshot("exploration-back-in-city");
    TapRing(XCfg::BuildingIDType::ExploreHut, XCfg::BuildingBtnType::BtnUpgrade);
    Player.WaitFor("UIBuildingUpgrade");
    PlayFor(0.5);
    Player.Tap("UIBuildingUpgrade", "Bottom/Upgrade");
    PlayUntil(
        [] {
            const auto hut = Building(XCfg::BuildingIDType::ExploreHut);
            const auto logic = hut ? hut->L.As<Q7::ScriptGame::City::LBuilding>() : nullptr;
            return logic && logic->Level() == 2;
        },
        90);
    PlayFor(1);
    EXPECT_TRUE(ConfirmACabin());
    // The sea, its points and the sailing boat had a sound for every event that they raised.
    EXPECT_EQ(Log.Count("No loaded sound bank has the event"), 0);
}

TEST_F(ExplorationPlay, ALevelOfTheHutThatOpensARingPlaysTheOpeningBeforeTheHudAtTheNextEntry)
{
    EnterCity();
    TapRing(XCfg::BuildingIDType::ExploreHut, XCfg::BuildingBtnType::BtnUpgrade);
    Player.WaitFor("UIBuildingUpgrade");
    PlayFor(0.5);
    Player.Tap("UIBuildingUpgrade", "Bottom/Upgrade");
    PlayUntil(
        [] { return engine::Preferences::GetInt(Q7::ScriptGame::Exploration::ExplorationDef::OpenFogLevel) == 2; }, 90);
    PlayFor(1);

    Player.Tap("UIHud", "SceneBtn");
    PlayUntil([] { return ExplorationMapMgr::I().ShowOpenFogLevel() == 2; }, 30);
    EXPECT_FALSE(WindowDriver::IsShown("UIExplorationHud"));
    PlayFor(0.5);
    Screenshot("exploration-ring-opening");
    PlayUntil([] { return IsOnSea(); }, 30);
    EXPECT_FALSE(engine::Preferences::HasKey(Q7::ScriptGame::Exploration::ExplorationDef::OpenFogLevel));
    EXPECT_EQ(ExplorationMapMgr::I().CurrExplorationRoundNum(), 2);
    // The hut's second level brought the second team, and the tower that lay in the second ring shows now.
    PlayUntil([] { return PointAt(5) != nullptr; }, 5);
    EXPECT_EQ(Exploring().TeamCount(), 2);
    PlayFor(1);
    Screenshot("exploration-ring-opened");

    // The next entry opens nothing more: the map and its HUD come at once.
    Player.Tap("UIExplorationHud", "ReturnBtn");
    PlayUntil([] { return IsInCity() && WindowDriver::IsShown("UIHud"); }, 30);
    Player.Tap("UIHud", "SceneBtn");
    PlayUntil([] { return WindowDriver::IsShown("UIExplorationHud"); }, 10);
    EXPECT_EQ(ExplorationMapMgr::I().ShowOpenFogLevel(), 0);
}

TEST_F(ExplorationPlay, AGmReplayOfARingShowsThatRingButTheNextOpeningShowsWhatTheServerOpened)
{
    EnterCity();
    // The GM command stores ten times the ring to replay: the second ring opens, and the sea shows it, whatever
    // the server has opened; the camera stays where the opening left it.
    engine::Preferences::SetInt(Q7::ScriptGame::Exploration::ExplorationDef::OpenFogLevel, 20);
    Player.Tap("UIHud", "SceneBtn");
    PlayUntil([] { return ExplorationMapMgr::I().ShowOpenFogLevel() == 2; }, 30);
    PlayUntil([] { return IsOnSea(); }, 30);
    const auto shownRing = [] { return engine::Shader::Globals().GetVector("_ExploredFogChannel02"); };
    EXPECT_EQ(ExplorationMapMgr::I().CurrExplorationRoundNum(), 1) << "the server's";
    EXPECT_EQ(shownRing(), base::Vector4(0, 1, 0, 0)) << "the fog of the second ring";
    EXPECT_NE(Q7::ScriptCore::CameraMgr::I().CurrentModeType(), Q7::ScriptCore::CameraModeType::Exploration);

    // A ring that the hut opens is no replay: its sea shows the rings that the server has opened.
    Player.Tap("UIExplorationHud", "ReturnBtn");
    PlayUntil([] { return IsInCity() && WindowDriver::IsShown("UIHud"); }, 30);
    engine::Preferences::SetInt(Q7::ScriptGame::Exploration::ExplorationDef::OpenFogLevel, 1);
    Player.Tap("UIHud", "SceneBtn");
    PlayUntil([] { return ExplorationMapMgr::I().ShowOpenFogLevel() == 1; }, 30);
    PlayUntil([] { return IsOnSea(); }, 30);
    EXPECT_EQ(shownRing(), base::Vector4(1, 0, 0, 0)) << "the fog of the first ring";
    PlayUntil(
        [] { return Q7::ScriptCore::CameraMgr::I().CurrentModeType() == Q7::ScriptCore::CameraModeType::Exploration; },
        10);
}

TEST_F(ExplorationPlay, ABoatAtSeaIsWhereItsTimesSayAfterTheCityAVisitALogInAndAReconnect)
{
    SailOut();
    SendTeamOneToTheWreck();
    PlayFor(3);

    // Back in the city the team's icon turns its ring; a tap on it sails out with the team in view.
    Player.Tap("UIExplorationHud", "ReturnBtn");
    PlayUntil([] { return IsInCity() && WindowDriver::IsShown("UIHud"); }, 30);
    PlayFor(1);
    EXPECT_TRUE(Player.IsVisible("UIHud", "StateProgress"));
    Screenshot("exploration-team-in-the-hud");
    Player.Tap("UIHud", "TeamIconBg");
    PlayUntil([] { return IsOnSea(); }, 30);
    PlayUntil([] { return ExplorationMapMgr::I().TeamModel(1) != nullptr; }, 5);
    PlayFor(0.5);
    const auto [off, done] = BoatOnTheWay();
    EXPECT_LT(off, 1.5F);
    EXPECT_GT(done, 10.0F);
    EXPECT_LT(done, 30.0F);
    Screenshot("exploration-boat-after-a-visit");

    // A log-in again, then a reconnect, find the boat on its way: it goes on from where its times say.
    Player.Tap("UIExplorationHud", "ReturnBtn");
    PlayUntil([] { return IsInCity() && WindowDriver::IsShown("UIHud"); }, 30);
    Q7::ScriptCore::Boot::I()->ReLogin(true);
    PlayUntil([] { return IsInCity() && WindowDriver::IsShown("UIHud"); }, 60);
    EXPECT_EQ(StateOf(1), States().Goto());
    Server.ForEachSession([](sandbox::Session& session) { session.Close(); });
    PlayUntil([&] { return Log.Count("FlowController: ReConnectFlow, code: Success") == 1; }, 60);
    PlayUntil([] { return IsInCity() && WindowDriver::IsShown("UIHud"); }, 30);
    Player.Tap("UIHud", "SceneBtn");
    PlayUntil([] { return IsOnSea(); }, 30);
    PlayUntil([] { return ExplorationMapMgr::I().TeamModel(1) != nullptr; }, 5);
    PlayFor(0.5);
    if (StateOf(1) == States().Goto()) {
        EXPECT_LT(BoatOnTheWay().first, 1.5F);
    }

    // A reconnect on the sea itself brings the player home, as the way back would; the boat sails on.
    Server.ForEachSession([](sandbox::Session& session) { session.Close(); });
    PlayUntil([&] { return Log.Count("FlowController: ReConnectFlow, code: Success") == 2; }, 60);
    PlayUntil([] { return IsInCity() && WindowDriver::IsShown("UIHud"); }, 30);
    PlayFor(1);
    EXPECT_FALSE(WindowDriver::IsShown("UIExplorationHud"));
    EXPECT_TRUE(CityEntityMgr::I().IsActive());
    Screenshot("exploration-home-after-a-reconnect-at-sea");
    Player.Tap("UIHud", "SceneBtn");
    PlayUntil([] { return IsOnSea(); }, 30);
    PlayUntil([] { return ExplorationMapMgr::I().TeamModel(1) != nullptr; }, 5);
    PlayFor(0.5);
    if (StateOf(1) == States().Goto()) {
        EXPECT_LT(BoatOnTheWay().first, 1.5F);
    }
    PlayUntil([] { return StateOf(1) == States().StationReady(); }, 30);
}

TEST_F(ExplorationPlay, AConnectionThatTheServerDropsAtSeaIsMadeAgainAtOnceAndTheNextBuildingGoesThrough)
{
    SailOut();
    Server.ForEachSession([](sandbox::Session& session) { session.Close(); });
    PlayUntil([&] { return Log.Count("FlowController: ReConnectFlow, code: Success") == 1; }, 60);
    // Nothing on the sea sends, and no heartbeat was due: the end of the connection itself started the reconnect.
    EXPECT_EQ(Log.Count("start reconnect, type: AutoConnect reason: NetUnreachable"), 1);
    PlayUntil([] { return IsInCity() && WindowDriver::IsShown("UIHud"); }, 30);
    PlayFor(1);
    ConfirmACabin();
}

TEST_F(ExplorationPlay, AReconnectAtSeaSwitchesTheCitysEntitiesOnOnlyOnceTheCameraHasTheCitysSettings)
{
    using Q7::ScriptCore::CameraMgr;
    SailOut();
    // A building's ring or selection moves the camera by its scene's settings: wherever the entities are on, the
    // camera has them. Sampled in every frame, also in those that a step plays while it waits for the wire.
    int withoutSettings = 0;
    const auto sample = [&withoutSettings] {
        if (CityEntityMgr::I().IsActive() && !CameraMgr::I().CurrentSceneCfg()) {
            ++withoutSettings;
        }
    };
    {
        const struct Sampling
        {
            base::CallbackId Id;
            ~Sampling() { engine::FrameLoop::On(engine::FramePhase::BeforeUpdate).Remove(Id); }
        } sampling{engine::FrameLoop::On(engine::FramePhase::BeforeUpdate).Add(sample)};
        Server.ForEachSession([](sandbox::Session& session) { session.Close(); });
        PlayUntil([&] { return Log.Count("FlowController: ReConnectFlow, code: Success") == 1; }, 60);
        PlayUntil([] { return IsInCity() && WindowDriver::IsShown("UIHud"); }, 30);
        PlayFor(1);
    }
    EXPECT_EQ(withoutSettings, 0);
    EXPECT_TRUE(CityEntityMgr::I().IsActive());
    EXPECT_EQ(CameraMgr::I().CurrentSceneCfg(), QEL::SingletonConfig<Q7::ScriptCore::CameraConfig>::I()->Scene);

    // The buildings take taps again, and the hall's ring opens.
    const auto hall = Building(XCfg::BuildingIDType::CityHall);
    ASSERT_TRUE(hall);
    Player.Thumb.Tap(ScreenOf(hall->Actor->position() + base::Vector3(0, 2, 0)));
    PlayUntil(
        [&] {
            const auto menu = hall->GetComponent<BuildingCloverComponent>();
            return menu && UnifyWidgetMgr::I().IsOpened(menu->GetCloverWidgetId());
        },
        10);
}

/// A restart from wherever the player is ends every module at its log-out, the effects' manager among them, and
/// brings them back in its module creation. In the frames between, nothing of the scenes that it leaves may run: their
/// workers' animations raise effects, their weather throws lightning, their buildings play their finishing effects,
/// each through a manager that has ended.
TEST_F(ExplorationPlay, NothingOfTheScenesThatARestartLeavesRunsWhileItsModulesAreDown)
{
    using Q7::ScriptCore::EffectManager;
    struct Row
    {
        const char* Where;
        std::function<void()> GetThere;
    };
    const Row rows[] = {
        {"in the city", [this] { StayInTheCity(); }},
        {"at sea", [this] { SailOutAgain(); }},
        {"at sea, while the reconnect of a dropped connection is under way", [this] { DropTheConnectionAtSea(); }},
    };
    EnterCity();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Where);
        row.GetThere();
        std::vector<base::Ref<engine::Node>> left;
        for (const base::Ref<engine::Scene>& scene : engine::SceneManager::Scenes()) {
            left.insert(left.end(), scene->Roots().begin(), scene->Roots().end());
        }
        ASSERT_FALSE(left.empty());
        int framesDown = 0;
        int running = 0;
        const auto sample = [&] {
            if (QEL::ModuleMgr::I().IsRegistered(EffectManager::I())) {
                return;
            }
            ++framesDown;
            running += static_cast<int>(std::ranges::count_if(
                left, [](const base::Ref<engine::Node>& root) { return root && root->ActiveInHierarchy(); }));
        };
        const struct Sampling
        {
            base::CallbackId Id;
            ~Sampling() { engine::FrameLoop::On(engine::FramePhase::BeforeUpdate).Remove(Id); }
        } sampling{engine::FrameLoop::On(engine::FramePhase::BeforeUpdate).Add(sample)};
        const int restarts = Log.Count("FlowController: RestartFlow, code: Success");
        QEL::GameApp::I()->Restart();
        PlayUntil([&] { return Log.Count("FlowController: RestartFlow, code: Success") == restarts + 1; }, 60);
        PlayUntil([] { return IsInCity() && WindowDriver::IsShown("UIHud"); }, 30);
        EXPECT_GT(framesDown, 0);
        EXPECT_EQ(running, 0) << "roots of the scenes left that were on, summed over the frames with the modules down";
        PlayFor(1);
    }
}

TEST_F(ExplorationPlay, ATeamSentToTheShoalHangsUpForItsDepthsTimeAndBringsThatDepthsCatchHome)
{
    SailOut();
    CrewTeamOne();
    PlayUntil([] { return PointAt(3) != nullptr; }, 10);
    TapWidget(PointAt(3)->BubbleWidget());
    Player.WaitFor("UILoopExploration");
    PlayFor(0.5);
    // Each of the window's four rows names its depth and how long a dive there takes.
    const std::vector<std::pair<std::string, std::string>> depths{
        {"10", "1m"}, {"30", "5m"}, {"60", "30m"}, {"120", "2h"}};
    for (size_t i = 0; i < depths.size(); ++i) {
        const std::string row = "Depths/GoDepth" + std::to_string(i + 1) + "/";
        EXPECT_EQ(Player.Text("UILoopExploration", row + "DepthMi"), depths[i].first) << row;
        EXPECT_EQ(Player.Text("UILoopExploration", row + "UseTime"), depths[i].second) << row;
    }
    // The first depth is chosen; its hint shows what it brings.
    Player.Tap("UILoopExploration", "Depths/GoDepth1/HintBtn");
    PlayFor(0.5);
    EXPECT_TRUE(Player.IsVisible("UILoopExploration", "PackageRoot"));
    Screenshot("exploration-loop-point-window");
    Player.Tap("UILoopExploration", "Mask");
    PlayFor(0.5);
    EXPECT_FALSE(Player.IsVisible("UILoopExploration", "PackageRoot"));

    Player.Tap("UILoopExploration", "okButton");
    PlayUntil([] { return StateOf(1) == States().Goto(); }, 10);
    PlayUntil([] { return StateOf(1) == States().Hangup(); }, 60);
    Screenshot("exploration-hanging-up");
    // The first depth takes a minute, then the team waits at the shoal with the catch aboard.
    PlayUntil([] { return StateOf(1) == States().StationReady(); }, 90);
    const auto bag = Exploring().GetTeamPackageList(1);
    EXPECT_TRUE(std::ranges::any_of(bag, [](const auto& item) {
        return item && item->awardID == XCfg::RssIDType::RssIDMeat && item->awardNum >= 10;
    }));
}

TEST_F(ExplorationPlay, ADiscoveryLightsItsDotAndOpensItsStoryWhoseChoicePlaysOut)
{
    SailOut();
    CrewTeamOne();
    PlayUntil([] { return PointAt(4) != nullptr; }, 5);
    TapWidget(PointAt(4)->BubbleWidget());
    Player.WaitFor("UIOnceExploration");
    PlayFor(0.5);
    Player.Tap("UIOnceExploration", "okButton");
    PlayUntil([] { return StateOf(1) == States().Storing(); }, 40);
    PlayFor(1);
    EXPECT_EQ(Q7::ScriptGame::RedPointMgr::I().GetValue("Root/Exploration/Storing/1"), 1);
    EXPECT_TRUE(Player.IsVisible("UIExplorationHud", "TeamBtn/RedDot"));
    Screenshot("exploration-discovery");

    TapWidget(PointAt(4)->BubbleWidget());
    Player.WaitFor("UIChoice");
    PlayFor(1);
    Screenshot("exploration-discovery-story");
    Player.Tap(ShownChoiceOption(110101));
    PlayUntil([] { return StateOf(1) == States().StationReady(); }, 30);
    EXPECT_EQ(Q7::ScriptGame::RedPointMgr::I().GetValue("Root/Exploration/Storing/1"), 0);
    PlayUntil([] { return !ExplorationMapMgr::I().GetExplorationMapUnitByUnitId(0) && !PointAt(4); }, 5);
}

TEST_F(ExplorationPlay, TheBrokenPaddleWheelsBubbleSailsOutToLookForItsPart)
{
    EnterCity();
    const auto wheel = Building(XCfg::BuildingIDType::PaddleWheel).As<Q7::ScriptGame::City::RPaddleWheel>();
    ASSERT_TRUE(wheel);
    PlayUntil([&] { return wheel->BubbleId() != 0 && UnifyWidgetMgr::I().IsOpened(wheel->BubbleId()); }, 30);
    TapWidget(wheel->BubbleId());
    PlayUntil([] { return IsOnSea(); }, 30);
    // The reef holds the wheel's first part; it shows once the wreck before it has been explored.
    EXPECT_TRUE(WindowDriver::IsShown("UIExplorationHud"));
}

TEST_F(ExplorationPlay, TheDaysReportWaitsAtSeaAndShowsBackInTheCity)
{
    using Q7::ScriptGame::AutoUIPopMgr;
    SailOut();
    OnCity([](sandbox::City& city) { sandbox::morale::CloseDay(city); });
    PlayUntil([] { return !AutoUIPopMgr::I().Poppers().empty(); }, 10);
    PlayFor(2);
    EXPECT_TRUE(AutoUIPopMgr::I().CurrentName().empty());
    EXPECT_TRUE(WindowDriver::IsShown("UIExplorationHud"));

    Player.Tap("UIExplorationHud", "ReturnBtn");
    PlayUntil([] { return IsInCity() && WindowDriver::IsShown("UIHud"); }, 30);
    PlayUntil([] { return AutoUIPopMgr::I().CurrentName().starts_with("UIWorkerSatisfyReport-"); }, 10);
    Player.WaitFor(AutoUIPopMgr::I().CurrentName());
}

} // namespace
} // namespace test
