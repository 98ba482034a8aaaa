#include "base/object/Object.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "base/time/Clock.h"
#include "boot/flow/FlowContext.h"
#include "boot/flow/FlowMgr.h"
#include "boot/scenes/WorldMapEntry.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "config/tables/workers.h"
#include "core/app/GameApp.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "core/scene/GameSceneMgr.h"
#include "core/settings/ClientSettings.h"
#include "devtools/console/DebugConsoleMain.h"
#include "devtools/gm/GmSystem.h"
#include "devtools/uxml/UxmlUIManager.h"
#include "engine/document/Controls.h"
#include "engine/host/Screen.h"
#include "engine/input/InputQueue.h"
#include "engine/jobs/JobSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/events/EventHandlers.h"
#include "game/battle/BattleItems.h"
#include "game/battle/HeroItems.h"
#include "game/battle/UIBattle.h"
#include "game/battle/UIEditTroop.h"
#include "game/city/building/RBuilding.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/LCityEntity.h"
#include "game/exploration/ExplorationMapMgr.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/fishing/FishingGameMgr.h"
#include "game/guide/GuideModel.h"
#include "game/guide/UIGuideTrace.h"
#include "game/guide/screen/BlackScreenMgr.h"
#include "game/hud/HudMgr.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/management/BuildingUtils.h"
#include "game/management/building/UICreateBuilding.h"
#include "game/management/building/UICreateBuildingContainer.h"
#include "game/storm/StormGameMgr.h"
#include "map/core/Map.h"
#include "sandbox/city/City.h"
#include "sandbox/city/CityService.h"
#include "sandbox/city/rules/Day.h"
#include "sandbox/city/rules/Storms.h"
#include "sandbox/game/GameFaults.h"
#include "sandbox/game/Session.h"
#include "sandbox/http/HttpHost.h"
#include "script/settings/ModuleSwitch.h"
#include "support/base/ExpectedErrors.h"
#include "support/engine/Finger.h"
#include "support/play/CityPlayTest.h"
#include "support/play/GmPanelText.h"
#include "ui/root/UIRootMgr.h"
#include "ui/widgets/buttons/QELSwitchButton.h"
#include "ui/window/UIWnd.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test {
namespace {

using base::Vector2;
using Q7::ScriptGame::BuildResult;
using Q7::ScriptGame::UICreateBuilding;
using Q7::ScriptGame::UnifyWidgetMgr;
namespace BuildingUtils = Q7::ScriptGame::BuildingUtils;
using DebugConosle::DebugConsoleMain;
using Q7::ScriptCore::SwitchKey;
using Q7::ScriptGame::UICreateBuildingContainer;
using Q7::ScriptGame::City::CityEntityMgr;
using Q7::ScriptGame::City::RBuilding;
using Q7::ScriptGame::City::RCityEntity;
using Q7::ScriptGame::Exploration::ExplorationMapMgr;
using Q7::ScriptGame::Exploration::ExplorationMgr;
using QEL::Gm::Runtime::GmSystem;
using XCfg::BuildingBtnType;
namespace ModuleSwitch = Q7::ScriptCore::ModuleSwitch;
namespace WorldMap = Q7::ScriptCore::BootFlow::WorldMap;

/// The run that CI plays: short, and the same every time. Q7_RANDOM_PLAY_SEED and Q7_RANDOM_PLAY_STEPS choose others,
/// and Q7_RANDOM_PLAY_NEW_PLAYER=1 a player who starts with the opening, not with a city that has finished it.
constexpr unsigned kDefaultSeed = 20261229;
constexpr int kDefaultSteps = 80;

int SettingOr(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    if (!text || !*text) {
        return fallback;
    }
    int value = 0;
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error != std::errc() || end != view.data() + view.size() || value < 0) {
        throw std::invalid_argument(base::Concat(name, " is no whole number: ", view));
    }
    return value;
}

/// What piles up when a restart leaves something behind.
struct Counts
{
    std::int64_t Objects = 0;
    /// The nodes of the open scenes and their components.
    std::int64_t InScenes = 0;
    /// Of those, the effects that their pool keeps for the next use: as many as once played at the same time, up to
    /// the pool's limits, so more after a play that threw more spears at once.
    std::int64_t Pooled = 0;
    /// Of those, the windows that are closed and kept for a while for their next opening, and the GM tools' panel and
    /// command form, which stay once closed until the tools go off.
    std::int64_t Cached = 0;
    /// The rest, which the city and the open windows hold.
    std::int64_t Held() const { return InScenes - Pooled - Cached; }
    int Listeners = 0;
    /// The threads but those of the pools: the task pool, which keeps as many as once ran jobs at the same time (more
    /// on a busy machine), and the job system's fixed set of workers, which start with the first job, whenever the
    /// play first moves something through them.
    std::int64_t Threads = 0;
    std::int64_t PoolThreads = 0;
    /// The buildings, workers and other entities of the city, which the play may have added to.
    std::int64_t CityEntities = 0;
    /// The windows open at the moment of the count, which tell a window of the moment from a pile.
    std::vector<std::string> Windows;
    /// The nodes and components in the scenes by the branch that holds them: a root and its children.
    std::map<std::string, std::int64_t> Branches;
    /// After a tour, the objects that went with the closed windows' cache as it was released before the count, and of
    /// those the windows' nodes and components.
    std::int64_t ReleasedWithTheCache = 0;
    std::int64_t ReleasedNodes = 0;
};

/// The root under which the effects wait for their next use.
constexpr std::string_view kEffectPool = "[EffectCachePool]";
/// What the branches of the closed windows that their cache keeps begin with.
constexpr std::string_view kCachedWindow = "(cached) ";
/// The root of the bubbles and other widgets that stand over the city's things.
constexpr std::string_view kWidgetRoot = "UnifyWidgetRoot";
/// The GM tools' panel and a command's form, which the tools keep once closed for their next opening, until they go
/// off: out of their document, each stands switched off as a root of its own. Whether they stand in a count depends
/// on whether the panel was opened since the tools last came on, and their nodes on the menus that it showed last.
constexpr std::string_view kClosedGmPanels[] = {"GmView", "GmItemParaBtn"};

