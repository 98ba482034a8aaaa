#include "game/fishing/FishingGameMgr.h"

#include "boot/app/Boot.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "core/scene/GameSceneMgr.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/scene/CityMgr.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/fishing/FishingGameEntityModule.h"
#include "game/fishing/FishingShark.h"
#include "game/fishing/FishingSpear.h"
#include "game/fishing/UIFishingGame.h"
#include "game/kit/components/UIQteComp.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/storm/StormGameMgr.h"
#include "game/weather/DayNightModule.h"
#include "protocol/messages/city.h"
#include "sandbox/game/Session.h"
#include "script/camera/CameraMgr.h"
#include "support/engine/Finger.h"
#include "support/play/CityPlayTest.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <functional>

namespace test {
namespace {

using Q7::ScriptGame::UnifyWidgetMgr;
using Q7::ScriptGame::City::CityEntityMgr;
using Q7::ScriptGame::City::LCityEntity;
using Q7::ScriptGame::FishingGame::FishingGameEntityModule;
using Q7::ScriptGame::FishingGame::FishingGameMgr;
using Q7::ScriptGame::FishingGame::FishingGameState;

/// Where an image is drawn on the screen: its rectangle, narrowed to its sprite's shape when it keeps that shape.
base::Rect DrawnRectOf(const base::Ref<engine::Node>& node)
{
    base::Rect rect = ScreenRectOf(node);
    const base::Ref<engine::Image> image = node->GetComponent<engine::Image>();
    const base::Ptr<engine::Sprite> sprite = image ? image->GetSprite() : nullptr;
    if (!image || !image->PreserveAspect() || !sprite || sprite->Size().y <= 0) {
        return rect;
    }
    const float aspect = sprite->Size().x / sprite->Size().y;
    if (rect.width > rect.height * aspect) {
        const float width = rect.height * aspect;
        rect.x += (rect.width - width) / 2;
        rect.width = width;
    } else {
        const float height = rect.width / aspect;
        rect.y += (rect.height - height) / 2;
        rect.height = height;
    }
    return rect;
}

/// The fishing game, reached from the shark that circles the city and played through the throw button.
class FishingPlay : public CityPlayTest
{
protected:
    static FishingGameMgr& Game() { return FishingGameMgr::I(); }

    static base::Ptr<LCityEntity> Shark()
    {
        for (const auto& entity : CityEntityMgr::I().GetLCityEntities()) {
            if (entity && entity->UnitType() == XCfg::CityUnitType::I().Shark()) {
                return entity;
            }
        }
        return nullptr;
    }

    static bool IsPlaying()
    {
        const auto& shark = FishingGameEntityModule::I().RShark;
        return Game().GameState == FishingGameState::Play && WindowDriver::IsShown("UIFishingGame") && shark &&
               shark->IsLoaded();
    }

    static int SharkHP()
    {
        const auto& shark = FishingGameEntityModule::I().LShark;
        return shark ? shark->CurHP : -1;
    }

    /// Taps the shark's bubble over the sea, and plays until the game runs.
    void SwimOut()
    {
        PlayUntil(
            [] { return Shark() && Shark()->BubbleId() != 0 && UnifyWidgetMgr::I().IsOpened(Shark()->BubbleId()); },
            30);
        const int64_t bubble = Shark()->BubbleId();
        PlayUntil([&] { return UnifyWidgetMgr::I().GetBubbleGameObject(bubble) != nullptr; }, 10);
        PlayFor(0.5);
        const base::Ref<engine::Node> root = UnifyWidgetMgr::I().GetBubbleGameObject(bubble);
        const base::Ref<engine::Node> target = root->Find("Root/Bg") ? root->Find("Root/Bg") : root->Find("Root/BG");
        ASSERT_TRUE(target);
        Player.Tap(target);
        PlayUntil([] { return IsPlaying(); }, 30);
        PlayFor(1);
    }

