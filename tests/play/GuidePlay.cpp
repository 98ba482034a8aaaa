#include "base/text/Format.h"
#include "boot/scenes/WorldMapEntry.h"
#include "config/tables/buildings.h"
#include "config/tables/workers.h"
#include "core/app/GameApp.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/worker/CityWorkerModel.h"
#include "game/fishing/FishingGameMgr.h"
#include "game/guide/GuideModel.h"
#include "game/guide/UIGuideTrace.h"
#include "game/guide/timeline/GuideTimelineMgr.h"
#include "game/workers/WorkerMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/city.h"
#include "protocol/messages/player.h"
#include "sandbox/city/CityService.h"
#include "sandbox/city/rules/Jobs.h"
#include "sandbox/game/GameFaults.h"
#include "sandbox/game/Session.h"
#include "script/camera/CameraMgr.h"
#include "support/base/ExpectedErrors.h"
#include "support/engine/Finger.h"
#include "support/play/CityPlayTest.h"
#include "ui/window/WndMgr.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using Q7::ScriptGame::Guide::GuideModel;
using Q7::ScriptGame::Guide::GuideTimelineMgr;
using Q7::ScriptGame::Worker::WorkerMgr;
namespace WorldMap = Q7::ScriptCore::BootFlow::WorldMap;

constexpr int32_t kOpening = 1;
constexpr int32_t kFirstBuilding = 2;
constexpr int32_t kFirstCatch = 4;
constexpr int32_t kOpeningDialogStep = 105;
/// The kind of worker whose occupation is the kitchen.
constexpr int32_t kCook = 19320003;

class GuidePlay : public CityPlayTest
{
protected:
    GuidePlay() { PlaysTutorial = true; }

    static bool IsListening(int32_t workerCfgId)
    {
        const int64_t id = WorkerMgr::I().GetWorkerIdByCfgId(workerCfgId);
        return id != 0 && Q7::ScriptGame::City::CityWorkerModel::I().GetWorkerIsListenCmd(id);
    }

    /// Taps the conversation on until it has closed: the first tap completes a line, the second goes on.
    void TapThroughDialog()
    {
        PlayUntil([] { return WindowDriver::IsShown("UIDialog"); }, 30);
        for (int taps = 0; taps < 20 && WindowDriver::IsShown("UIDialog"); ++taps) {
            Player.Tap("UIDialog", "Body");
            PlayFor(0.3);
        }
        EXPECT_FALSE(WindowDriver::IsShown("UIDialog"));
    }

    /// Waits for the finger of that trace, takes a picture and taps where it points.
    void FollowFinger(const std::string& trace, const std::string& screenshot)
    {
        PlayUntil([&] { return WindowDriver::IsShown(trace); }, 30);
        PlayFor(1);
        Screenshot(screenshot);
        const auto window = QEL::UI::WndMgr::Get(trace).As<Q7::ScriptGame::Guide::UIGuideTrace>();
        ASSERT_TRUE(window && window->IsFingerShown()) << trace;
        Player.Tap(trace, "Btn");
        PlayUntil([&] { return !WindowDriver::IsShown(trace); }, 10);
    }

    /// Whether the cut-scene's figure stands inside the screen, with room for its body on either side.
    static bool IsFramed(const std::string& figure)
    {
        const base::Ref<engine::Node> cutscene = GuideTimelineMgr::I().GetCurTimelineGo();
        const base::Ref<engine::Node> body = cutscene ? cutscene->Find("Workers/" + figure + "/Body") : nullptr;
        const base::Ref<engine::Camera> camera = engine::Camera::Main();
        if (!body || !camera) {
            return false;
        }
        const base::Vector3 point = camera->WorldToScreenPoint(body->Position());
        const float margin = 0.1f * static_cast<float>(camera->PixelWidth());
        return point.z > 0 && point.x >= margin && point.x <= static_cast<float>(camera->PixelWidth()) - margin &&
               point.y >= 0 && point.y <= static_cast<float>(camera->PixelHeight());
    }

