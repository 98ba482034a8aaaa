#include "game/storm/StormGameMgr.h"

#include "boot/app/Boot.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "core/events/EventMgr.h"
#include "core/scene/GameSceneMgr.h"
#include "engine/audio/Audio.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Light.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/BgmAudioModule.h"
#include "game/city/building/RStormBuilding.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/hud/reward/RewardAnimCtrl.h"
#include "game/hud/reward/UIReward.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/storm/RepairSystem.h"
#include "game/storm/ScoreSystem.h"
#include "game/storm/StormEvents.h"
#include "game/storm/StormGameEntityModule.h"
#include "game/storm/StormGamePlayModule.h"
#include "game/weather/DayNightCycle.h"
#include "game/weather/WeatherBase.h"
#include "game/weather/WeatherModule.h"
#include "game/weather/WeatherSeason.h"
#include "net/time/GameTime.h"
#include "protocol/messages/city.h"
#include "protocol/messages/common.h"
#include "protocol/messages/player.h"
#include "sandbox/city/City.h"
#include "sandbox/city/rules/Storms.h"
#include "support/base/ExpectedErrors.h"
#include "support/play/CityPlayTest.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/WndMgr.h"
#include "water/buoyancy/HV_Buoyancy.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace test {
namespace {

using Q7::ScriptGame::UnifyWidgetMgr;
using Q7::ScriptGame::City::CityEntityMgr;
using Q7::ScriptGame::City::RStormBuilding;
using Q7::ScriptGame::StormGame::RepairState;
using Q7::ScriptGame::StormGame::StormGameEntityModule;
using Q7::ScriptGame::StormGame::StormGameMgr;
using Q7::ScriptGame::StormGame::StormGamePlayModule;
using Q7::ScriptGame::StormGame::StormState;
using Q7::ScriptGame::Weather::WeatherModule;
using WeatherType = Q7::ScriptGame::WeatherUtils::WeatherType;

constexpr int kFirstStorm = 20010001;

/// The storm over the city: its alert and preparation in the HUD, the storm game played through touches, and the
/// weather that the city keeps afterwards.
class StormPlay : public CityPlayTest
{
protected:
    static StormGameMgr& Storm() { return StormGameMgr::I(); }
    static bool IsPlaying() { return Storm().CurrentGameState() == StormGameMgr::GameState::Playing; }

    void StartStorm()
    {
        OnCity([](sandbox::City& city) { sandbox::storms::Begin(city, kFirstStorm); });
        PlayUntil([] { return Storm().CurrentStormState() == StormState::Prepare; }, 10);
        PlayFor(1);
    }

    /// The preparation's reward taken, as a player who collected it in the entrance.
    void TakePreparationReward()
    {
        OnCity([](sandbox::City& city) {
            city.Storm.IsPrepareRewardDrawn = true;
            sandbox::storms::SendOnline(city);
        });
        PlayUntil([] { return Storm().IsDrawPrepareReward(); }, 10);
        PlayFor(1);
    }

    void SkipToStorm()
    {
        OnCity([](sandbox::City& city) { sandbox::storms::SkipToStorm(city); });
        PlayUntil([] { return Storm().CurrentStormState() == StormState::Storm; }, 10);
        PlayFor(1);
    }

    /// Into the storm game from the entrance window, which the HUD's alert opens.
    void EnterStormGame()
    {
        Player.Tap("UIHud", "Storm/AlertStorm");
        Player.WaitFor("UIStormGameEntrance");
        PlayFor(1);
        Player.Tap("UIStormGameEntrance", "Enter/BtnEnter");
        PlayUntil([] { return IsPlaying() && WindowDriver::IsShown("UIStormGameHud"); }, 30);
    }

    /// A piece of debris afloat on the storm's sea, once the storm has thrown one.
    static base::Ref<engine::Node> Debris()
    {
        const auto weather = WeatherModule::I().DayNightCycleImpl();
        const base::Ref<engine::Node> impacts = weather ? weather->GetNode()->Find("Effects/Impact") : nullptr;
        if (!impacts) {
            return nullptr;
        }
        for (const base::Ptr<engine::Node>& child : impacts->Children()) {
            if (child->ActiveInHierarchy() && child->GetComponent<HVN::HV_Buoyancy>()) {
                return base::Ref<engine::Node>(child);
            }
        }
        return nullptr;
    }