    /// Holds the throw button for `seconds` and lets go. The charge takes half a second, and the gauge's pointer
    /// then crosses the bar in one, so a second's hold stops it in the middle.
    void HoldAndRelease(double seconds)
    {
        Player.Thumb.Press(ScreenCentreOf(Player.Find("UIFishingGame", "BtnAttackFar")));
        PlayFor(seconds);
        Player.Thumb.Release();
    }

    /// A throw that the gauge calls good, and the flight of its spear.
    void Hit()
    {
        HoldAndRelease(1.0);
        PlayFor(1.0);
    }

    int FinishRequests() const { return static_cast<int>(Server.Received<cspb::ForkSharkGameFinishReq>().size()); }
};

TEST_F(FishingPlay, AFingerHeldStillOnTheBubbleWhileTheSharkSwimsOffStillOpensTheGame)
{
    EnterCity();
    PlayUntil([] { return Shark() && Shark()->BubbleId() != 0 && UnifyWidgetMgr::I().IsOpened(Shark()->BubbleId()); },
              30);
    const int64_t bubble = Shark()->BubbleId();
    PlayUntil([&] { return UnifyWidgetMgr::I().GetBubbleGameObject(bubble) != nullptr; }, 10);
    PlayFor(1);
    const base::Ref<engine::Node> root = UnifyWidgetMgr::I().GetBubbleGameObject(bubble);
    const base::Ref<engine::Node> target = root->Find("Root/Bg") ? root->Find("Root/Bg") : root->Find("Root/BG");
    ASSERT_TRUE(target);
    const base::Vector2 pressed = ScreenCentreOf(target);
    Player.Thumb.Press(pressed);
    PlayFor(0.6);
    // The bubble has left the finger by more than its own width.
    EXPECT_GT(base::Vector2::Distance(ScreenCentreOf(target), pressed), ScreenRectOf(target).width);
    Player.Thumb.Release();
    PlayUntil([] { return IsPlaying(); }, 30);
}

TEST_F(FishingPlay, ATapThatLandsWhereTheSwimmingSharksBubbleWasAMomentAgoStillOpensTheGame)
{
    EnterCity();
    // The HUD's button brings the shark into view; it swims on under the camera.
    PlayUntil([&] { return Player.IsVisible("UIHud", "LeftBtns/SharkBtn"); }, 10);
    Player.Tap("UIHud", "LeftBtns/SharkBtn");
    const int64_t bubble = Shark()->BubbleId();
    base::Ref<engine::Node> target;
    const base::Vector2 screen(static_cast<float>(engine::Camera::Main()->PixelWidth()),
                               static_cast<float>(engine::Camera::Main()->PixelHeight()));
    const base::Rect middle(screen.x * 0.25F, screen.y * 0.3F, screen.x * 0.5F, screen.y * 0.4F);
    PlayUntil(
        [&] {
            const base::Ref<engine::Node> root = UnifyWidgetMgr::I().GetBubbleGameObject(bubble);
            target = root ? root->Find("Root/Bg") : nullptr;
            return target && middle.Contains(ScreenCentreOf(target));
        },
        5);
    // The eye sees the bubble here; by the time the finger comes down the bubble has left that place.
    const base::Vector2 seen = ScreenCentreOf(target);
    const float width = ScreenRectOf(target).width;
    PlayUntil([&] { return base::Vector2::Distance(ScreenCentreOf(target), seen) > width * 0.8F; }, 2);
    EXPECT_FALSE(ScreenRectOf(target).Contains(seen)) << "the finger misses the bubble that it sees";
    Screenshot("fishing-bubble-tapped-behind");
    Player.Thumb.Tap(seen);
    PlayUntil([] { return IsPlaying(); }, 30);
}

TEST_F(FishingPlay, TheSharksBubbleOpensTheGameWhoseGoodThrowsKillItAndTheRewardLeadsBackToTheCity)
{
    EnterCity();
    const int64_t sharkUnit = Shark()->ID();
    SwimOut();
    EXPECT_EQ(Game().UnitId(), sharkUnit);
    EXPECT_EQ(Game().GameScene, "Q7_FightFish_Sun");
    EXPECT_FALSE(WindowDriver::IsShown("UIHud"));
    EXPECT_EQ(SharkHP(), 3);
    Screenshot("fishing-sun");
    // The raft's hit points, one marker each.
    EXPECT_EQ(QEL::UI::WndMgr::Get<Q7::ScriptGame::FishingGame::UIFishingGame>()->RaftHPMarkerCount(), 3);

    HoldAndRelease(1.0);
    PlayFor(0.2);
    ASSERT_EQ(FishingGameEntityModule::I().Spears().size(), 1U);
    EXPECT_TRUE(FishingGameEntityModule::I().Spears().front()->Enable());
    Screenshot("fishing-spear-in-flight");
    PlayFor(0.8);
    EXPECT_EQ(SharkHP(), 2);
    Hit();
    Hit();
    EXPECT_EQ(SharkHP(), 0);
    // Every hit leaves its spear in the shark.
    EXPECT_EQ(FishingGameEntityModule::I().Spears().size(), 3U);
    EXPECT_FALSE(Player.IsVisible("UIFishingGame", "BtnAttackFar"));

    // Its death plays out; then the server hears of the win once and answers with the catch.
    PlayUntil([] { return WindowDriver::IsShown("UIFishingGameReward"); }, 10);
    PlayFor(1);
    EXPECT_EQ(FinishRequests(), 1);
    const auto request = Server.Received<cspb::ForkSharkGameFinishReq>().front();
    EXPECT_TRUE(request->isWin);
    EXPECT_EQ(request->unitID, sharkUnit);
    EXPECT_EQ(request->parentType, cspb::ForkSharkParentType::SharkUnit);
    EXPECT_EQ(request->killFishNum.at(20040001), 1);
    EXPECT_EQ(Player.Text("UIFishingGameReward", "TextTitle"), "The shark is yours!");
    EXPECT_EQ(Player.Text("UIFishingGameReward", "CatchCount"), "30");
    // The catch's cell shows its amount, in a label large enough for it.
    const base::Ref<engine::Node> rewards = Player.Find("UIFishingGameReward", "Rewards");
    base::Ref<engine::Node> cell;
    for (int i = 0; i < rewards->ChildCount() && !cell; ++i) {
        cell = rewards->GetChild(i)->ActiveSelf() ? rewards->GetChild(i) : nullptr;
    }
    ASSERT_TRUE(cell);
    const base::Ref<QEL::UI::QELText> amount = cell->Find("Count")->GetComponent<QEL::UI::QELText>();
    EXPECT_EQ(amount->GetText(), "30");
    const base::Rect amountRect = amount->GetNode()->GetComponent<engine::RectTransform>()->LocalRect();
    EXPECT_LE(amount->PreferredWidth(), amountRect.width);
    EXPECT_LE(amount->PreferredHeight(), amountRect.height);
    Screenshot("fishing-reward");

    Player.Tap("UIFishingGameReward", "ConfirmBtn");
    PlayUntil([] { return Game().GameState == FishingGameState::None && IsInCity() && WindowDriver::IsShown("UIHud"); },
              10);
    PlayFor(1);
    EXPECT_FALSE(WindowDriver::IsShown("UIFishingGame"));
    EXPECT_EQ(CurrentScene(), "Q7_City_01");
    // The caught shark left the sea.
    EXPECT_EQ(Shark(), nullptr);
    EXPECT_EQ(FinishRequests(), 1);
    Screenshot("fishing-back-in-the-city");
}

TEST_F(FishingPlay, TheGaugeShowsItsGoodAndPerfectAreasWhereTheVerdictTakesThePointer)
{
    EnterCity();
    SwimOut();
    const base::Ref<engine::Node> content = Player.Find("UIFishingGame", "GoQTEContent");
    const base::Ref<Q7::ScriptGame::UIQteComp> gauge = content->GetComponent<Q7::ScriptGame::UIQteComp>();
    const base::Ref<engine::Node> pointer = Player.Find("UIFishingGame", "GoQTEContent/Pointer");
    const base::Rect bar = DrawnRectOf(Player.Find("UIFishingGame", "GoQTEContent/Bg"));
    const base::Rect good = DrawnRectOf(Player.Find("UIFishingGame", "GoQTEContent/Bg/Good"));
    const base::Rect perfect = DrawnRectOf(Player.Find("UIFishingGame", "GoQTEContent/Bg/Perfect"));

    // Walk the whole sweep a frame at a time, noting where the verdict begins and ends to call the pointer good.
    struct Span
    {
        float first = -1;
        float last = -1;
        void Note(bool in, float x)
        {
            if (in) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
    } goodSpan, perfectSpan;
    float step = 0;
    float previous = -1;
    Player.Thumb.Press(ScreenCentreOf(Player.Find("UIFishingGame", "BtnAttackFar")));
    PlayUntil([&] { return gauge->Stage() == Q7::ScriptGame::QteStage::Start; }, 2);
    for (int frame = 0; frame < 90; ++frame) {
        PlayFrame();
        const float x = ScreenCentreOf(pointer).x;
        EXPECT_TRUE(x >= bar.x && x <= bar.XMax()) << "the pointer leaves the bar at " << x;
        goodSpan.Note(gauge->IsInGoodRange(), x);
        perfectSpan.Note(gauge->IsInPerfectRange(), x);
        step = previous < 0 ? step : std::max(step, x - previous);
        previous = x;
    }
    // The white marks stand at the green's ends.
    EXPECT_NEAR(ScreenCentreOf(Player.Find("UIFishingGame", "GoQTEContent/GoodL")).x, good.x, 1);
    EXPECT_NEAR(ScreenCentreOf(Player.Find("UIFishingGame", "GoQTEContent/GoodR")).x, good.XMax(), 1);
    Screenshot("fishing-gauge-at-its-end");
    Player.Thumb.Release();
    PlayFor(1);
    ASSERT_GT(step, 0);
    EXPECT_NEAR(goodSpan.first, good.x, step);
    EXPECT_NEAR(goodSpan.last, good.XMax(), step);
    EXPECT_NEAR(perfectSpan.first, perfect.x, step);
    EXPECT_NEAR(perfectSpan.last, perfect.XMax(), step);
}

TEST_F(FishingPlay, AShortPressThrowsNothingAMissLeavesTheSharkWholeAndTheReturnButtonGivesUp)
{
    EnterCity();
    SwimOut();
    // Above the throw button, clear of it, of the gauge and of the raft's lives, the game says how it is thrown.
    ASSERT_TRUE(Player.IsVisible("UIFishingGame", "BtnAttackFar/Hint"));
    EXPECT_EQ(Player.Text("UIFishingGame", "BtnAttackFar/Hint/Text"), "Hold to aim, let go to throw");
    const base::Rect hint = ScreenRectOf(Player.Find("UIFishingGame", "BtnAttackFar/Hint"));
    const base::Rect screen(0, 0, static_cast<float>(engine::Camera::Main()->PixelWidth()),
                            static_cast<float>(engine::Camera::Main()->PixelHeight()));
    EXPECT_TRUE(screen.Contains(hint.Min()) && screen.Contains(hint.Max() - base::Vector2(1, 1)));
    for (const char* other : {"AttackContent", "GoQTEContent/Bg", "RaftHP", "TextTime"}) {
        EXPECT_FALSE(hint.Overlaps(ScreenRectOf(Player.Find("UIFishingGame", other)))) << other;
    }
    Screenshot("fishing-hold-hint");

    // Let go before the charge is full: no throw, and the next press may come at once.
    HoldAndRelease(0.2);
    PlayFor(0.2);
    EXPECT_TRUE(FishingGameEntityModule::I().Spears().empty());

    // The pointer has hardly left the bar's end: a miss, whose spear sinks beside the shark and is used again.
    HoldAndRelease(0.55);
    PlayFor(1);
    ASSERT_EQ(FishingGameEntityModule::I().Spears().size(), 1U);
    EXPECT_TRUE(FishingGameEntityModule::I().Spears().front()->CanReuse());
    EXPECT_EQ(SharkHP(), 3);
    HoldAndRelease(0.55);
    PlayFor(1);
    EXPECT_EQ(FishingGameEntityModule::I().Spears().size(), 1U);
    Screenshot("fishing-missed");

    Player.Tap("UIFishingGame", "BtnReturn");
    PlayUntil([] { return Game().GameState == FishingGameState::None && IsInCity() && WindowDriver::IsShown("UIHud"); },
              10);
    EXPECT_EQ(FinishRequests(), 0);
    // The shark is still out there, and can be fished again.
    ASSERT_NE(Shark(), nullptr);
    SwimOut();
    EXPECT_EQ(SharkHP(), 3);
}

TEST_F(FishingPlay, AReconnectDuringTheGameEndsItAsTheWayBackWouldAndTheCityComesBackWhole)
{
    EnterCity();
    SwimOut();
    // The reconnect enters the city again, and its scene takes the game's sea with it.
    Server.ForEachSession([](sandbox::Session& session) { session.Close(); });
    PlayUntil([&] { return Log.Count("FlowController: ReConnectFlow, code: Success") == 1; }, 60);
    PlayUntil([] { return Game().GameState == FishingGameState::None && IsInCity() && WindowDriver::IsShown("UIHud"); },
              10);
    PlayFor(2);
    Screenshot("fishing-home-after-a-reconnect");
    EXPECT_FALSE(WindowDriver::IsShown("UIFishingGame"));
    EXPECT_TRUE(Q7::ScriptCore::CameraMgr::I().IsCameraValid());
    // The city takes taps again: a building opens its ring, and moves the camera when it stands off the screen.
    TapRing(XCfg::BuildingIDType::ExploreHut, XCfg::BuildingBtnType::BtnUpgrade);
    Player.WaitFor("UIBuildingUpgrade");
}

TEST_F(FishingPlay, TheWayToTheGameAskedWhileTheWayOutToTheSeaStillRunsIsRefused)
{
    EnterCity();
    PlayUntil([] { return Shark() != nullptr; }, 30);
    Player.Tap("UIHud", "SceneBtn");
    PlayUntil([] { return WindowDriver::IsShown("UIExplorationHud"); }, 10);
    // As the shark's bubble does when a tap reaches it before the city's bubbles have gone.
    FishingGameMgr::City2FishingGame(std::any(base::Ptr<LCityEntity>(Shark())));
    PlayUntil([&] { return Log.Count("FlowController: city2explore, code: Success") == 1; }, 10);
    PlayFor(2);
    EXPECT_EQ(Game().GameState, FishingGameState::None);
    EXPECT_FALSE(WindowDriver::IsShown("UIFishingGame"));
    EXPECT_TRUE(WindowDriver::IsShown("UIExplorationHud"));
}

TEST_F(FishingPlay, TheGamesOfTheCityAndTheirWaysBackAskedForAtSeaAreRefusedAndTheSeaStays)
{
    EnterCity();
    PlayUntil([] { return Shark() != nullptr; }, 30);
    Player.Tap("UIHud", "SceneBtn");
    PlayUntil([&] { return Log.Count("FlowController: city2explore, code: Success") == 1; }, 30);
    PlayUntil([] { return WindowDriver::IsShown("UIExplorationHud"); }, 10);
    PlayFor(1);
    // As the GM panel's commands ask for them, from wherever the player is: the games, and the ways back from them.
    FishingGameMgr::City2FishingGame(std::any(base::Ptr<LCityEntity>(Shark())));
    Q7::ScriptGame::StormGame::StormGameMgr::City2Storm();
    FishingGameMgr::FishingGame2City();
    Q7::ScriptGame::StormGame::StormGameMgr::Storm2City();
    PlayFor(3);
    EXPECT_EQ(Log.Count("is refused: the city is not on"), 2);
    EXPECT_EQ(Log.Count("is refused: the game is not on"), 2);
    EXPECT_FALSE(Q7::ScriptGame::City::CityMgr::I().IsActive());
    EXPECT_FALSE(WindowDriver::IsShown("UIHud"));
    EXPECT_EQ(Game().GameState, FishingGameState::None);
    EXPECT_FALSE(WindowDriver::IsShown("UIFishingGame"));
    EXPECT_EQ(QEL::GameSceneMgr::I().AdditiveScene(), Q7::ScriptGame::Exploration::ExplorationMgr::MapSceneName);
    EXPECT_TRUE(WindowDriver::IsShown("UIExplorationHud"));
    EXPECT_TRUE(Q7::ScriptCore::CameraMgr::I().IsCameraValid());

    // The way home leaves no window of the sea over the city.
    Player.Tap("UIExplorationHud", "ReturnBtn");
    PlayUntil([] { return IsInCity() && WindowDriver::IsShown("UIHud"); }, 30);
    PlayFor(1);
    EXPECT_FALSE(WindowDriver::IsShown("UIExplorationHud"));
}

// During the game the city's camera has no scene to move over, yet a guide that began in the city goes on over the
// game, and the city's entities still take its traces' taps: each way of moving the camera over the city then moves
// nothing, where it read the settings that the game had taken and threw. Back in the city they move it again.
TEST_F(FishingPlay, TheCitysCameraMovesAskedForDuringTheGameMoveNothingAndMoveItAgainBackInTheCity)
{
    using Q7::ScriptCore::CameraMgr;
    using Q7::ScriptCore::CameraModeType;
    EnterCity();
    SwimOut();
    CameraMgr& camera = CameraMgr::I();
    ASSERT_FALSE(camera.IsCameraValid());
    const CameraModeType during = camera.CurrentModeType();
    const base::Vector3 target{4, 0, 6};
    const std::vector<std::pair<const char*, std::function<void()>>> moves = {
        {"the scene's default view", [&] { camera.SwitchStartFocusOnSceneDefault(true); }},
        {"the scene's default view in a time", [&] { camera.SwitchStartFocusOnSceneDefault(0.5f); }},
        {"a place", [&] { camera.SwitchStartFocusOnByPos(target); }},
        {"a height", [&] { camera.SwitchStartFocusOnByHeight(); }},
        {"a place above a window", [&] { camera.SwitchStartFocusOnByPosWithScreen(target, 400); }},
    };
    for (const auto& [name, move] : moves) {
        EXPECT_NO_THROW(move()) << name;
        EXPECT_EQ(camera.CurrentModeType(), during) << name;
    }

    Player.Tap("UIFishingGame", "BtnReturn");
    PlayUntil([] { return Game().GameState == FishingGameState::None && IsInCity() && WindowDriver::IsShown("UIHud"); },
              10);
    ASSERT_TRUE(camera.IsCameraValid());
    camera.SwitchStartFocusOnByPos(target);
    EXPECT_EQ(camera.CurrentModeType(), CameraModeType::FocusOn);
}

TEST_F(FishingPlay, TheBuildMenuLeftOpenClosesAsTheGameBeginsSoNothingIsPlacedOnTheSea)
{
    EnterCity();
    Player.Tap("UIHud", "BuildBtn");
    Player.WaitFor("UICreateBuilding");
    SwimOut();
    EXPECT_FALSE(WindowDriver::IsShown("UICreateBuilding"));
    Player.Tap("UIFishingGame", "BtnReturn");
    PlayUntil([] { return Game().GameState == FishingGameState::None && IsInCity() && WindowDriver::IsShown("UIHud"); },
              10);
    EXPECT_FALSE(WindowDriver::IsShown("UICreateBuilding"));
    Player.Tap("UIHud", "BuildBtn");
    Player.WaitFor("UICreateBuilding");
}

TEST_F(FishingPlay, AtNightTheStormySceneOpensAndAGameWhoseTimeRunsOutIsLost)
{
    EnterCity();
    Q7::ScriptGame::Weather::DayNightModule::I().EnableServerTime(false, false);
    Q7::ScriptGame::Weather::DayNightModule::I().SetDayHour(22);
    SwimOut();
    EXPECT_EQ(Game().GameScene, "Q7_FightFish_Storm");
    Screenshot("fishing-storm");

    // The clock runs out with the shark alive: the server hears of a loss once, and nothing is caught.
    PlayUntil([] { return WindowDriver::IsShown("UIFishingGameReward"); }, 100);
    PlayFor(1);
    EXPECT_EQ(FinishRequests(), 1);
    EXPECT_FALSE(Server.Received<cspb::ForkSharkGameFinishReq>().front()->isWin);
    EXPECT_EQ(Server.Received<cspb::ForkSharkGameFinishReq>().front()->killFishNum.at(20040001), 0);
    EXPECT_EQ(Player.Text("UIFishingGameReward", "TextTitle"), "The shark got away");
    EXPECT_EQ(Player.Text("UIFishingGameReward", "CatchCount"), "0");
    Screenshot("fishing-time-out");
    Player.Tap("UIFishingGameReward", "ConfirmBtn");
    PlayUntil([] { return Game().GameState == FishingGameState::None && IsInCity() && WindowDriver::IsShown("UIHud"); },
              10);
    EXPECT_NE(Shark(), nullptr);
}

TEST_F(FishingPlay, AGameWithoutItsRowGivesThePlayerTheCityBack)
{
    EnterCity();
    bool told = false;
    FishingGameMgr::City2FishingGame(FishingGameMgr::StoryEntry{0, 99, [&](bool) { told = true; }});
    PlayFor(2);
    EXPECT_EQ(Game().GameState, FishingGameState::None);
    EXPECT_TRUE(IsInCity());
    EXPECT_TRUE(WindowDriver::IsShown("UIHud"));
    EXPECT_FALSE(WindowDriver::IsShown("UIFishingGame"));
    EXPECT_FALSE(told);
    // The city still takes the shark's bubble.
    SwimOut();
    EXPECT_EQ(SharkHP(), 3);
}

TEST_F(FishingPlay, AGameSceneWithoutItsSpearArmIsNotEnteredAndThePlayerGetsTheCityBack)
{
    EnterCity();
    // The scene as a damaged bundle would give it: the arm under the camera is gone before the game looks for it.
    const base::Ptr<base::Object> damage = base::New<base::Object>();
    const auto removeTheArm = [](const std::string& name, const std::string&) {
        const base::Ref<engine::Scene> scene = engine::SceneManager::FindScene(name);
        if (!scene) {
            return;
        }
        for (const base::Ptr<engine::Node>& root : scene->Roots()) {
            if (root->Name == "FishingCamera") {
                engine::DestroyImmediate(root->Find("Mesh_Com_Spear"));
            }
        }
    };
    QEL::GameSceneMgr::I().RegisterSceneLoadUnload({damage, removeTheArm});
    bool told = false;
    FishingGameMgr::City2FishingGame(FishingGameMgr::StoryEntry{0, 20050001, [&](bool) { told = true; }});
    PlayFor(3);
    EXPECT_EQ(Game().GameState, FishingGameState::None);
    EXPECT_TRUE(Game().GameScene.empty());
    EXPECT_TRUE(IsInCity());
    EXPECT_TRUE(WindowDriver::IsShown("UIHud"));
    EXPECT_FALSE(WindowDriver::IsShown("UIFishingGame"));
    EXPECT_FALSE(FishingGameEntityModule::I().RShark);
    EXPECT_FALSE(told);
    EXPECT_EQ(Log.Count("Find Mesh_Com_Spear in Q7_FightFish_"), 1);
}

TEST_F(FishingPlay, ALogOutDuringAGameLeavesNothingRunningAndTheNextGameStarts)
{
    EnterCity();
    SwimOut();
    Q7::ScriptCore::Boot::I()->Restart();
    PlayUntil([&] { return IsInCity() && Player.IsShown("UIHud"); }, 120);
    EXPECT_EQ(Game().GameState, FishingGameState::None);
    EXPECT_FALSE(Game().IsActive());
    EXPECT_FALSE(WindowDriver::IsShown("UIFishingGame"));
    PlayFor(2);
    SwimOut();
    EXPECT_EQ(SharkHP(), 3);
    Player.Tap("UIFishingGame", "BtnReturn");
    PlayUntil([] { return Game().GameState == FishingGameState::None && IsInCity(); }, 10);
}

} // namespace
} // namespace test