    std::vector<int> ServerFinished()
    {
        std::vector<int> finished;
        Servers.Get<sandbox::CityService>().ForEachCity(
            [&finished](sandbox::City& city) { finished = city.Journey.FinishedGuides; });
        return finished;
    }
};

TEST_F(GuidePlay, AWorkerWhoseFigureStandsDeeperInTheTimelineIsFreedAsItEnds)
{
    Boot();
    PlayUntil([] { return GuideTimelineMgr::I().InPlayData() != nullptr; }, 120);
    EXPECT_FALSE(IsListening(XCfg::FteWorkerType::Hans));
    // Hans's figure moves one level down, under a group of its own inside "Workers".
    const base::Ref<engine::Node> workers = GuideTimelineMgr::I().GetCurTimelineGo()->Find("Workers");
    ASSERT_TRUE(workers && workers->Find("Hans"));
    const base::Ref<engine::Node> group = engine::Node::Create("Group", workers);
    workers->Find("Hans")->SetParent(group, true);
    PlayUntil([] { return WindowDriver::IsShown("UIDialog"); }, 60);
    EXPECT_EQ(GuideTimelineMgr::I().InPlayData(), nullptr);
    EXPECT_TRUE(IsListening(XCfg::FteWorkerType::Wendy));
    EXPECT_TRUE(IsListening(XCfg::FteWorkerType::Hans));
}

TEST_F(GuidePlay, ANewPlayerSeesTheSubtitleTheTimelineWithBothWorkersAndTheDialog)
{
    Boot();
    PlayUntil([] { return WindowDriver::IsShown("UIBlackScreenText"); }, 90);
    PlayFor(2.5);
    Screenshot("guide_subtitle");
    EXPECT_TRUE(WindowDriver::IsShown("UIFTEMask"));

    // The timeline takes the two tutorial workers out of the city while it plays.
    PlayUntil([] { return GuideTimelineMgr::I().InPlayData() != nullptr; }, 30);
    EXPECT_FALSE(IsListening(XCfg::FteWorkerType::Wendy));
    EXPECT_FALSE(IsListening(XCfg::FteWorkerType::Hans));
    PlayFor(1.5);
    EXPECT_TRUE(IsFramed("Wendy"));
    EXPECT_TRUE(IsFramed("Hans"));
    // The scene plays without the HUD, which would stand over the survivors' words.
    EXPECT_FALSE(WindowDriver::IsShown("UIHud"));
    Screenshot("guide_timeline");
    // The second part brings Hans closer; both stay in the picture.
    PlayUntil([] { return GuideTimelineMgr::I().InPlayData() && GuideTimelineMgr::I().InPlayData()->CurPartId == 2; },
              10);
    PlayFor(2.5);
    EXPECT_TRUE(IsFramed("Wendy"));
    EXPECT_TRUE(IsFramed("Hans"));
    Screenshot("guide_timeline_hans");
    PlayUntil([] { return WindowDriver::IsShown("UIDialog"); }, 30);
    EXPECT_EQ(GuideTimelineMgr::I().InPlayData(), nullptr);
    EXPECT_TRUE(IsListening(XCfg::FteWorkerType::Wendy));
    EXPECT_TRUE(IsListening(XCfg::FteWorkerType::Hans));
    PlayFor(3);
    EXPECT_TRUE(WindowDriver::IsShown("UIHud"));
    Screenshot("guide_dialog");
    // The speaker's portrait and name stand clear of the HUD's quest, which the box covers.
    const base::Rect quest = ScreenRectOf(Player.Find("UIHud", "QuestNode"));
    for (const char* part :
         {"Body/Left/LeftImg", "Body/Left/NameLeft", "Body/Right/RightImg", "Body/Right/NameRight"}) {
        EXPECT_FALSE(ScreenRectOf(Player.Find("UIDialog", part)).Overlaps(quest)) << part;
    }
    EXPECT_GE(ScreenRectOf(Player.Find("UIDialog", "Body/Left/SpeechLeft")).YMax(), quest.YMax());
    EXPECT_EQ(GuideModel::I().GetBreakPointId(), kOpeningDialogStep);

    TapThroughDialog();
    PlayUntil([&] { return ServerFinished() == std::vector<int>{kOpening}; }, 10);
}