    /// A storm building with its damage bubble open, once one shows.
    static base::Ptr<RStormBuilding> Damaged()
    {
        for (const int64_t id : StormGameEntityModule::I().GetGameEntities()) {
            const auto building = CityEntityMgr::I().OneRCityEntity<RStormBuilding>(id);
            Q7::ScriptGame::StormGame::RepairState state = RepairState::Intact;
            const auto& repairs = StormGamePlayModule::I().RepairSystem;
            if (building && repairs && repairs->GetTargetState(id, state) && state == RepairState::Damaged &&
                building->WidgetId() != 0 && UnifyWidgetMgr::I().GetBubbleGameObject(building->WidgetId())) {
                return building;
            }
        }
        return nullptr;
    }

    /// Whether the weather scene shows the weather, its fade over.
    static bool Shows(WeatherType weather)
    {
        const base::Ref<engine::Node> sun = engine::SceneManager::FindWithTag("Weather");
        const base::Ref<engine::Node> node = sun ? sun->Find("Season") : nullptr;
        const auto season = node ? node->GetComponent<Q7::ScriptGame::WeatherSeason>() : nullptr;
        return season && season->CurrentWeatherObject() && season->CurrentWeatherObject()->WeatherType == weather &&
               !season->NextWeatherObject();
    }

    /// The drops that fall in the scene's weather of that name.
    static int RainDrops(const std::string& weather)
    {
        const base::Ref<engine::Node> sun = engine::SceneManager::FindWithTag("Weather");
        const base::Ref<engine::Node> drops = sun ? sun->Find("Season/" + weather + "/Drops") : nullptr;
        const auto particles = drops ? drops->GetComponent<engine::ParticleSystem>() : nullptr;
        return particles ? particles->ParticleCount() : -1;
    }