/// The branches whose nodes grew from one count to the other, with both figures, the largest growth first.
std::string GrownBranches(const Counts& before, const Counts& after)
{
    std::vector<std::pair<std::int64_t, std::string>> grown;
    for (const auto& [branch, count] : after.Branches) {
        const auto was = before.Branches.find(branch);
        const std::int64_t earlier = was == before.Branches.end() ? 0 : was->second;
        if (count > earlier) {
            grown.emplace_back(count - earlier,
                               base::Concat(branch, ": ", std::to_string(earlier), " -> ", std::to_string(count)));
        }
    }
    std::ranges::sort(grown, std::greater());
    std::string text;
    for (std::size_t i = 0; i < grown.size() && i < 12; ++i) {
        text += base::Concat("\n  ", grown[i].second);
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const Counts& counts)
{
    out << counts.Objects << " objects (" << counts.InScenes << " in the scenes, " << counts.Pooled
        << " of them pooled effects and " << counts.Cached << " closed windows and GM panels), " << counts.Listeners
        << " listeners, " << counts.Threads << " threads and " << counts.PoolThreads << " of the pools, "
        << counts.CityEntities << " entities in the city";
    if (counts.ReleasedWithTheCache != 0) {
        out << "; the closed windows' cache held " << counts.ReleasedWithTheCache << " objects, "
            << counts.ReleasedNodes << " of them nodes and components";
    }
    out << "; windows:";
    for (const std::string& window : counts.Windows) {
        out << ' ' << window;
    }
    return out;
}

std::vector<std::string> OpenWindows()
{
    std::vector<std::string> names;
    for (const base::Ptr<QEL::UI::UIWnd>& window : QEL::UI::WndMgr::CurUIList()) {
        names.push_back(window->Name);
    }
    return names;
}

/// The nodes of the open scenes and their components, by the branch of the first three levels that holds them.
std::map<std::string, std::int64_t> CountBranches()
{
    constexpr int kLevels = 3;
    std::map<std::string, std::int64_t> branches;
    std::vector<std::pair<base::Ref<engine::Node>, std::string>> open;
    for (const base::Ref<engine::Node>& root : engine::SceneManager::AllRoots()) {
        const bool kept =
            !root->ActiveSelf() && std::ranges::find(kClosedGmPanels, root->Name) != std::end(kClosedGmPanels);
        open.emplace_back(root, kept ? base::Concat(kCachedWindow, root->Name) : root->Name);
    }
    while (!open.empty()) {
        const auto [node, branch] = open.back();
        open.pop_back();
        branches[branch] += 1 + static_cast<std::int64_t>(node->Components().size());
        // The bubbles over the city all stand under one root of the widgets, a level deeper than the rest.
        const int levels = branch.starts_with(kWidgetRoot) ? kLevels + 2 : kLevels;
        const bool deeper = std::ranges::count(branch, '/') + 1 < levels;
        // A closed window that its cache keeps stands switched off under the windows' root.
        const bool windows = !node->Parent() && node->Name == "UIRoot";
        for (int i = 0; i < node->ChildCount(); ++i) {
            const base::Ref<engine::Node> child = node->GetChild(i);
            const std::string below = deeper ? base::Concat(branch, "/", child->Name) : branch;
            open.emplace_back(child, windows && !child->ActiveSelf() ? base::Concat(kCachedWindow, below) : below);
        }
    }
    return branches;
}

std::int64_t ThreadsButThePools()
{
    const std::filesystem::path tasks("/proc/self/task");
    return std::distance(std::filesystem::directory_iterator(tasks), std::filesystem::directory_iterator()) -
           static_cast<std::int64_t>(engine::ThreadPoolSize()) - engine::Jobs::WorkerCount();
}

/// The schedule's states in the order of a day, which the clock is moved through.
constexpr int (XCfg::ScheduleState::* kDayStates[])() const = {
    &XCfg::ScheduleState::Eating,
    &XCfg::ScheduleState::Sleeping,
    &XCfg::ScheduleState::Working,
};

/// The least seconds of play between two events of the world, such as a move of the city's clock, a restart or a
/// lost connection. A player meets them now and then, not every few seconds, and each makes the client read again the
/// designer tables that the city and the day are built from: at the pace of a few seconds, the tables that lay idle
/// between two of them would be loaded and released again and again, which the tables report as an error.
constexpr double kWorldEventGap = 30;

/// The storm that comes over the city now and then.
constexpr int kStorm = 20010001;

/// How long a player reads a window that a tap opened before the next action, least and most seconds. Without it the
/// player opens a window every few seconds, and the resources table, which the costs and rewards of most windows show,
/// would be read and released again every quarter of a minute, which the tables report as an error.
constexpr std::pair<float, float> kReadingSeconds = {2, 6};

/// The GM panel's commands that the player tries, each a path of the panel's texts: those that change what the play
/// meets but neither the account nor the server.
const std::vector<std::vector<std::string>> kGmCommands = {
    {"天气", "雨"}, {"天气", "正常"}, {"场景", "相机重置"}, {"Render", "设备品质"}, {"资源", "钻石"}};

/// The console's lines that the player tries: an expression, a wrong one, and a GM line for the server.
const char* const kConsoleLines[] = {"eval 6 * 7", "eval 1 +", "gm addasset 11140000 1"};

/// The routes of the services that the client asks during a log-in, one of which is now and then held up.
const char* const kSlowRoutes[] = {"/batchlocate", "/entrance", "/authorize*", "/characters*"};

/// A player who taps, drags and pinches wherever, at whatever moment, while the servers misbehave now and then.
class RandomPlay : public CityPlayTest
{
protected:
    RandomPlay()
        : Seed(static_cast<unsigned>(SettingOr("Q7_RANDOM_PLAY_SEED", static_cast<int>(kDefaultSeed)))),
          Steps(SettingOr("Q7_RANDOM_PLAY_STEPS", kDefaultSteps)),
          m_Random(Seed)
    {
        PlaysTutorial = SettingOr("Q7_RANDOM_PLAY_NEW_PLAYER", 0) != 0;
        std::cout << "random play: seed " << Seed << ", " << Steps << " steps"
                  << (PlaysTutorial ? ", a new player" : "") << std::endl;
        RecordProperty("seed", static_cast<int>(Seed));
        // The world's models, fog and the rest come with their layers; the layers without theirs stay empty.
        AllowError("asset not exist: Assets/Q7/Res/Map/");
        // A GM command that takes a number stops with a format error when a tap at random runs it with its field
        // empty, as that of the player id.
        AllowError("is not a value of the expected type");
        // A GM command that builds refuses a building whose conditions do not hold, and writes the refusal as an
        // error line besides its tip.
        AllowError("building build config conditon not satisfy");
    }

    void TearDown() override
    {
        if (HasFailure()) {
            Screenshot(base::Concat("random-play-", std::to_string(Seed)));
            std::cout << "random play: seed " << Seed << "; the last actions, oldest first:\n";
            for (const std::string& action : m_Recent) {
                std::cout << "  " << action << '\n';
            }
            const std::filesystem::path log =
                ScreenshotFolder() / base::Concat("random-play-", std::to_string(Seed), ".log");
            Log.Save(log.string());
            std::cout << "the log and a picture of the end are in " << log.parent_path().string() << '\n';
        }
        Servers.Http().ClearFaults();
        Server.SetFaults({});
        PlayTest::TearDown();
    }

    /// One action of the player or of the servers, chosen at random. An event of the world comes only once the last
    /// one lies far enough behind.
    void Act(int step)
    {
        const Choice* chosen = Pick();
        while (chosen->IsWorldEvent && Now() - m_LastWorldEvent < kWorldEventGap) {
            chosen = Pick();
        }
        if (chosen->IsWorldEvent) {
            m_LastWorldEvent = Now();
        }
        m_Step = step;
        // A long run by hand tells how far it has come.
        if (step > 0 && step % 250 == 0) {
            std::cout << "random play: step " << step << std::endl;
        }
        (this->*chosen->Action)();
        if (m_ServerDownFor > 0 && --m_ServerDownFor == 0) {
            Note("the server is back");
            Server.SetFaults({});
        }
    }

    /// Mends every fault and plays until the city shows again, answering the boot's box as a player would.
    void ComeBackToTheCity()
    {
        Servers.Http().ClearFaults();
        Server.SetFaults({});
        m_ServerDownFor = 0;
        // The developer's tools stand over the game's own ways home, as the sea's button, until they close.
        CloseTheTools();
        ShowTheWindowsAgain();
        // The card battle's windows, which a tap at random in the GM panel may have opened anywhere, stand over the
        // other scenes' ways home as over the city, until the battle is played through.
        if (IsAnyBattleWindowShown()) {
            PlayACardBattle();
        }
        constexpr double kLimit = 240;
        std::string lastMessage;
        double nextWayHome = 0;
        for (double played = 0; !WhyAway().empty(); played += kFrame) {
            if (played > kLimit) {
                throw std::runtime_error(base::Concat("the client did not come back to the city in time: ", WhyAway(),
                                                      "; the boot's last message: ", lastMessage));
            }
            if (std::string message = BootMessageText(); !message.empty()) {
                lastMessage = std::move(message);
                PressBootMessageButton();
            } else if (played >= nextWayHome && IsOnTheWorldMap()) {
                Note("back to the city from the world map");
                WorldMap::BackToCity();
                nextWayHome = played + 5;
            } else if (played >= nextWayHome && LeaveTheFishingGame()) {
                nextWayHome = played + 2;
            } else if (played >= nextWayHome && WindowDriver::IsShown("UIStormGameHud")) {
                // In the storm game the player leaves by its HUD's button, or by the result's once it has ended.
                Note("tap the way out of the storm");
                const bool ended = WindowDriver::IsShown("UIStormGameReward");
                Player.Thumb.Tap(ScreenCentreOf(ended ? Player.Find("UIStormGameReward", "BtnConfirm")
                                                      : Player.Find("UIStormGameHud", "Top/BtnReturn")));
                nextWayHome = played + 2;
            } else if (played >= nextWayHome && WindowDriver::IsShown("UIExplorationHud")) {
                // Out on the exploration sea the player sails home by the HUD's button; a window over it closes by
                // its close button, or else at the first tap on its mask.
                if (!CloseTheWindowOver("UIExplorationHud", "ReturnBtn")) {
                    Note("tap the way home");
                    Player.Thumb.Tap(ScreenCentreOf(Player.Find("UIExplorationHud", "ReturnBtn")));
                }
                nextWayHome = played + 2;
            }
            PlayFrame();
        }
        // The developer's tools close, as a player closes them before going on with the game.
        CloseTheTools();
        // The card battle's windows, which a tap at random in the GM panel may have opened, cover the city until the
        // battle is played through.
        if (IsAnyBattleWindowShown()) {
            PlayACardBattle();
        }
        // A window that opened meanwhile, as the day's report of the workers, stands over the city until its close
        // button is tapped.
        for (int windows = 0; windows < 3 && WindowDriver::IsShown("UIHud") && CloseTheWindowOver("UIHud", "BuildBtn");
             ++windows) {
            PlayFor(0.5);
        }
        PlayFor(3);
    }

    /// What keeps the player from the city, each separated by a comma; empty once the city shows. The storm game, the
    /// fishing game and the exploration sea play over the city's scene, which counts as shown meanwhile.
    static std::string WhyAway()
    {
        using Q7::ScriptGame::FishingGame::FishingGameMgr;
        using Q7::ScriptGame::FishingGame::FishingGameState;
        using Q7::ScriptGame::StormGame::StormGameMgr;
        std::string reasons;
        const auto add = [&reasons](bool holds, std::string_view reason) {
            if (holds) {
                reasons += base::Concat(reasons.empty() ? "" : ", ", reason);
            }
        };
        const base::Ptr<Q7::ScriptCore::BootFlow::FlowContext>& flow =
            Q7::ScriptCore::BootFlow::FlowMgr::FlowContextOb();
        add(!flow || flow->Code != Q7::ScriptCore::BootFlow::FlowCode::Success,
            flow ? base::Concat("the last flow ended with ", base::EnumName(flow->Code)) : "no flow ran");
        add(!QEL::GameSceneMgr::I().CurrentScene().starts_with("Q7_City_"),
            "the scene is " + QEL::GameSceneMgr::I().CurrentScene());
        add(Q7::ScriptGame::Guide::BlackScreenMgr::I().CurrentWindow() != nullptr, "the black screen stands");
        add(WorldMap::IsEntered(), "on the world map");
        add(StormGameMgr::I().CurrentGameState() != StormGameMgr::GameState::None, "in the storm game");
        add(FishingGameMgr::I().GameState != FishingGameState::None,
            base::Concat("in the fishing game (its way out: ", WhatStopsATap("UIFishingGame", "BtnReturn"),
                         "; its reward's: ", WhatStopsATap("UIFishingGameReward", "ConfirmBtn"), ")"));
        add(!QEL::GameSceneMgr::I().AdditiveScene().empty(),
            "the additive scene " + QEL::GameSceneMgr::I().AdditiveScene() + " is open");
        return reasons;
    }

    /// A command of the GM panel that a tap at random ran hides every window, the ways home among them, until it
    /// runs again; a developer runs it again to go on.
    void ShowTheWindowsAgain()
    {
        const base::Ref<engine::Node>& windows = QEL::UI::UIRootMgr::I().UIRoot;
        if (!windows || windows->ActiveSelf()) {
            return;
        }
        SwitchTheToolsOn();
        Note("the windows are hidden; the GM panel's command shows them again");
        RunGmCommand({"UI", "隐藏显示UI"});
    }

    /// What keeps a tap on the middle of the button from reaching it, or "none".
    static std::string WhatStopsATap(const char* window, const char* button)
    {
        if (!WindowDriver::IsShown(window)) {
            return "the window is not shown";
        }
        const base::Ref<engine::Node> node = WindowDriver::Find(window, button);
        if (!node->ActiveInHierarchy()) {
            // The highest node switched off above it, which tells what took the window down.
            std::string off;
            for (base::Ref<engine::Node> above = node; above; above = above->Parent()) {
                if (!above->ActiveSelf()) {
                    const base::Ref<engine::Scene> scene = above->GetScene();
                    off = base::Concat(above->Path(), " in the scene ", scene ? scene->Name : "none");
                }
            }
            return "the button is off, and so is " + off;
        }
        if (!WindowDriver::IsVisible(window, button)) {
            return "the button does not show";
        }
        const base::Ref<engine::Node> hit = WindowDriver::HitAt(ScreenCentreOf(node));
        if (!hit) {
            return "a tap meets nothing";
        }
        return hit == node || hit->IsChildOf(node) ? "none" : "a tap meets " + hit->Path();
    }

    /// Closes the form of a GM command that asks for values, the GM panel and, through it, the console.
    void CloseTheTools()
    {
        // The panel first: opened again after a command's form, it stands over the form's frame.
        CloseTheGmPanel();
        CloseTheGmForm();
        // The window of the server's GM commands, which a tap in the panel opens, is one of the game's windows, and
        // stands over the HUD and the card battle's buttons until its own close button is tapped.
        TapIfShown("UIGM", "BtnClosure");
        if (DebugConsoleMain::HasSetup) {
            // The console closes only through the panel's toggle: a command that switched the tools off while it was
            // open would leave it over the game's ways home, which it covers.
            SwitchTheToolsOn();
            ToggleTheConsole();
        }
    }

    /// Out at the fishing game the player goes home by the reward window's button, else by the game's own.
    bool LeaveTheFishingGame()
    {
        for (const auto& [window, button] :
             {std::pair{"UIFishingGameReward", "ConfirmBtn"}, std::pair{"UIFishingGame", "BtnReturn"}}) {
            if (IsReachable(window, button)) {
                Note(base::Concat("tap ", button, " of ", window));
                Player.Thumb.Tap(ScreenCentreOf(Player.Find(window, button)));
                return true;
            }
        }
        return false;
    }

    /// Plays until the condition holds, for at most `limit` seconds; false when it did not.
    bool PlayUntilOrGiveUp(const std::function<bool()>& condition, double limit)
    {
        for (double played = 0; played < limit; played += kFrame) {
            if (condition()) {
                return true;
            }
            PlayFrame();
        }
        return condition();
    }

    /// Taps the shark's bubble, throws a few spears with holds of any length, and goes home.
    void GoFishing()
    {
        // The GM panel, which a tap at random may have opened, would stand over the game's buttons.
        CloseTheGmPanel();
        std::int64_t bubble = 0;
        for (const auto& entity : CityEntityMgr::I().GetLCityEntities()) {
            if (entity && entity->UnitType() == XCfg::CityUnitType::I().Shark() && entity->BubbleId() != 0) {
                bubble = entity->BubbleId();
            }
        }
        const base::Ref<engine::Node> root = bubble != 0 ? UnifyWidgetMgr::I().GetBubbleGameObject(bubble) : nullptr;
        const base::Ref<engine::Node> target = root ? root->Find("Root/Bg") : nullptr;
        if (!target || !target->ActiveInHierarchy() || !TakesATapAtItsCentre(target)) {
            Note("no shark to fish");
            return;
        }
        Note("go fishing");
        Player.Thumb.Tap(ScreenCentreOf(target));
        if (!PlayUntilOrGiveUp([] { return WindowDriver::IsShown("UIFishingGame"); }, 10)) {
            return;
        }
        ++FishingGames;
        PlayFor(1);
        for (int throws = Between(1, 4); throws > 0 && WindowDriver::IsShown("UIFishingGame"); --throws) {
            const float seconds = Uniform(0.2f, 1.6f);
            Note(base::Format("hold the throw for {0:F1} s", seconds));
            if (IsReachable("UIFishingGame", "BtnAttackFar")) {
                Player.Thumb.Press(ScreenCentreOf(Player.Find("UIFishingGame", "BtnAttackFar")));
                PlayFor(seconds);
                Player.Thumb.Release();
            }
            PlayFor(1);
        }
        PlayUntilOrGiveUp([this] { return !LeaveTheFishingGame(); }, 5);
        PlayUntilOrGiveUp([] { return IsInCity() && !WindowDriver::IsShown("UIFishingGame"); }, 10);
    }

    /// Picks three heroes, joins the bot's room, plays a card or two and gives up. Nothing of the game opens the troop
    /// editor but the GM panel, so the player opens it as its button does. A tap at random in the panel may have opened
    /// the editor already, and one on its start the list of rooms, which has no way back but into a room: the player
    /// goes on from where the battle's windows stand.
    void PlayACardBattle()
    {
        // The battle's own windows cover the city; any other scene or window keeps the player from the battle.
        if (!IsInCity() && !IsAnyBattleWindowShown()) {
            return;
        }
        CloseTheGmPanel();
        TapIfShown("UIGM", "BtnClosure");
        TapIfShown("UIRoomWait", "BtnExitRoom");
        if (!IsAnyBattleWindowShown()) {
            Note("open the card battle");
            QEL::UI::WndMgr::Show<Q7::ScriptGame::Battle::UIEditTroop>();
            if (!PlayUntilOrGiveUp([] { return WindowDriver::IsShown("UIEditTroop"); }, 5)) {
                return;
            }
            PlayFor(0.5);
        }
        if (WindowDriver::IsShown("UIEditTroop") && !PickATroop()) {
            return;
        }
        if (WindowDriver::IsShown("UIRoomList")) {
            PlayFor(0.5);
            const base::Ref<engine::Node> rooms = Player.Find("UIRoomList", "Rooms");
            for (int i = 0; i < rooms->ChildCount(); ++i) {
                if (const base::Ref<engine::Node> join = rooms->GetChild(i)->Find("BtnJoin");
                    rooms->GetChild(i)->ActiveSelf() && join && join->ActiveInHierarchy()) {
                    Note("join a room");
                    Player.Thumb.Tap(ScreenCentreOf(join));
                    break;
                }
            }
        }
        if (PlayUntilOrGiveUp([] { return WindowDriver::IsShown("UIBattle"); }, 5)) {
            ++CardBattles;
            PlayFor(1);
            for (int cards = Between(1, 2); cards > 0; --cards) {
                const auto screen = QEL::UI::WndMgr::Get<Q7::ScriptGame::Battle::UIBattle>();
                if (!screen || screen->CardItems().empty()) {
                    break;
                }
                Note("play a card");
                Player.Thumb.Tap(ScreenCentreOf(screen->CardItems().front()->V()->Root));
                PlayFor(3);
            }
            if (WindowDriver::IsShown("UIBattle") && CloseTheWindowOver("UIBattle", "BtnExit")) {
                PlayFor(0.5);
            }
            TapIfShown("UIBattle", "BtnExit");
            PlayFor(0.5);
        }
        TapIfShown("UIBattleExit", "BtnOk");
        // The result's buttons take taps once the window has come in, not as it opens.
        PlayUntilOrGiveUp([this] { return IsReachable("UIBattleResult", "BtnExit"); }, 5);
        TapIfShown("UIBattleResult", "BtnExit");
        PlayFor(0.5);
    }

    static bool IsAnyBattleWindowShown()
    {
        return std::ranges::any_of(std::initializer_list<const char*>{"UIEditTroop", "UIRoomList", "UIBattle",
                                                                      "UIBattleExit", "UIBattleResult"},
                                   [](const char* window) { return WindowDriver::IsShown(window); });
    }

    /// Picks three heroes in the troop editor and asks for the rooms; false when the list of rooms does not come.
    bool PickATroop()
    {
        for (int i = 0; i < 3; ++i) {
            const auto editor = QEL::UI::WndMgr::Get<Q7::ScriptGame::Battle::UIEditTroop>();
            if (!editor || editor->HeroItems().empty()) {
                // A list that a lost connection left empty offers no hero: the player backs out of the editor.
                TapIfShown("UIEditTroop", "BtnBack");
                return false;
            }
            Player.Thumb.Tap(ScreenCentreOf(editor->HeroItems().front()->View()->GoImgHero));
            PlayFor(0.3);
        }
        TapIfShown("UIEditTroop", "BtnStart");
        if (!PlayUntilOrGiveUp([] { return WindowDriver::IsShown("UIRoomList"); }, 5)) {
            TapIfShown("UIEditTroop", "BtnBack");
            return false;
        }
        return true;
    }

    void TapIfShown(const char* window, const char* button)
    {
        if (IsReachable(window, button)) {
            Note(base::Concat("tap ", button, " of ", window));
            Player.Thumb.Tap(ScreenCentreOf(Player.Find(window, button)));
            PlayFor(0.3);
        }
    }

    /// When a window stands over the button, taps that window's close button, or its back button when it has no close
    /// button, as the card battle's troop editor, as a player would before going on; false when nothing covers the
    /// button or the window over it shows neither. The city's windows, as the day's report of the workers, also open
    /// over the sea when their news comes, and a window that a GM command hid shows again over the way home.
    bool CloseTheWindowOver(const char* window, const char* button)
    {
        const base::Ref<engine::Node> node = Player.Find(window, button);
        const base::Ref<engine::Node> hit = WindowDriver::HitAt(ScreenCentreOf(node));
        if (!hit || hit == node || hit->IsChildOf(node)) {
            return false;
        }
        for (const base::Ptr<QEL::UI::UIWnd>& open : QEL::UI::WndMgr::CurUIList()) {
            if (!open->gameObject || (hit != open->gameObject && !hit->IsChildOf(open->gameObject))) {
                continue;
            }
            const char* name = "CloseBtn";
            base::Ref<engine::Node> close = open->GetChild(name);
            if (!close) {
                name = "BtnBack";
                close = open->GetChild(name);
            }
            if (!close || !close->ActiveInHierarchy()) {
                return false;
            }
            Note(base::Concat("tap ", name, " of ", open->Name));
            Player.Thumb.Tap(ScreenCentreOf(close));
            return true;
        }
        return false;
    }

    /// Whether the button shows and a tap on its middle would reach it, and not the GM panel or a window over it.
    bool IsReachable(const char* window, const char* button)
    {
        if (!Player.IsVisible(window, button)) {
            return false;
        }
        const base::Ref<engine::Node> node = Player.Find(window, button);
        const base::Ref<engine::Node> hit = WindowDriver::HitAt(ScreenCentreOf(node));
        return hit && (hit == node || hit->IsChildOf(node));
    }

    /// A restart of the whole game, as a change of account asks for it, and the way back into the city.
    Counts RestartAndCount()
    {
        QEL::GameApp::I()->Restart();
        PlayFor(1);
        ComeBackToTheCity();
        SwitchTheToolsOn();
        // The sandbox shares the process, and keeps the last messages that it received.
        Server.ClearJournal();
        return Count();
    }

    /// A command of the panel that the play tapped may have switched the GM tools off; the debug run's link turns them
    /// on again. Each count is taken with them on: their strip, panel and forms are some hundreds of nodes, which
    /// would stand in one count and not in another.
    void SwitchTheToolsOn()
    {
        if (!GmSystem::I().IsActive()) {
            Note("the GM tools are off; their switch goes on");
            ModuleSwitch::Set(SwitchKey::GmSystemEnable, true);
            PlayFor(0.5);
        }
    }

    /// Out to the exploration sea, onto the world map, a card battle, a command of the GM panel and the console, each
    /// left again, and a count of what stands once the city shows again.
    Counts TourAndCount()
    {
        ComeBackToTheCity();
        // A drag across the city shows the buildings' names, whose bubbles stay pooled from their first use on: the
        // first tour, which is not counted, fills that pool whatever the play before it dragged.
        const Vector2 middle = engine::Screen::Size() * 0.5f;
        Note("drag across the city and back");
        Player.Thumb.Swipe(middle - Vector2(0, 150), middle + Vector2(0, 150), 10);
        Player.Thumb.Swipe(middle + Vector2(0, 150), middle - Vector2(0, 150), 10);
        PlayFor(0.5);
        SailTheSea();
        ComeBackToTheCity();
        VisitTheWorldMap();
        ComeBackToTheCity();
        PlayACardBattle();
        ComeBackToTheCity();
        SwitchTheToolsOn();
        UseTheGmPanel();
        UseTheConsole();
        ComeBackToTheCity();
        Server.ClearJournal();
        // The closed windows that their cache keeps come and go with its time-outs, which follow how long the play
        // waited on the wire, and a window holds more objects than its nodes and components. The cache is released
        // before the count, as its time-outs would, so that no count holds any of it.
        const Counts kept = Count();
        QEL::UI::WndMgr::ReleaseCachedWindows();
        PlayFrame();
        Counts counts = Count();
        counts.ReleasedWithTheCache = kept.Objects - counts.Objects;
        counts.ReleasedNodes = kept.Cached - counts.Cached;
        return counts;
    }

    Counts Count() const
    {
        std::map<std::string, std::int64_t> branches = CountBranches();
        std::int64_t inScenes = 0;
        std::int64_t pooled = 0;
        std::int64_t cached = 0;
        for (const auto& [branch, count] : branches) {
            inScenes += count;
            if (branch.starts_with(kEffectPool)) {
                pooled += count;
            }
            if (branch.starts_with(kCachedWindow)) {
                cached += count;
            }
        }
        return {base::LiveObjectCount(),
                inScenes,
                pooled,
                cached,
                QEL::EventMgr::I().ListenerCount(),
                ThreadsButThePools(),
                static_cast<std::int64_t>(engine::ThreadPoolSize()) + engine::Jobs::WorkerCount(),
                static_cast<std::int64_t>(CityEntityMgr::I().GetLCityEntities().size()),
                OpenWindows(),
                std::move(branches)};
    }

    /// Places the first building that the build menu allows, on whichever of its tabs that stands, where the menu puts
    /// it, confirms it, and sees the server take it. What the player may build after a long play depends on what the
    /// play built and spent.
    void BuildWhatTheMenuAllows()
    {
        m_Step = Steps;
        Note("the player opens the build menu");
        Player.Tap("UIHud", "BuildBtn");
        Player.WaitFor("UICreateBuilding");
        const base::Ptr<UICreateBuilding> menu = QEL::UI::WndMgr::Get<UICreateBuilding>();
        const std::optional<MenuChoice> choice = FirstBuildable(*menu);
        ASSERT_TRUE(choice) << "no tab of the build menu allows a building:" << WhyNothingCanBeBuilt(*menu);
        const int kind = choice->Panel->BuildingCfgID();
        const std::size_t before = CountBuildings(kind);
        if (choice->Tab != menu->CurrentSwitch()) {
            Note("the player opens the tab " + choice->Tab->GetNode()->Name);
            Player.Tap(choice->Tab->GetNode());
            PlayUntil([&] { return menu->CurrentSwitch() == choice->Tab; }, 5);
        }
        Note(base::Format("the player picks building {0}", kind));
        Player.Tap(choice->Panel->Root());
        PlayUntil([] { return Ghost() && Ghost()->SceneObject(); }, 10);
        PlayFor(1);
        Note("the player confirms where it stands");
        Player.Tap(RingButton(Ghost(), BuildingBtnType::BtnConfirm));
        PlayUntil([&] { return CountBuildings(kind) > before; }, 20);
        EXPECT_EQ(CountBuildings(kind), before + 1);
    }

    const unsigned Seed;
    const int Steps;
    int Days = 0;
    /// The storm games that the player entered and left.
    int StormGames = 0;

    /// A storm comes over the city, its preparation over at once and its reward taken.
    void AStormComes()
    {
        Note("a storm comes");
        OnCity([](sandbox::City& city) {
            if (city.Storm.StoryId == 0 || city.Storm.IsFinished) {
                sandbox::storms::Begin(city, kStorm);
            }
            city.Storm.IsPrepareRewardDrawn = true;
            sandbox::storms::SkipToStorm(city);
            sandbox::storms::SendOnline(city);
        });
        PlayFor(Uniform(0.2f, 2));
    }

    /// A building that a tap at random picked in the build menu is placed until it is confirmed or given up, over trips
    /// to the other scenes and reconnects, and meanwhile the HUD hides its middle and bottom bands, the storm's alert
    /// among them. The player gives it up by the ring that stands by it.
    void GiveUpThePlacing()
    {
        const base::Ptr<Q7::ScriptGame::City::RCityEntity> ghost = Ghost();
        if (!ghost) {
            return;
        }
        Note("the player gives up the building that it was placing");
        Player.Tap(RingButton(ghost, BuildingBtnType::BtnCancel));
        PlayUntil([] { return !Ghost(); }, 5);
    }

    /// A new player follows whatever the opening still asks, its words and its fingers, until no guide that holds the
    /// screen under its mask runs: under that mask nothing of the HUD takes a tap but what a finger points at. A mask
    /// that stands with neither words nor a finger to follow leaves the player nothing to tap, and fails the play.
    void FollowTheOpeningToItsEnd()
    {
        using Q7::ScriptGame::Guide::GuideModel;
        using Q7::ScriptGame::Guide::UIGuideTrace;
        CloseTheGmPanel();
        // A finger on a worker in a list whom the play has sent elsewhere finds no row: the step ends with its report.
        AllowError("没有找到UI路径");
        double stuck = 0;
        for (double played = 0; GuideModel::I().HasForceGuide() && played < 600; played += 0.5) {
            base::Ref<engine::Node> next;
            if (IsReachable("UIDialog", "Body")) {
                next = Player.Find("UIDialog", "Body");
            }
            bool covered = false;
            for (const base::Ptr<QEL::UI::UIWnd>& window : QEL::UI::WndMgr::CurUIList()) {
                const base::Ptr<UIGuideTrace> trace = window.As<UIGuideTrace>();
                if (!next && trace && trace->IsFingerShown()) {
                    if (IsReachable(window->Name.c_str(), "Btn")) {
                        next = Player.Find(window->Name, "Btn");
                    } else {
                        covered = true;
                    }
                }
            }
            if (!next && covered) {
                // The finger stands behind something that the play opened over the city, a mini-game or a window.
                ComeBackToTheCity();
                stuck += 5;
            } else if (next) {
                Note(base::Concat("follow the opening: tap ", next->Path()));
                Player.Thumb.Tap(ScreenCentreOf(next));
                stuck = 0;
            } else if (WindowDriver::IsShown("UIFTEMask") && !WindowDriver::IsShown("UIBlackScreenText") &&
                       !WindowDriver::IsShown("UIBlackScreenImage")) {
                stuck += 0.5;
                ASSERT_LT(stuck, 60) << "the opening's mask stands with nothing to follow; windows: "
                                     << base::Join(" ", OpenWindows());
            }
            PlayFor(0.5);
        }
        EXPECT_FALSE(GuideModel::I().HasForceGuide())
            << "the opening did not end; windows: " << base::Join(" ", OpenWindows());
    }

    /// Into the storm game by the HUD's alert, a while in it, and out again; nothing while no storm rages.
    void PlayTheStorm()
    {
        using Q7::ScriptGame::StormGame::StormGameMgr;
        using Q7::ScriptGame::StormGame::StormState;
        CloseTheGmPanel();
        if (StormGameMgr::I().CurrentStormState() != StormState::Storm || !IsReachable("UIHud", "Storm/AlertStorm")) {
            Wait();
            return;
        }
        Note("the player enters the storm game");
        Player.Thumb.Tap(ScreenCentreOf(Player.Find("UIHud", "Storm/AlertStorm")));
        PlayFor(1.5);
        if (!IsReachable("UIStormGameEntrance", "Enter/BtnEnter")) {
            return;
        }
        Player.Thumb.Tap(ScreenCentreOf(Player.Find("UIStormGameEntrance", "Enter/BtnEnter")));
        PlayFor(Uniform(3, 12));
        // The HUD's top, with its way out, shows once the game's countdown is over.
        PlayUntilOrGiveUp([this] { return IsReachable("UIStormGameHud", "Top/BtnReturn"); }, 15);
        if (IsReachable("UIStormGameHud", "Top/BtnReturn")) {
            Note("the player leaves the storm game");
            ++StormGames;
            Player.Thumb.Tap(ScreenCentreOf(Player.Find("UIStormGameHud", "Top/BtnReturn")));
            PlayFor(2);
        }
    }

    /// The player sails out to the exploration sea by the hut's bubble or the HUD's button, plays a while there and
    /// sails home by the sea's HUD.
    void SailTheSea()
    {
        CloseTheGmPanel();
        std::vector<std::pair<const char*, base::Ref<engine::Node>>> ways;
        if (const base::Ref<engine::Node> bubble = BubbleTarget(ExplorationMgr::I().BubbleId())) {
            ways.emplace_back("the hut's bubble", bubble);
        }
        if (Player.IsVisible("UIHud", "SceneBtn")) {
            const base::Ref<engine::Node> button = Player.Find("UIHud", "SceneBtn");
            if (const base::Ref<engine::Node> hit = WindowDriver::HitAt(ScreenCentreOf(button));
                hit && (hit == button || hit->IsChildOf(button))) {
                ways.emplace_back("the HUD's button", button);
            }
        }
        if (!IsInCity() || ways.empty()) {
            Note("no way out to the sea in reach");
            return;
        }
        const auto& [way, target] = ways[static_cast<std::size_t>(Between(0, static_cast<int>(ways.size()) - 1))];
        Note(base::Concat("sail out to the exploration sea by ", way));
        Player.Thumb.Tap(ScreenCentreOf(target));
        if (!PlayUntilOrGiveUp([] { return IsOnTheSea(); }, 30)) {
            return;
        }
        ++SeaTrips;
        PlayHere();
        CloseTheGmPanel();
        if (IsReachable("UIExplorationHud", "ReturnBtn")) {
            Note("tap the way home");
            Player.Thumb.Tap(ScreenCentreOf(Player.Find("UIExplorationHud", "ReturnBtn")));
            PlayUntilOrGiveUp([] { return IsInCity() && WindowDriver::IsShown("UIHud"); }, 30);
        }
    }

    static bool IsOnTheSea()
    {
        return QEL::GameSceneMgr::I().AdditiveScene() == ExplorationMgr::MapSceneName &&
               WindowDriver::IsShown("UIExplorationHud") && ExplorationMapMgr::I().HasMapInfo();
    }

    /// What takes a tap on the bubble of that id, when the bubble shows and a tap on it would reach it.
    static base::Ref<engine::Node> BubbleTarget(std::int64_t bubble)
    {
        const base::Ref<engine::Node> root = bubble != 0 ? UnifyWidgetMgr::I().GetBubbleGameObject(bubble) : nullptr;
        if (!root) {
            return nullptr;
        }
        // Icon bubbles take taps on their "Bg", those of several icons on their "BG".
        const base::Ref<engine::Node> target = root->Find("Root/Bg") ? root->Find("Root/Bg") : root->Find("Root/BG");
        if (!target || !target->ActiveInHierarchy() || !TakesATapAtItsCentre(target)) {
            return nullptr;
        }
        return target;
    }

    /// Whether a tap at the node's centre reaches it, or an area inside it that takes its taps.
    static bool TakesATapAtItsCentre(const base::Ref<engine::Node>& node)
    {
        const base::Ref<engine::Node> hit = WindowDriver::HitAt(ScreenCentreOf(node));
        return hit && hit->IsChildOf(node);
    }

    /// Through the developer's way in to the world map, a while there, and back to the city.
    void VisitTheWorldMap()
    {
        if (!IsInCity() || WorldMap::IsEntered()) {
            return;
        }
        Note("enter the world map");
        WorldMap::Enter(Q7::ScriptCore::BootFlow::WorldMapEntry::Game);
        if (!PlayUntilOrGiveUp([] { return IsOnTheWorldMap(); }, 60)) {
            return;
        }
        ++WorldMapVisits;
        PlayHere();
        if (WorldMap::IsEntered()) {
            Note("back to the city from the world map");
            WorldMap::BackToCity();
            PlayUntilOrGiveUp([] { return IsInCity(); }, 60);
        }
    }

    static bool IsOnTheWorldMap()
    {
        return WorldMap::IsEntered() && QEL::Map::Map::currentMap() && CurrentScene() == "QEL_WorldMap";
    }

    /// A few actions where the player now is, off the city: any gesture, and what the servers do meanwhile.
    void PlayHere()
    {
        static constexpr void (RandomPlay::* kHere[])() = {
            &RandomPlay::TapSomething, &RandomPlay::TapSomething, &RandomPlay::TapAnywhere,
            &RandomPlay::Drag,         &RandomPlay::Drag,         &RandomPlay::Pinch,
            &RandomPlay::Wheel,        &RandomPlay::Twist,        &RandomPlay::Hold,
            &RandomPlay::Wait,         &RandomPlay::DelayAnswers, &RandomPlay::DropConnection,
        };
        for (int actions = Between(2, 6); actions > 0; --actions) {
            (this->*kHere[Between(0, static_cast<int>(std::size(kHere)) - 1)])();
        }
    }

    /// Whether the GM panel stands open over the game.
    static bool IsGmPanelOpen()
    {
        const auto manager = GmSystem::I().UiManager();
        return manager && manager->IsOpened("GmPresenter");
    }

    /// The GM tools' strip, which opens and closes the panel.
    void TapTheGmStrip()
    {
        Note("tap the GM strip");
        Player.Thumb.Tap(ScreenCentreOf(GmDocument().Q("m_keyInfoBox")->GetNode()));
        PlayFor(0.5);
    }

    /// Taps the text of the panel in the right-most column that shows it; false when none does.
    bool TapGmText(const std::string& text)
    {
        base::Ptr<engine::document::VisualElement> element;
        // The panel's columns, unless a pop-up of one of its commands stands in their place.
        const base::Ptr<engine::document::VisualElement> columns = GmDocument().Q("m_bg");
        for (auto column = columns ? columns->Children().rbegin() : decltype(columns->Children().rbegin())();
             columns && column != columns->Children().rend() && !element; ++column) {
            element = ShownText(**column, text);
        }
        if (!element) {
            Note("the GM panel shows no " + text);
            return false;
        }
        Note("tap " + text + " in the GM panel");
        Player.Thumb.Tap(ScreenCentreOf(element->GetNode()));
        PlayFor(0.5);
        return true;
    }

    /// Opens the GM panel by its strip, runs one of its commands, closes it and goes on.
    void UseTheGmPanel()
    {
        RunGmCommand(kGmCommands[static_cast<std::size_t>(Between(0, static_cast<int>(kGmCommands.size()) - 1))]);
    }

    /// Opens the GM panel by its strip, taps the texts of the command one after another, and closes the panel.
    void RunGmCommand(const std::vector<std::string>& command)
    {
        if (!GmSystem::I().IsActive()) {
            return;
        }
        if (!IsGmPanelOpen()) {
            TapTheGmStrip();
        }
        if (IsGmPanelOpen()) {
            ++GmPanelUses;
            for (const std::string& text : command) {
                if (!TapGmText(text)) {
                    break;
                }
            }
            PlayFor(Uniform(0.2f, 2));
        }
        CloseTheGmPanel();
    }

    /// The form of a GM command that asks for values stays over the game until a tap on its own frame closes it.
    void CloseTheGmForm()
    {
        const auto manager = GmSystem::I().UiManager();
        if (!GmSystem::I().IsActive() || !manager || !manager->IsOpened("GmParaBtnPresenter")) {
            return;
        }
        const base::Ref<engine::Node> form = GmDocument().GetNode()->Find("GmItemParaBtn");
        if (!form || !form->ActiveInHierarchy()) {
            return;
        }
        // The left edge of the frame, beside the form's fields and button.
        const base::Rect frame = ScreenRectOf(form);
        Note("tap the frame of the GM command's form");
        Player.Thumb.Tap({frame.Min().x + 2, frame.Center().y});
        PlayFor(0.5);
    }

    void CloseTheGmPanel()
    {
        if (GmSystem::I().IsActive() && IsGmPanelOpen()) {
            TapTheGmStrip();
        }
    }

    /// Switches the console on or off through the GM panel's toggle; nothing while the GM tools are off.
    void ToggleTheConsole()
    {
        if (!GmSystem::I().IsActive()) {
            return;
        }
        if (!IsGmPanelOpen()) {
            TapTheGmStrip();
        }
        for (const char* text : {"全局开关", "调试控制台", "控制台"}) {
            if (!TapGmText(text)) {
                break;
            }
        }
        CloseTheGmPanel();
    }

    /// Opens the console through the GM panel, enters a line or two, and most times closes it again.
    void UseTheConsole()
    {
        if (!GmSystem::I().IsActive()) {
            return;
        }
        if (!DebugConsoleMain::HasSetup) {
            ToggleTheConsole();
        }
        if (!DebugConsoleMain::HasSetup) {
            return;
        }
        ++ConsoleUses;
        const base::Ref<engine::Node> view = DebugConsoleMain::GetInstance().View();
        const base::Ref<engine::Node> input = view ? view->Find("Input") : nullptr;
        const base::Ref<engine::Node> run = view ? view->Find("Run") : nullptr;
        for (int lines = Between(1, 2); lines > 0 && input && run; --lines) {
            const char* line = kConsoleLines[Between(0, static_cast<int>(std::size(kConsoleLines)) - 1)];
            Note(base::Concat("enter ", line, " in the console"));
            Player.Thumb.Tap(ScreenCentreOf(input));
            input->GetComponent<engine::InputField>()->SetText("");
            engine::InputQueue::Text(line);
            PlayFor(0.2);
            Player.Thumb.Tap(ScreenCentreOf(run));
            PlayFor(0.5);
        }
        if (Between(0, 3) != 0) {
            ToggleTheConsole();
        }
    }

    /// The storm's time comes by the sandbox's clock, and its preparation is made to end a few seconds on, so that the
    /// play meets the storm's start by the clocks of the client and the server.
    void AStormComesByTheClock()
    {
        bool due = false;
        OnCity([&](sandbox::City& city) {
            if (city.Storm.StoryId == 0) {
                city.Storm.NextAt = city.Now();
                due = true;
            }
        });
        if (!due) {
            Note("a storm is under way already");
            PlayFor(Uniform(0.2f, 2));
            return;
        }
        Note("the storm's time comes");
        using Q7::ScriptGame::StormGame::StormGameMgr;
        using Q7::ScriptGame::StormGame::StormState;
        PlayUntilOrGiveUp([] { return StormGameMgr::I().CurrentStormState() == StormState::Prepare; }, 10);
        const auto seconds = static_cast<std::int64_t>(Uniform(1, 20) * 1000);
        Note(base::Format("its preparation ends in {0} ms", seconds));
        OnCity([seconds](sandbox::City& city) {
            sandbox::StormEvent& storm = city.Storm;
            if (storm.StoryId == 0 || storm.PrepareEndsAt <= city.Now() + seconds) {
                return;
            }
            storm.EndsAt -= storm.PrepareEndsAt - (city.Now() + seconds);
            storm.PrepareEndsAt = city.Now() + seconds;
            storm.IsPrepareRewardDrawn = true;
            sandbox::storms::SendOnline(city);
        });
        PlayFor(Uniform(0.2f, 2));
    }

private:
    using Panels = std::vector<base::Ptr<UICreateBuildingContainer>>;

    struct MenuTab
    {
        base::Ref<QEL::UI::QELSwitchButton> Button;
        const Panels* Buildings;
    };

    struct MenuChoice
    {
        base::Ref<QEL::UI::QELSwitchButton> Tab;
        base::Ptr<UICreateBuildingContainer> Panel;
    };

    static std::vector<MenuTab> TabsOf(const UICreateBuilding& menu)
    {
        using Button = base::Ref<QEL::UI::QELSwitchButton>;
        return {{Button(menu.V->EconomySwitchButton), &menu.EconomyBuildings()},
                {Button(menu.V->MilitarySwitchButton), &menu.MilitaryBuildings()},
                {Button(menu.V->DecorationSwitchButton), &menu.DecorationBuildings()}};
    }

    static std::optional<MenuChoice> FirstBuildable(const UICreateBuilding& menu)
    {
        for (const MenuTab& tab : TabsOf(menu)) {
            for (const base::Ptr<UICreateBuildingContainer>& panel : *tab.Buildings) {
                if (BuildingUtils::CanBuild(panel->BuildingCfgID()) == BuildResult::CanBuild) {
                    return MenuChoice{tab.Button, panel};
                }
            }
        }
        return std::nullopt;
    }

    /// Each building of the menu and what keeps it from being built.
    static std::string WhyNothingCanBeBuilt(const UICreateBuilding& menu)
    {
        static constexpr const char* kResults[] = {"can build",    "condition not met", "no config",
                                                   "at its limit", "no worker",         "not enough resources"};
        std::string reasons;
        for (const MenuTab& tab : TabsOf(menu)) {
            reasons += base::Concat("\n  ", tab.Button->GetNode()->Name, ":");
            for (const base::Ptr<UICreateBuildingContainer>& panel : *tab.Buildings) {
                const auto result = static_cast<std::size_t>(BuildingUtils::CanBuild(panel->BuildingCfgID()));
                reasons += base::Format(" {0} ({1})", panel->BuildingCfgID(),
                                        result < std::size(kResults) ? kResults[result] : "?");
            }
        }
        return reasons;
    }

    /// The buildings of that kind that the server keeps.
    std::size_t CountBuildings(int kind)
    {
        std::size_t count = 0;
        OnCity(
            [&](sandbox::City& city) { count += std::ranges::count(city.Buildings, kind, &sandbox::Building::Kind); });
        return count;
    }

    struct Choice
    {
        int Weight;
        void (RandomPlay::*Action)();
        /// The city's clock moves on, or the client logs in again and builds the city anew.
        bool IsWorldEvent = false;
    };

    const Choice* Pick()
    {
        static constexpr Choice kChoices[] = {
            {30, &RandomPlay::TapSomething},  {12, &RandomPlay::TapAnywhere},
            {10, &RandomPlay::Drag},          {6, &RandomPlay::Pinch},
            {4, &RandomPlay::Wheel},          {3, &RandomPlay::Twist},
            {4, &RandomPlay::Hold},           {8, &RandomPlay::Wait},
            {4, &RandomPlay::PassTime, true}, {3, &RandomPlay::DropConnection, true},
            {3, &RandomPlay::DelayAnswers},   {2, &RandomPlay::SlowService},
            {2, &RandomPlay::Restart, true},  {1, &RandomPlay::TakeTheServerDown, true},
            {2, &RandomPlay::GoFishing},      {2, &RandomPlay::PlayACardBattle},
            {2, &RandomPlay::SailTheSea},     {2, &RandomPlay::VisitTheWorldMap},
            {2, &RandomPlay::PlayTheStorm},   {2, &RandomPlay::AStormComesByTheClock, true},
            {2, &RandomPlay::UseTheGmPanel},  {1, &RandomPlay::UseTheConsole},
        };
        int total = 0;
        for (const Choice& choice : kChoices) {
            total += choice.Weight;
        }
        int pick = Between(0, total - 1);
        const Choice* chosen = kChoices;
        while (pick >= chosen->Weight) {
            pick -= chosen->Weight;
            ++chosen;
        }
        return chosen;
    }

    static double Now() { return base::Clock::Steady().TotalSeconds(); }

    int Between(int low, int high) { return std::uniform_int_distribution(low, high)(m_Random); }
    float Uniform(float low, float high) { return std::uniform_real_distribution(low, high)(m_Random); }

    Vector2 AnyPoint()
    {
        const Vector2 size = engine::Screen::Size();
        return {Uniform(0, size.x - 1), Uniform(0, size.y - 1)};
    }

    void Note(const std::string& action)
    {
        constexpr std::size_t kKept = 30;
        m_Recent.push_back(base::Concat(std::to_string(m_Step), ": ", action));
        // In the client's log too, where the saved log of a failed run shows what the player did between its lines.
        QEL::D::I().Log("random play, step {0}: {1}", m_Step, action);
        // A long run by hand shows them beside its errors as it goes, for it may be stopped before its end.
        if (Steps > kDefaultSteps) {
            std::cout << "random play, step " << m_Step << ": " << action << '\n';
        }
        if (m_Recent.size() > kKept) {
            m_Recent.pop_front();
        }
    }

    /// The nodes that take a tap and that a tap on their middle would reach now.
    static std::vector<base::Ref<engine::Node>> Tappable()
    {
        engine::Canvas::ForceUpdateAll();
        std::vector<base::Ref<engine::Node>> found;
        std::vector<base::Ref<engine::Node>> open = engine::SceneManager::AllRoots();
        while (!open.empty()) {
            const base::Ref<engine::Node> node = open.back();
            open.pop_back();
            if (!node || !node->ActiveInHierarchy()) {
                continue;
            }
            for (int i = 0; i < node->ChildCount(); ++i) {
                open.push_back(node->GetChild(i));
            }
            const auto& components = node->Components();
            const bool takesTaps = std::ranges::any_of(components, [](const base::Ptr<engine::Component>& component) {
                return dynamic_cast<engine::IPointerClickHandler*>(component.Get()) != nullptr;
            });
            if (!takesTaps) {
                continue;
            }
            const base::Ref<engine::Node> hit = WindowDriver::HitAt(ScreenCentreOf(node));
            if (hit && (hit == node || hit->IsChildOf(node))) {
                found.push_back(node);
            }
        }
        return found;
    }

    void TapSomething()
    {
        const std::vector<base::Ref<engine::Node>> nodes = Tappable();
        if (nodes.empty()) {
            TapAnywhere();
            return;
        }
        const base::Ref<engine::Node>& node = nodes[static_cast<std::size_t>(Between(0, int(nodes.size()) - 1))];
        Note("tap " + node->Path());
        TapAndLook(ScreenCentreOf(node));
    }

    void TapAnywhere()
    {
        const Vector2 point = AnyPoint();
        Note(base::Format("tap at {0:F0}, {1:F0}", point.x, point.y));
        TapAndLook(point);
    }

    /// Taps, and reads for a while the window that the tap opened, as a player does before the next tap.
    void TapAndLook(Vector2 point)
    {
        const std::vector<std::string> before = OpenWindows();
        Player.Thumb.Tap(point);
        PlayFor(Uniform(0, 0.6f));
        const std::vector<std::string> after = OpenWindows();
        const auto opened = std::ranges::find_if(
            after, [&](const std::string& window) { return std::ranges::find(before, window) == before.end(); });
        if (opened != after.end()) {
            const float seconds = Uniform(kReadingSeconds.first, kReadingSeconds.second);
            Note(base::Format("read {0} for {1:F1} s", *opened, seconds));
            PlayFor(seconds);
        }
    }

    void Drag()
    {
        const Vector2 from = AnyPoint();
        const Vector2 to = AnyPoint();
        const int steps = Between(2, 20);
        Note(base::Format("drag from {0:F0}, {1:F0} to {2:F0}, {3:F0} in {4}", from.x, from.y, to.x, to.y, steps));
        Player.Thumb.Swipe(from, to, steps);
        PlayFor(Uniform(0, 0.5f));
    }

    void Pinch()
    {
        const Vector2 middle = AnyPoint();
        const float angle = Uniform(0, 6.283f);
        const Vector2 direction(std::cos(angle), std::sin(angle));
        const float from = Uniform(10, 200);
        const float to = Uniform(10, 200);
        const int steps = Between(2, 15);
        Note(base::Format("pinch at {0:F0}, {1:F0} from {2:F0} to {3:F0}", middle.x, middle.y, from, to));
        Finger other([this] { PlayFrame(); }, 1);
        Player.Thumb.Press(middle - direction * from);
        other.Press(middle + direction * from);
        for (int step = 1; step <= steps; ++step) {
            const float spread = from + (to - from) * static_cast<float>(step) / static_cast<float>(steps);
            Player.Thumb.MoveTo(middle - direction * spread);
            other.MoveTo(middle + direction * spread);
        }
        Player.Thumb.Release();
        other.Release();
        PlayFor(Uniform(0, 0.5f));
    }

    void Wheel()
    {
        const Vector2 point = AnyPoint();
        const float notches = Uniform(-3, 3);
        Note(base::Format("wheel {0:F1} at {1:F0}, {2:F0}", notches, point.x, point.y));
        Pointer.Wheel(point, notches, Between(1, 30));
    }

    void Twist()
    {
        const Vector2 from = AnyPoint();
        const Vector2 to = AnyPoint();
        Note(base::Format("twist from {0:F0}, {1:F0} to {2:F0}, {3:F0}", from.x, from.y, to.x, to.y));
        Pointer.RightDrag(from, to, Between(2, 12));
        PlayFor(Uniform(0, 0.5f));
    }

    void Hold()
    {
        const Vector2 point = AnyPoint();
        const float seconds = Uniform(0.3f, 2.5f);
        Note(base::Format("hold at {0:F0}, {1:F0} for {2:F1} s", point.x, point.y, seconds));
        Player.Thumb.Press(point);
        PlayFor(seconds);
        Player.Thumb.Release();
    }

    void Wait()
    {
        const float seconds = Uniform(0.1f, 3);
        Note(base::Format("wait {0:F1} s", seconds));
        PlayFor(seconds);
    }

    /// Moves the city's clock on to the next part of the day.
    void PassTime()
    {
        const auto state = kDayStates[m_DayState];
        m_DayState = (m_DayState + 1) % std::size(kDayStates);
        if (m_DayState == 0) {
            ++Days;
        }
        Note(base::Format("the clock moves on to state {0}", m_DayState));
        OnCity(
            [state](sandbox::City& city) { sandbox::day::SkipTo(city, (city.Set<XCfg::ScheduleState>().*state)()); });
        PlayFor(Uniform(0.2f, 2));
    }

    void DropConnection()
    {
        Note("the server drops the connection");
        Server.ForEachSession([](sandbox::Session& session) { session.Close(); });
        PlayFor(Uniform(0, 1));
    }

    void DelayAnswers()
    {
        const float seconds = Uniform(0.2f, 4);
        Note(base::Format("the server is silent for {0:F1} s", seconds));
        Server.SetFaults({.IsDown = m_ServerDownFor > 0, .IsStalled = true});
        PlayFor(seconds);
        Server.SetFaults({.IsDown = m_ServerDownFor > 0});
    }

    void SlowService()
    {
        const char* route = kSlowRoutes[Between(0, static_cast<int>(std::size(kSlowRoutes)) - 1)];
        const float seconds = Uniform(0.2f, 1.5f);
        Note(base::Format("{0} holds its answers for {1:F1} s", route, seconds));
        Servers.Http().SetFault(route, sandbox::HttpFault::Stall);
        PlayFor(seconds);
        Servers.Http().SetFault(route, sandbox::HttpFault::None);
    }

    void Restart()
    {
        const base::Ref<QEL::GameApp> app = QEL::GameApp::I();
        if (!app) {
            Wait();
            return;
        }
        Note("the game restarts");
        app->Restart();
        PlayFor(Uniform(0, 1));
    }

    /// The server goes down for some of the next actions, and the connection with it.
    void TakeTheServerDown()
    {
        // The client logs each refused attempt to connect.
        AllowError("ConnectCallback exception2??");
        AllowError("connect: Connection refused");
        m_ServerDownFor = Between(2, 8);
        Note(base::Format("the server goes down for {0} actions", m_ServerDownFor));
        Server.SetFaults({.IsDown = true});
        Server.ForEachSession([](sandbox::Session& session) { session.Close(); });
        PlayFor(Uniform(0, 1));
    }

protected:
    /// The fishing games and card battles that the play entered.
    int FishingGames = 0;
    int CardBattles = 0;
    /// The trips to the exploration sea and the visits of the world map that the play made.
    int SeaTrips = 0;
    int WorldMapVisits = 0;
    /// The times that the play ran a command of the GM panel or entered lines in the console.
    int GmPanelUses = 0;
    int ConsoleUses = 0;

private:
    /// Seconds of the clock since the last event of the world.
    double m_LastWorldEvent = -kWorldEventGap;
    std::mt19937 m_Random;
    std::deque<std::string> m_Recent;
    int m_Step = 0;
    std::size_t m_DayState = 0;
    int m_ServerDownFor = 0;
};

TEST_F(RandomPlay, NothingBreaksOrPilesUpAndThePlayerCanStillBuild)
{
    // A debug run, with the GM tools on: the player opens their panel and the console now and then.
    QEL::ClientSettings::Current().IsDebug = true;
    ModuleSwitch::Set(SwitchKey::GmSystemEnable, true);
    Boot();
    ComeBackToTheCity();
    // The first part of the play fills the caches of assets, tables and windows, which may keep what they have.
    const int warmUp = Steps / 3;
    for (int step = 0; step < warmUp; ++step) {
        Act(step);
    }
    ComeBackToTheCity();
    const Counts first = RestartAndCount();
    std::cout << "random play: after the first restart, " << first << std::endl;

    for (int step = warmUp; step < Steps; ++step) {
        Act(step);
    }

    // The mini-games are entered and left at least once, whatever the play chose; a new player ends the opening first.
    ComeBackToTheCity();
    if (PlaysTutorial) {
        FollowTheOpeningToItsEnd();
        ComeBackToTheCity();
    }
    GoFishing();
    ComeBackToTheCity();
    PlayACardBattle();
    ComeBackToTheCity();
    GiveUpThePlacing();
    AStormComes();
    // The alert takes taps once it has come in, not as it appears.
    ASSERT_TRUE(PlayUntilOrGiveUp([&] { return IsReachable("UIHud", "Storm/AlertStorm"); }, 20))
        << "the storm's state is " << static_cast<int>(Q7::ScriptGame::StormGame::StormGameMgr::I().CurrentStormState())
        << "; a tap on its alert: " << WhatStopsATap("UIHud", "Storm/AlertStorm")
        << "; the HUD's covered bands: " << static_cast<int>(Q7::ScriptGame::HudMgr::I().ScreenArea())
        << (Ghost() ? ", a building being placed" : "");
    PlayTheStorm();
    ComeBackToTheCity();
    SailTheSea();
    ComeBackToTheCity();
    EXPECT_GE(StormGames, 1);
    EXPECT_GE(SeaTrips, 1);
    EXPECT_EQ(Q7::ScriptGame::StormGame::StormGameMgr::I().CurrentGameState(),
              Q7::ScriptGame::StormGame::StormGameMgr::GameState::None);
    // A tap at random on the shark's bubble may have fished the shark before the end's own try: a game entered by any
    // way counts.
    EXPECT_GE(std::max(FishingGames, Log.Count("name: UIFishingGame, type: UIFishingGame")), 1);
    EXPECT_GE(CardBattles, 1);
    EXPECT_EQ(Q7::ScriptGame::FishingGame::FishingGameMgr::I().GameState,
              Q7::ScriptGame::FishingGame::FishingGameState::None);
    EXPECT_FALSE(WindowDriver::IsShown("UIBattle"));
    // A window of the moment, as the report of a day gone by, stands in one count and not in the next; what piles up
    // stands in every one.
    const Counts last = RestartAndCount();
    const Counts again = RestartAndCount();
    const Counts third = RestartAndCount();
    std::cout << "random play: " << Days << " days, " << Log.Count("FlowController: RestartFlow, code: Success")
              << " restarts; after the last three, " << last << "\n  " << again << "\n  " << third
              << "\nrandom play: the branches of the scenes that grew since the first restart:"
              << GrownBranches(first, third) << std::endl;
    const auto least = [&](std::int64_t Counts::* figure) {
        return std::min({last.*figure, again.*figure, third.*figure});
    };
    // The city shows about as much for each of its entities after the last restarts as after the first, however many
    // the play has built; what grows besides are the assets and tables that the play has loaded since, which stay
    // cached until they have been idle for a while. A city that has lost some of its flotsam and workers keeps the
    // scene that they stood in, so fewer entities do not lower the bounds.
    const double grown =
        std::max(1.0, static_cast<double>(last.CityEntities) / static_cast<double>(first.CityEntities));
    // The effects' pool fills up as the play goes on, held to its limits, and closed windows stay cached for a while;
    // each restart after the first still counts both below.
    const std::int64_t held = std::min({last.Held(), again.Held(), third.Held()});
    EXPECT_LE(static_cast<double>(held), 1.1 * grown * static_cast<double>(first.Held()))
        << "what grew since the first restart:" << GrownBranches(first, third);
    EXPECT_LE(static_cast<double>(least(&Counts::Objects)), 2 * grown * static_cast<double>(first.Objects));
    EXPECT_LE(last.Listeners, first.Listeners + first.Listeners / 20);
    EXPECT_LE(least(&Counts::Threads), first.Threads + 1);
    // With the caches warm, more restarts leave the same behind them, but for the figures and bubbles of the moment.
    EXPECT_LE(std::min(again.Objects, third.Objects), last.Objects + std::max<std::int64_t>(50, last.Objects / 50));
    EXPECT_LE(std::min(again.InScenes, third.InScenes), last.InScenes + last.InScenes / 50)
        << "what grew:" << GrownBranches(last, third);
    EXPECT_LE(std::max(again.Listeners, third.Listeners), last.Listeners);
    // A thread of the moment, such as a request's under way, stands in one count; one that each restart leaves stands
    // in both.
    EXPECT_LE(std::min(again.Threads, third.Threads), last.Threads);

    // The scenes entered and left again, three times over: what the switches leave behind stands in every count. A
    // first tour fills what is kept from its first use on, such as the pools of the sea's labels and the host of the
    // floating tips.
    TourAndCount();
    const Counts toured = TourAndCount();
    const Counts touredAgain = TourAndCount();
    const Counts touredThird = TourAndCount();
    std::cout << "random play: " << SeaTrips << " trips to the sea, " << WorldMapVisits << " visits of the world map, "
              << GmPanelUses << " GM commands, " << ConsoleUses << " uses of the console; after the last three tours, "
              << toured << "\n  " << touredAgain << "\n  " << touredThird
              << "\nrandom play: the branches of the scenes that grew from the first counted tour to the second:"
              << GrownBranches(toured, touredAgain)
              << "\nrandom play: the branches of the scenes that grew from the first counted tour to the third:"
              << GrownBranches(toured, touredThird) << std::endl;
    EXPECT_GE(WorldMapVisits, 3);
    EXPECT_GE(GmPanelUses, 3);
    EXPECT_GE(ConsoleUses, 3);
    // What a tour leaves behind stands in both later counts, one more of it in each; a listener or a thread of the
    // moment, such as a connection dropped on the way, stands in one. A host that stays from its first use on, as the
    // window of the resources' floating tips, may first open after the first count: it stands in both later counts,
    // but no more of it in the third than in the second.
    // The effects that their pool keeps fill up as more of them once played at the same time, up to the pool's
    // limits: they are left out, of the objects too, of which each of their nodes and components is one, and so are
    // the GM panel and form that the tools keep. The closed windows' cache is released before each count.
    const auto grewWithEachTour = [&](const auto& figure, std::int64_t slack) {
        const std::int64_t second = figure(touredAgain);
        const std::int64_t third = figure(touredThird);
        return std::min(second, third) > figure(toured) + slack && third > second + slack;
    };
    // The world goes on meanwhile: flotsam or a chest that drifts in, a worker who comes, each some 200 objects with
    // their bubbles. Over a tour in which the city's entities changed, the objects are not held to the same figure.
    const auto objectsOfTheSameCity = [&] {
        return toured.CityEntities == touredAgain.CityEntities && touredAgain.CityEntities == touredThird.CityEntities;
    };
    const auto objects = [](const Counts& counts) { return counts.Objects - counts.Pooled - counts.Cached; };
    const auto heldNodes = [](const Counts& counts) { return counts.Held(); };
    const auto listeners = [](const Counts& counts) { return static_cast<std::int64_t>(counts.Listeners); };
    const auto threads = [](const Counts& counts) { return counts.Threads; };
    EXPECT_FALSE(objectsOfTheSameCity() && grewWithEachTour(objects, std::max<std::int64_t>(50, toured.Objects / 50)))
        << "objects";
    EXPECT_FALSE(grewWithEachTour(heldNodes, toured.InScenes / 50))
        << "nodes in the scenes; what grew:" << GrownBranches(toured, touredThird);
    EXPECT_FALSE(grewWithEachTour(listeners, 0)) << "listeners";
    EXPECT_FALSE(grewWithEachTour(threads, 0)) << "threads";

    BuildWhatTheMenuAllows();
}

} // namespace
} // namespace test