TEST_F(GuidePlay, FollowingTheFingerAndTheDialogsLeadsToTheEndOfTheTutorial)
{
    Boot();
    TapThroughDialog();
    TapThroughDialog();
    PlayUntil([] { return WindowDriver::IsShown("GuideTraceHud"); }, 30);
    PlayFor(1);
    Screenshot("guide_finger");
    // A tap beside the finger reaches nothing but the trace, which darkens all but the hole over the button.
    Player.Tap("GuideTraceHud", "ClickMask");
    EXPECT_TRUE(WindowDriver::IsShown("GuideTraceHud"));
    EXPECT_FALSE(WindowDriver::IsShown("UICreateBuilding"));
    Screenshot("guide_finger_mask");

    Player.Tap("GuideTraceHud", "Btn");
    PlayUntil([] { return WindowDriver::IsShown("GuideTraceList"); }, 30);
    EXPECT_TRUE(WindowDriver::IsShown("UICreateBuilding"));
    PlayFor(1);
    Screenshot("guide_finger_list");
    // The finger points at the storehouse's picture, clear of its costs, and its tap still takes the whole row.
    const base::Ref<engine::RectTransform> storehouse =
        QEL::UI::WndMgr::Get("UICreateBuilding")->TryGetFocusListItemById("Economy", XCfg::BuildingIDType::Warehouse);
    ASSERT_TRUE(storehouse);
    EXPECT_LT((ScreenCentreOf(WindowDriver::Find("GuideTraceList", "Btn")) -
               ScreenCentreOf(storehouse->GetNode()->Find("BuildingIcon")))
                  .Magnitude(),
              2.0F);
    Player.Tap("GuideTraceList", "Btn");
    // Wendy, who speaks while the ghost waits, stands clear of its buttons.
    PlayUntil([] { return WindowDriver::IsShown("UIDialog"); }, 30);
    PlayFor(1);
    ASSERT_TRUE(Ghost());
    const base::Rect wendy = ScreenRectOf(Player.Find("UIDialog", "Body/Left/LeftImg"));
    for (const int32_t button : {XCfg::BuildingBtnType::BtnCancel, XCfg::BuildingBtnType::BtnConfirm}) {
        EXPECT_FALSE(wendy.Overlaps(ScreenRectOf(RingButton(Ghost(), button)))) << button;
    }
    Screenshot("guide_placement_dialog");
    TapThroughDialog();
    // The finger moves to the ghost's confirm button; the storehouse goes up where the ghost stood.
    FollowFinger("GuideTraceConfirm", "guide_finger_confirm");
    PlayUntil([&] { return ServerFinished() == std::vector<int>{kOpening, kFirstBuilding}; }, 10);
    EXPECT_EQ(Server.Received<cspb::CreateBuildingReq>().size(), 1U);

    // The kitchen: the hall, then the ration button of its ring, which opens the ration centre.
    TapThroughDialog();
    FollowFinger("GuideTraceHall", "guide_finger_hall");
    FollowFinger("GuideTraceKitchen", "guide_finger_kitchen");
    PlayUntil([] { return WindowDriver::IsShown("UIRationCenter"); }, 10);
    TapThroughDialog();
    // A cook for the kitchen: the allotment, and in it the cook among the free workers.
    FollowFinger("GuideTraceAllot", "guide_finger_allot");
    FollowFinger("GuideTraceCook", "guide_finger_cook");
    PlayUntil([&] { return !Server.Received<cspb::WorkerAssignToBuildingReq>().empty(); }, 10);
    const auto allotted = Server.Received<cspb::WorkerAssignToBuildingReq>().front()->workerIDs;
    ASSERT_EQ(allotted.size(), 1U);
    EXPECT_EQ(WorkerMgr::I().GetWorkerCfgId(allotted.front()), kCook);
    // Then a batch, which the kitchen is asked to cook.
    FollowFinger("GuideTraceCookWindow", "guide_finger_cook_window");
    FollowFinger("GuideTraceBatch", "guide_finger_batch");
    FollowFinger("GuideTraceCookIt", "guide_finger_cook_it");
    PlayUntil([&] { return !Server.Received<cspb::DistributionCenterCookingReq>().empty(); }, 10);
    EXPECT_EQ(Server.Received<cspb::DistributionCenterCookingReq>().front()->cookNum, 1);
    PlayUntil([] { return !WindowDriver::IsShown("UIRationCenter") && !WindowDriver::IsShown("UIPopCook"); }, 10);

    // The camera comes to the driftwood, and the finger sends a crew out to it.
    PlayUntil([] { return WindowDriver::IsShown("UIDialog"); }, 30);
    PlayFor(1.5);
    Screenshot("guide_driftwood");
    const int64_t wood = GuideModel::I().BlackBoard->TargetId;
    TapThroughDialog();
    // The driftwood's button is smaller than the finger that points at it. A tap well away from it only darkens the
    // screen around the ring over the wood; one just beside it, in the finger's breadth around it, sends the crew.
    PlayUntil([&] { return WindowDriver::IsShown("GuideTraceWood"); }, 30);
    PlayFor(1);
    Screenshot("guide_finger_wood");
    const base::Rect button = ScreenRectOf(WindowDriver::Find("GuideTraceWood", "Btn"));
    const base::Vector2 centre(button.x + button.width / 2, button.y + button.height / 2);
    Player.Thumb.Tap(centre + base::Vector2(button.width * 4, 0));
    PlayFor(0.5);
    EXPECT_TRUE(WindowDriver::IsShown("GuideTraceWood"));
    EXPECT_TRUE(WindowDriver::IsVisible("GuideTraceWood", "GuideMask/CircleHole/Ring"));
    EXPECT_FALSE(WindowDriver::IsShown("UIGather"));
    Screenshot("guide_finger_wood_mask");
    Player.Thumb.Tap(centre + base::Vector2(button.width * 0.5F + 6, -button.height * 0.5F));
    PlayUntil([] { return WindowDriver::IsShown("UIGather") && !WindowDriver::IsShown("GuideTraceWood"); }, 10);
    FollowFinger("GuideTraceCrew", "guide_finger_crew");
    PlayUntil([&] { return !Server.Received<cspb::StartGatherMoveReq>().empty(); }, 10);
    EXPECT_EQ(Server.Received<cspb::StartGatherMoveReq>().front()->dispatch.size(), 3U);
    const auto point = Q7::ScriptGame::City::CityEntityMgr::I().OneRCityEntity(wood);
    ASSERT_TRUE(point);

    // The last words leave the town to the player.
    PlayUntil([] { return WindowDriver::IsShown("UIDialog"); }, 30);
    PlayFor(1.5);
    Screenshot("guide_last_words");
    TapThroughDialog();
    PlayUntil([&] { return ServerFinished() == std::vector<int>{kOpening, kFirstBuilding, kFirstCatch}; }, 10);
    EXPECT_FALSE(GuideModel::I().HasForceGuide());
    EXPECT_FALSE(WindowDriver::IsShown("UIFTEMask"));
    // The camera is the player's again: a drag across the sea pans it.
    PlayFor(1);
    EXPECT_EQ(Q7::ScriptCore::CameraMgr::I().CurrentModeType(), Q7::ScriptCore::CameraModeType::CityMap);
    const base::Vector3 before = engine::Camera::Main()->GetNode()->Position();
    Player.Thumb.Swipe({220, 300}, {220, 500}, 10);
    PlayFor(1);
    EXPECT_GT((engine::Camera::Main()->GetNode()->Position() - before).Magnitude(), 1.0F);
    // The crew reaches the wood.
    PlayUntil([&] { return !Server.Received<cspb::WorkerArriveGatherReq>().empty(); }, 120);
}