    void TapWidget(int64_t id)
    {
        const base::Ref<engine::Node> bubble = UnifyWidgetMgr::I().GetBubbleGameObject(id);
        ASSERT_TRUE(bubble);
        // A bar bubble takes taps on its "Normal" part.
        const base::Ref<engine::Node> target = bubble->Find("Normal") ? bubble->Find("Normal") : bubble;
        Player.Tap(target);
    }
};

TEST_F(StormPlay, TheAlertLeadsIntoTheGameWhereAttacksHitRepairsScoreAndTheCityKeepsTheStormsRain)
{
    EnterCity();
    StartStorm();
    // Both preparation quests are done at once: the alert offers their reward.
    PlayUntil([&] { return Player.IsVisible("UIHud", "StormReward/Alert"); }, 5);
    Screenshot("storm-alert-reward");
    Player.Tap("UIHud", "StormReward/Alert");
    Player.WaitFor("UIStormGameEntrance");
    PlayFor(1);
    EXPECT_TRUE(Player.IsVisible("UIStormGameEntrance", "Prepare/Tasks"));
    Screenshot("storm-entrance-tasks");
    // Each task's icon stands beside its words, not over them; the words name the buildings as the town does.
    std::vector<std::string> tasks;
    const std::function<void(const base::Ref<engine::Node>&)> look = [&](const base::Ref<engine::Node>& node) {
        const base::Ref<engine::Node> icon = node->Find("Icon");
        const base::Ref<engine::Node> words = node->Find("LabDesc");
        if (icon && words && node->ActiveInHierarchy()) {
            tasks.push_back(words->GetComponent<QEL::UI::QELText>()->GetText());
            EXPECT_FALSE(ScreenRectOf(icon).Overlaps(ScreenRectOf(words)));
            return;
        }
        for (const base::Ptr<engine::Node>& child : node->Children()) {
            look(child);
        }
    };
    look(Player.Find("UIStormGameEntrance", "Prepare/Tasks"));
    std::ranges::sort(tasks);
    EXPECT_EQ(tasks, (std::vector<std::string>{"Keep a cabin (1/1)", "Keep the Harbour Hall (1/1)"}));
    Player.Tap("UIStormGameEntrance", "Prepare/Reward/BtnGet");
    PlayUntil([] { return Storm().IsDrawPrepareReward(); }, 10);
    // The reward's box comes over the window; a tap anywhere lets its items fly home.
    PlayUntil([&] { return Player.IsShown("UIReward"); }, 10);
    PlayUntil([] { return QEL::UI::WndMgr::Get<Q7::ScriptGame::Reward::UIReward>()->AnimCtrl()->IsFinish(); }, 10);
    Player.Thumb.Tap(base::Vector2(60, 60));
    PlayUntil([&] { return !Player.IsShown("UIReward"); }, 10);
    PlayFor(1);
    EXPECT_TRUE(Player.IsVisible("UIStormGameEntrance", "Prepare/Reward/RewardCheck"));
    Player.Tap("UIStormGameEntrance", "titleBg/CloseBtn");
    PlayFor(1);

    // The storm brings rain to the city, and the entrance now leads into the game.
    SkipToStorm();
    EXPECT_EQ(WeatherModule::I().CurrentWeather, WeatherType::SmallRain);
    PlayFor(4);
    EXPECT_GT(RainDrops("Rain"), 50) << "the light rain has faded in";
    Screenshot("storm-city-rain");
    // The raging storm's arrow bobs in the alert's top right corner, clear of its words.
    {
        const base::Ref<engine::Node> arrow = Player.Find("UIHud", "Storm/AlertStorm/Arrow/Icon");
        const base::Rect words = ScreenRectOf(Player.Find("UIHud", "Storm/AlertStorm/LabStormEvent"));
        const base::Rect alert = ScreenRectOf(Player.Find("UIHud", "Storm/AlertStorm"));
        float lowest = alert.YMax();
        float highest = alert.y;
        for (int frame = 0; frame < 60; ++frame) {
            PlayFrame();
            const base::Rect rect = ScreenRectOf(arrow);
            EXPECT_FALSE(rect.Overlaps(words)) << "frame " << frame;
            EXPECT_GT(rect.x, alert.x + alert.width / 2) << "frame " << frame;
            lowest = std::min(lowest, rect.y);
            highest = std::max(highest, rect.y);
            if (rect.Overlaps(words)) {
                break;
            }
        }
        EXPECT_GT(highest - lowest, 2) << "the arrow bobs";
    }
    EnterStormGame();
    EXPECT_EQ(QEL::GameSceneMgr::I().AdditiveScene(), StormGameMgr::SceneName);
    EXPECT_EQ(WeatherModule::I().CurrentWeather, WeatherType::Storm);
    PlayFor(2);
    EXPECT_GT(RainDrops("Storm"), 100);
    Screenshot("storm-game-countdown");

    // The first waves damage buildings; a tap on a damage bubble sends a worker, whose repair scores.
    PlayUntil([] { return Damaged() != nullptr; }, 40);
    Screenshot("storm-game-damage");
    const base::Ptr<RStormBuilding> damaged = Damaged();
    TapWidget(damaged->WidgetId());
    PlayUntil([&] { return !damaged->Repairers() || !damaged->Repairers()->empty(); }, 5);
    PlayFor(1);
    Screenshot("storm-game-repair");
    PlayUntil([] { return StormGamePlayModule::I().ScoreSystem && StormGamePlayModule::I().ScoreSystem->Score > 0; },
              20);

    // Near the end a notice says that the storm passes, clear of the counters.
    PlayUntil([&] { return Player.IsVisible("UIStormGameHud", "FinishSoon"); }, 90);
    const base::Rect notice = ScreenRectOf(Player.Find("UIStormGameHud", "FinishSoon"));
    for (const char* counter : {"Score", "Time", "Survive", "Workers"}) {
        EXPECT_FALSE(notice.Overlaps(ScreenRectOf(Player.Find("UIStormGameHud", counter)))) << counter;
    }
    Screenshot("storm-game-finish-soon");

    // At the end the stars are given and sent; the result window leads home.
    PlayUntil([&] { return Player.IsShown("UIStormGameReward"); }, 90);
    PlayUntil([] { return Storm().FinishData() != nullptr; }, 10);
    PlayFor(1);
    EXPECT_GE(StormGamePlayModule::I().ScoreSystem->Star, 1);
    Screenshot("storm-game-result");
    Player.Tap("UIStormGameReward", "BtnConfirm");
    PlayUntil([] { return IsInCity() && WindowDriver::IsShown("UIHud") && !IsPlaying(); }, 30);
    PlayFor(2);
    EXPECT_EQ(Storm().CurrentGameState(), StormGameMgr::GameState::None);
    EXPECT_EQ(WeatherModule::I().CurrentWeather, WeatherType::SmallRain) << "the storm's rain goes on in the city";
    OnCity([](sandbox::City& city) { EXPECT_TRUE(city.Storm.IsFinished); });
    Screenshot("storm-back-in-city");
}

TEST_F(StormPlay, TheGameIsPlayedOnThePlayersOwnTown)
{
    // The player has put a storehouse, turned, south of the hall, where the starting town has open water.
    OnCityFounded = [](sandbox::City& city) {
        city.Buildings.push_back(
            {.Id = city.NewId(), .Kind = XCfg::BuildingIDType::Warehouse, .Place = {54, 48}, .Direction = 1});
    };
    EnterCity();
    StartStorm();
    TakePreparationReward();
    SkipToStorm();
    EnterStormGame();

    // Every building of the town stands in the storm, where and as it stands in the town; no other does.
    struct Standing
    {
        int32_t CfgId;
        int32_t X;
        int32_t Z;
        int32_t Dir;
        int32_t Level;
        auto operator<=>(const Standing&) const = default;
    };
    const auto standing = [](const Q7::ScriptGame::City::LCityEntity& entity) {
        const auto& info = *entity.UnitInfo;
        return Standing{info.cfgID, info.pos->X, info.pos->Z, info.dir, info.property->building->level};
    };
    std::vector<Standing> town;
    for (const auto& entity : CityEntityMgr::I().GetLCityEntities()) {
        if (entity && entity->UnitType() == XCfg::CityUnitType::I().Building()) {
            town.push_back(standing(*entity));
        }
    }
    std::vector<Standing> storm;
    for (const int64_t id : StormGameEntityModule::I().GetGameEntities()) {
        storm.push_back(standing(*CityEntityMgr::I().OneLCityEntity(id)));
    }
    std::ranges::sort(town);
    std::ranges::sort(storm);
    EXPECT_EQ(storm, town);
    EXPECT_NE(std::ranges::find(storm, Standing{XCfg::BuildingIDType::Warehouse, 54, 48, 1, 1}), storm.end());
    // The storehouse is drawn there, and counted among the buildings that must survive.
    const std::vector<int64_t> entities = StormGameEntityModule::I().GetGameEntities();
    const auto storehouse = std::ranges::find_if(entities, [](int64_t id) {
        return CityEntityMgr::I().OneLCityEntity(id)->CfgID() == XCfg::BuildingIDType::Warehouse;
    });
    ASSERT_NE(storehouse, entities.end());
    const auto drawn = CityEntityMgr::I().OneRCityEntity<RStormBuilding>(*storehouse);
    ASSERT_TRUE(drawn && drawn->SceneObject());
    EXPECT_TRUE(drawn->SceneObject()->ActiveInHierarchy());
    const std::string all = std::to_string(town.size());
    EXPECT_EQ(Player.Text("UIStormGameHud", "Survive/LabSurviveNum"), all + "/" + all);
    Screenshot("storm-game-on-the-town");

    // Two pauses, of 10 s and 5 s, hold the game's clock back by 15 s; it stands while paused and goes on from
    // there.
    StormGameMgr& manager = Storm();
    const auto behind = [&] { return QEL::GameTime::I().Time() - manager.GamePlayCurrentTime(); };
    const int64_t before = behind();
    for (const double pause : {10.0, 5.0}) {
        manager.PauseGame();
        const int64_t held = manager.GamePlayCurrentTime();
        PlayFor(pause);
        EXPECT_EQ(manager.GamePlayCurrentTime(), held) << pause;
        manager.ContinueGame();
        EXPECT_EQ(manager.GamePlayCurrentTime(), held) << pause;
        PlayFor(1);
    }
    EXPECT_NEAR(static_cast<double>(behind() - before), 15'000, 60);
}

TEST_F(StormPlay, AGameLeftAfterTheStormEndsTheStormsRainAndAGameLeftByALogOutLeavesNoStormBehind)
{
    EnterCity();
    StartStorm();
    TakePreparationReward();
    SkipToStorm();
    EnterStormGame();
    // The storm passes while the game is played: leaving it brings back the server's fair sky, in the city's scene.
    OnCity([](sandbox::City& city) {
        city.Storm.EndsAt = city.Now() + 1000;
        sandbox::storms::SendOnline(city);
    });
    PlayUntil([] { return Storm().CurrentStormState() == StormState::None; }, 10);
    PlayFor(1);
    Player.Tap("UIStormGameHud", "Top/BtnReturn");
    PlayUntil([] { return IsInCity() && WindowDriver::IsShown("UIHud") && !IsPlaying(); }, 30);
    PlayFor(4);
    EXPECT_EQ(WeatherModule::I().CurrentWeather, WeatherType::Normal);
    EXPECT_TRUE(WeatherModule::I().ServerWeatherEnabled);
    EXPECT_FALSE(HVN::HV_Buoyancy::IsStorm);
    EXPECT_TRUE(Shows(WeatherType::Normal)) << "the city's own scene took the fair sky";
    Screenshot("storm-left-after-the-storm");

    // The next storm's game can be entered, and a log-out in the middle of it leaves nothing of it.
    StartStorm();
    TakePreparationReward();
    SkipToStorm();
    EnterStormGame();
    PlayFor(3);
    Q7::ScriptCore::Boot::I()->Restart();
    PlayUntil([&] { return IsInCity() && Player.IsShown("UIHud"); }, 120);
    PlayFor(4);
    EXPECT_EQ(Storm().CurrentGameState(), StormGameMgr::GameState::None);
    EXPECT_NE(engine::Audio::GetState(Q7::ScriptGame::Audio::BgmAudioModule::kMusicState), "rain_hi");
    EXPECT_FALSE(HVN::HV_Buoyancy::IsStorm);
    EXPECT_EQ(WeatherModule::I().CurrentWeather, WeatherType::SmallRain) << "the storm still rains on the city";
    PlayUntil([&] { return Player.IsVisible("UIHud", "Storm/AlertStorm"); }, 10);
    EnterStormGame();
    EXPECT_TRUE(IsPlaying());
    Screenshot("storm-entered-after-a-log-out");
}

TEST_F(StormPlay, TheStormsDebrisDriftsOverTheSeaOntoABuilding)
{
    EnterCity();
    StartStorm();
    TakePreparationReward();
    SkipToStorm();
    EnterStormGame();
    int hits = 0;
    QEL::EventMgr::I().RegisterEvent("StormPlay",
                                     [&hits](const Q7::ScriptGame::StormGame::TEventStormFloatHit&) { ++hits; });
    // Which attacks the storm's waves throw is drawn at random, and the draws that the frames make before them differ
    // with how late the loads come: with every load twenty frames late no wave threw debris at all. So the debris is
    // thrown as the developer panel's button throws it, at once.
    Storm().FloatAttack();
    base::Ref<engine::Node> piece;
    PlayUntil([&] { return static_cast<bool>(piece = Debris()); }, 10);
    const base::Ref<HVN::HV_Buoyancy> buoyancy = piece->GetComponent<HVN::HV_Buoyancy>();
    ASSERT_TRUE(buoyancy && buoyancy->TargetPos) << "the debris knows its building";
    const base::Vector3 target = *buoyancy->TargetPos;
    const auto distance = [&] {
        const base::Vector3 d = piece->Position() - target;
        return std::hypot(d.x, d.z);
    };
    const float start = distance();
    float lowest = piece->Position().y;
    for (int step = 0; step < 30 && piece; ++step) {
        PlayFor(0.1);
        lowest = piece ? std::min(lowest, piece->Position().y) : lowest;
    }
    ASSERT_TRUE(piece) << "it broke before it came near";
    EXPECT_LT(distance(), start - 3) << "it drifts towards its building";
    EXPECT_GT(distance(), start - 20) << "it drifts, it does not race";
    EXPECT_GT(lowest, -3.0f) << "it floats";
    Screenshot("storm-debris-drifting");
    // The game starts no effect manager yet: the splash where the debris breaks is not shown, and says so.
    AllowError("[EffectManager] not initialized");
    PlayUntil([&] { return hits > 0; }, 60);
    Screenshot("storm-debris-hit");
    QEL::EventMgr::I().UnregisterEvent("StormPlay");
}

} // namespace
} // namespace test