TEST_F(GuidePlay, TheFingerOnTheCookAllotsTheCookAlsoWhenTheListIsDrawnAnewBeforeTheTap)
{
    // The kitchen's guide comes first in a city whose first building is up. While the finger stands on the cook, the
    // server tells its allotments again, as it does when a building goes up, and the list of free workers is drawn
    // anew, its two rows of workers each on the other's row object.
    OnCityFounded = [](sandbox::City& city) { city.Journey.FinishedGuides = {kOpening, kFirstBuilding}; };
    Boot();
    PlayUntil([] { return IsInCity(); }, 120);
    TapThroughDialog();
    FollowFinger("GuideTraceHall", "guide_redrawn_hall");
    FollowFinger("GuideTraceKitchen", "guide_redrawn_kitchen");
    PlayUntil([] { return WindowDriver::IsShown("UIRationCenter"); }, 10);
    TapThroughDialog();
    FollowFinger("GuideTraceAllot", "guide_redrawn_allot");
    PlayUntil([] { return WindowDriver::IsShown("GuideTraceCook"); }, 30);
    PlayFor(1);
    ASSERT_GT(WorkerMgr::I().GetAllFreeWorkerId().size(), 5U) << "the list needs a second row";
    OnCity([](sandbox::City& city) { sandbox::jobs::SendAllotments(city); });
    PlayFor(1);
    Player.Tap("GuideTraceCook", "Btn");
    PlayUntil([&] { return !Server.Received<cspb::WorkerAssignToBuildingReq>().empty(); }, 10);
    const auto allotted = Server.Received<cspb::WorkerAssignToBuildingReq>().front()->workerIDs;
    ASSERT_EQ(allotted.size(), 1U);
    EXPECT_EQ(WorkerMgr::I().GetWorkerCfgId(allotted.front()), kCook);
}

TEST_F(GuidePlay, AFingerOverTheCityStepsAsideWhileTheFishingGamePlaysAndPointsAgainBackInTheCity)
{
    Boot();
    TapThroughDialog();
    TapThroughDialog();
    PlayUntil([] { return WindowDriver::IsShown("GuideTraceHud"); }, 30);
    PlayFor(1);
    const base::Vector2 finger = ScreenCentreOf(WindowDriver::Find("GuideTraceHud", "Btn"));

    // A story, or a developer's command, starts the fishing game while the finger points at the HUD's build button.
    using Q7::ScriptGame::FishingGame::FishingGameMgr;
    using Q7::ScriptGame::FishingGame::FishingGameState;
    FishingGameMgr::City2FishingGame(FishingGameMgr::StoryEntry{0, 20050001, [](bool) {}});
    PlayUntil([] { return FishingGameMgr::I().GameState == FishingGameState::Play; }, 30);
    PlayFor(1);
    EXPECT_FALSE(WindowDriver::IsVisible("GuideTraceHud", "Btn"));
    EXPECT_FALSE(WindowDriver::IsVisible("GuideTraceHud", "ClickMask"));
    // Where it pointed, and beside it, a tap meets the game, and opens nothing of the city.
    for (const base::Vector2 at : {finger, base::Vector2(240, 700)}) {
        const base::Ref<engine::Node> hit = Player.HitAt(at);
        EXPECT_FALSE(hit && hit->IsChildOf(QEL::UI::WndMgr::Get("GuideTraceHud")->gameObject)) << at.x << ", " << at.y;
        Player.Thumb.Tap(at);
        PlayFor(0.5);
    }
    EXPECT_FALSE(WindowDriver::IsShown("UICreateBuilding"));
    EXPECT_TRUE(WindowDriver::IsShown("GuideTraceHud")) << "the step still waits for its tap";

    Player.Tap("UIFishingGame", "BtnReturn");
    PlayUntil([] { return FishingGameMgr::I().GameState == FishingGameState::None && IsInCity(); }, 30);
    PlayUntil([] { return WindowDriver::IsVisible("GuideTraceHud", "Btn"); }, 10);
    PlayFor(1);
    Player.Tap("GuideTraceHud", "Btn");
    PlayUntil([] { return WindowDriver::IsShown("GuideTraceList"); }, 30);
    EXPECT_TRUE(WindowDriver::IsShown("UICreateBuilding"));
}

TEST_F(GuidePlay, AFingerOnABuildingStepsAsideWhileTheFishingGamePlaysAndPointsAgainBackInTheCity)
{
    using Q7::ScriptGame::FishingGame::FishingGameMgr;
    using Q7::ScriptGame::FishingGame::FishingGameState;
    Boot();
    TapThroughDialog();
    TapThroughDialog();
    FollowFinger("GuideTraceHud", "guide_finger");
    FollowFinger("GuideTraceList", "guide_finger_list");
    TapThroughDialog();
    FollowFinger("GuideTraceConfirm", "guide_finger_confirm");
    TapThroughDialog();
    PlayUntil([] { return WindowDriver::IsVisible("GuideTraceHall", "Btn"); }, 30);
    PlayFor(1);
    const base::Vector2 finger = ScreenCentreOf(WindowDriver::Find("GuideTraceHall", "Btn"));

    FishingGameMgr::City2FishingGame(FishingGameMgr::StoryEntry{0, 20050001, [](bool) {}});
    PlayUntil([] { return FishingGameMgr::I().GameState == FishingGameState::Play; }, 30);
    PlayFor(1);
    EXPECT_FALSE(WindowDriver::IsVisible("GuideTraceHall", "Btn"));
    const base::Ref<engine::Node> hit = Player.HitAt(finger);
    EXPECT_FALSE(hit && hit->IsChildOf(QEL::UI::WndMgr::Get("GuideTraceHall")->gameObject));
    Player.Thumb.Tap(finger);
    PlayFor(0.5);
    EXPECT_TRUE(WindowDriver::IsShown("GuideTraceHall")) << "the step still waits for its tap";

    Player.Tap("UIFishingGame", "BtnReturn");
    PlayUntil([] { return FishingGameMgr::I().GameState == FishingGameState::None && IsInCity(); }, 30);
    FollowFinger("GuideTraceHall", "guide_finger_hall_again");
    FollowFinger("GuideTraceKitchen", "guide_finger_kitchen_again");
    PlayUntil([] { return WindowDriver::IsShown("UIRationCenter"); }, 10);
}

TEST_F(GuidePlay, AfterARestartAtTheBreakPointOnlyTheRestPlays)
{
    Boot();
    PlayUntil([] { return WindowDriver::IsShown("UIDialog"); }, 120);
    ASSERT_EQ(GuideModel::I().GetBreakPointId(), kOpeningDialogStep);

    QEL::GameApp::I()->Restart();
    PlayUntil([] { return IsInCity(); }, 120);
    // The opening starts again from its root, and its break point leads past the subtitle and the timeline.
    PlayUntil([] { return GuideModel::I().HasForceGuide(); }, 30);
    PlayFor(3);
    EXPECT_FALSE(WindowDriver::IsShown("UIBlackScreenText"));
    EXPECT_EQ(GuideTimelineMgr::I().InPlayData(), nullptr);
    PlayUntil([&] { return ServerFinished() == std::vector<int>{kOpening}; }, 10);
    EXPECT_THAT(GuideModel::I().GetFinishList(), testing::ElementsAre(kOpening));
}

TEST_F(GuidePlay, AStepWhoseAnswerIsLostWithTheConnectionGoesOnAfterTheReconnect)
{
    Boot();
    PlayUntil([] { return WindowDriver::IsShown("UIBlackScreenText"); }, 90);
    // The next step's report is on its way when the connection breaks: the server never reads it.
    PlayUntil([] { return QEL::MessageMgr::IsSending<cspb::StartGuideStepReq>(); }, 30);
    Server.SetFaults({.IsStalled = true});
    Server.ForEachSession([](sandbox::Session& session) { session.Close(); });
    Server.SetFaults({});
    PlayUntil([] { return !QEL::MessageMgr::IsSending<cspb::StartGuideStepReq>(); }, 60);
    PlayUntil([] { return WindowDriver::IsShown("UIDialog"); }, 60);
    TapThroughDialog();
    PlayUntil([&] { return ServerFinished() == std::vector<int>{kOpening}; }, 10);
}

/// A step of the first home at which the player leaves the city, for the world map or the fishing game.
struct LeftAt
{
    const char* Name;
    /// How far the player follows the guide before leaving.
    int Fingers;
    bool ForTheFishingGame;
};

constexpr LeftAt kLeftAt[] = {
    {"TheFingerOnTheBuildButtonForTheWorldMap", 0, false},
    {"TheFingerInTheBuildMenuForTheWorldMap", 1, false},
    {"TheFingerInTheBuildMenuForTheFishingGame", 1, true},
};

class GuideLeftPlay : public testing::WithParamInterface<LeftAt>, public GuidePlay
{};

// The world map and the fishing game take the city's pop-ups down with the city, the build menu that a finger points
// into among them. A guide that went on from where it stood would wait, under its mask, for a menu that only the
// masked HUD opens.
TEST_P(GuideLeftPlay, AGuideWhoseCityWentAwayPlaysItsSegmentAgainOnTheWayBack)
{
    using Q7::ScriptGame::FishingGame::FishingGameMgr;
    using Q7::ScriptGame::FishingGame::FishingGameState;
    Boot();
    TapThroughDialog();
    TapThroughDialog();
    PlayUntil([] { return WindowDriver::IsShown("GuideTraceHud"); }, 30);
    if (GetParam().Fingers > 0) {
        PlayFor(1);
        Player.Tap("GuideTraceHud", "Btn");
        PlayUntil([] { return WindowDriver::IsShown("GuideTraceList"); }, 30);
    }
    PlayFor(1);
    if (GetParam().ForTheFishingGame) {
        FishingGameMgr::City2FishingGame(FishingGameMgr::StoryEntry{0, 20050001, [](bool) {}});
        PlayUntil([] { return FishingGameMgr::I().GameState == FishingGameState::Play; }, 30);
        PlayFor(1);
        Player.Tap("UIFishingGame", "BtnReturn");
        PlayUntil([] { return FishingGameMgr::I().GameState == FishingGameState::None && IsInCity(); }, 30);
    } else {
        WorldMap::Enter(Q7::ScriptCore::BootFlow::WorldMapEntry::Game);
        PlayUntil([] { return WorldMap::IsEntered() && !WindowDriver::IsShown("UIHud"); }, 30);
        PlayFor(2);
        EXPECT_FALSE(WindowDriver::IsShown("UIFTEMask"));
        WorldMap::BackToCity();
        PlayUntil([] { return !WorldMap::IsEntered() && IsInCity() && WindowDriver::IsShown("UIHud"); }, 60);
    }
    // The segment plays from its start: the words, the finger on the build button, the one in the menu.
    TapThroughDialog();
    FollowFinger("GuideTraceHud", std::string("guide-left-") + GetParam().Name + "-hud");
    FollowFinger("GuideTraceList", std::string("guide-left-") + GetParam().Name + "-list");
    TapThroughDialog();
    FollowFinger("GuideTraceConfirm", std::string("guide-left-") + GetParam().Name + "-confirm");
    PlayUntil([&] { return ServerFinished() == std::vector<int>{kOpening, kFirstBuilding}; }, 10);
}

INSTANTIATE_TEST_SUITE_P(Steps, GuideLeftPlay, testing::ValuesIn(kLeftAt),
                         [](const testing::TestParamInfo<LeftAt>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace test
