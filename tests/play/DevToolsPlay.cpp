/*
 * Plays the developer tools as a tester would, by taps and typed text in a running city, and
 * checks what they change in the game, on the server and on the screen. EnterCity writes the debug
 * setting and the switches and then boots, so it comes first in each test, apart from the
 * registration of a sample value for the console. From there TapStrip and TapText walk through the
 * GM panel, while Type fills the input fields of the GM window and the console. Results are read
 * from the HUD, the game's managers, the console's lines or the requests that the server received.
 */
#include "boot/gm/UIGM.h"
#include "core/module/ModuleMgr.h"
#include "core/settings/ClientSettings.h"
#include "devtools/console/DebugConsoleMain.h"
#include "devtools/console/DebugConsoleRemote.h"
#include "devtools/gm/GmModel.h"
#include "devtools/gm/GmSystem.h"
#include "devtools/reflection/CoreTypes.h"
#include "devtools/reflection/Library.h"
#include "devtools/uxml/UxmlUIManager.h"
#include "engine/document/Controls.h"
#include "engine/input/InputQueue.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/InputField.h"
#include "game/weather/DayNightModule.h"
#include "game/weather/WeatherModule.h"
#include "game/workers/ui/AutoUIPopMgr.h"
#include "online/login/LLogin.h"
#include "protocol/messages/player.h"
#include "sandbox/city/CityService.h"
#include "sandbox/city/rules/Morale.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/services/LogViewerService.h"
#include "script/camera/CameraMgr.h"
#include "script/player/LPlayer.h"
#include "script/settings/ModuleSwitch.h"
#include "support/base/BlockUntil.h"
#include "support/play/GmPanelText.h"
#include "support/play/PlayTest.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"
#include "ui/window/WndMgr.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace test {
namespace {

using DebugConosle::DebugConsoleMain;
using DebugConosle::DebugConsoleRemote;
using QEL::Gm::Runtime::GmSystem;
namespace ModuleSwitch = Q7::ScriptCore::ModuleSwitch;
using Q7::ScriptCore::SwitchKey;

// A value that the console's expressions may read and set: the evaluator sees only what is registered with it.
std::int32_t g_Depth = 2;

// The static's initialiser runs once in a process, so a second call adds neither the type nor the
// field again. The field's reader and writer ignore the object they are handed and work on
// g_Depth, which is why an expression can use Play.Raft.Depth without an instance.
void RegisterSample()
{
    static const bool registered = [] {
        Xpron::Type& raft = Xpron::Registry::Add("Play").AddType("Play", "Raft");
        raft.AddField(
            "Depth", Xpron::CoreTypes::Int32(), [](const Xpron::Value&) { return g_Depth; },
            [](const Xpron::Value&, const Xpron::Value& value) { g_Depth = value.As<std::int32_t>(); }, true);
        return true;
    }();
    (void)registered;
}

/// The developer tools of a debug build: the GM strip and panel, the GM window, the console and its remote link.
class DevToolsPlay : public PlayTest
{
protected:
    void EnterCity(bool debug, std::initializer_list<SwitchKey> on)
    {
        // Setting and switches are written before Boot so that the start already finds them. The
        // loop only turns switches on: one that is not in the list keeps the value it had, and is
        // not turned off here.
        QEL::ClientSettings::Current().IsDebug = debug;
        for (const SwitchKey key : on) {
            ModuleSwitch::Set(key, true);
        }
        Boot();
        // Being in the city is not enough, as the tests read counters from the HUD and measure its
        // nodes right after this call.
        PlayUntil([&] { return IsInCity() && Player.IsShown("UIHud"); }, 60);
        PlayFor(1);
    }

    static engine::document::VisualElement& Document() { return GmDocument(); }

    static base::Ptr<engine::document::VisualElement> Shown(engine::document::VisualElement& root,
                                                            const std::string& text)
    {
        return ShownText(root, text);
    }

    // Taps the text in the right-most column that shows it.
    void TapText(const std::string& text)
    {
        base::Ptr<engine::document::VisualElement> element;
        const base::Ptr<engine::document::VisualElement> columns = Document().Q("m_bg");
        // The columns are walked from the last child to the first. A text that stands both in an
        // earlier column and in the one that it opened is therefore found in the newer one, and
        // the walk ends at the first hit.
        for (auto column = columns->Children().rbegin(); column != columns->Children().rend() && !element; ++column) {
            element = Shown(**column, text);
        }
        // Some texts stand outside the columns, so the whole document is searched once no column
        // shows the text.
        if (!element) {
            element = Shown(Document(), text);
        }
        // The assertion leaves this helper alone, not the test that called it: the failure is
        // recorded, no tap is made, and the test goes on with its next step.
        ASSERT_TRUE(element) << "nothing shows " << text;
        Player.Tap(element->GetNode());
        PlayFor(0.5);
    }

    // Searches depth first: a child is compared before its own descendants, and those before the
    // next sibling. The root itself is not compared, and the result is null when no node below it
    // has the name.
    static base::Ref<engine::Node> Below(const base::Ref<engine::Node>& root, std::string_view name)
    {
        for (const base::Ptr<engine::Node>& child : root->Children()) {
            if (child->Name == name) {
                return child;
            }
            if (base::Ref<engine::Node> found = Below(child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    // The same tap opens the panel and closes it again, so a test has to keep track of which of
    // the two its next call does.
    void TapStrip()
    {
        Player.Tap(Document().Q("m_keyInfoBox")->GetNode());
        PlayFor(0.5);
    }

    // The text goes into the input queue and not to the field itself, so the tap that gives the
    // field the focus has to come first. It does not clear the field; callers empty it themselves
    // where old text would be in the way.
    void Type(const base::Ref<engine::Node>& field, const std::string& text)
    {
        Player.Tap(field);
        engine::InputQueue::Text(text);
        PlayFor(0.2);
    }

    // The command names that the GM window's list shows.
    std::vector<std::string> ListedCommands() const
    {
        std::vector<std::string> names;
        for (const base::Ref<QEL::UI::QELText>& text :
             Player.Find("UIGM", "GoGmList")->GetComponentsInChildren<QEL::UI::QELText>(false)) {
            // A row can hold further texts, so only those on a node called "Name" are taken. The
            // names keep the order in which the search finds them, and the filter test compares
            // that order too.
            if (text->GetNode()->Name == "Name") {
                names.push_back(text->GetText());
            }
        }
        return names;
    }

    // Counts the requests whose first argument is the word, whatever follows it: "addasset
    // 11140000 3" counts for "addasset". Requests stay counted, so a test that tries twice expects
    // 2 and not 1 the second time. The check for empty arguments has to stand before the access to
    // the first one.
    int GmRequests(const std::string& word) const
    {
        const auto received = Server.Received<cspb::GMReq>();
        return static_cast<int>(std::ranges::count_if(received, [&](const base::Ptr<cspb::GMReq>& request) {
            return !request->args.empty() && request->args[0] == word;
        }));
    }
};

TEST_F(DevToolsPlay, TheStripOpensThePanelWhoseCommandsChangeTheGame)
{
    EnterCity(true, {SwitchKey::GmSystemEnable});
    ASSERT_TRUE(GmSystem::I().IsActive());
    EXPECT_TRUE(Document().Q("m_keyInfoBox")->GetNode()->ActiveInHierarchy());
    // It leaves the HUD's counters in view.
    const base::Rect strip = ScreenRectOf(Document().Q("m_keyInfoBox")->GetNode());
    // A strip without any width would make the overlap checks below say nothing.
    EXPECT_GT(strip.width, 0);
    for (const char* counter : {"PowerNode", "ScheduleNode", "RssNode"}) {
        EXPECT_FALSE(strip.Overlaps(ScreenRectOf(Player.Find("UIHud", counter)))) << counter;
    }
    Screenshot("gm-strip");

    TapStrip();
    TapText("天气");
    TapText("雨");
    PlayUntil(
        [] {
            return Q7::ScriptGame::Weather::WeatherModule::I().CurrentWeather ==
                   Q7::ScriptGame::WeatherUtils::WeatherType::SmallRain;
        },
        5);
    Screenshot("gm-panel-weather");

    // The scene's camera comes back: a focus on the scene's default, then the city map's own mode.
    Q7::ScriptCore::CameraMgr::I().SwitchStartFocusOnByPos({10, 0, 10});
    PlayFor(2);
    // The camera must really have left the city map's mode; otherwise the wait after the reset
    // command would end at once, whether or not the command did anything.
    EXPECT_NE(Q7::ScriptCore::CameraMgr::I().CurrentModeType(), Q7::ScriptCore::CameraModeType::CityMap);
    TapText("场景");
    TapText("相机重置");
    PlayUntil(
        [] { return Q7::ScriptCore::CameraMgr::I().CurrentModeType() == Q7::ScriptCore::CameraModeType::CityMap; }, 10);

    // A command's text opens a column of its own; a switch shows what its property reads back.
    TapText("Render");
    TapText("设备品质");
    const base::Ptr<engine::document::VisualElement> text = Shown(Document(), "设备品质");
    ASSERT_TRUE(text);
    // Only the beginning is compared, so the test does not depend on the quality that is named
    // after the colon.
    EXPECT_TRUE(Document().Q<engine::document::Label>("m_Text")->GetText().starts_with("设备默认品质："));
    Screenshot("gm-panel-text");
    TapText("全局开关");
    TapText("调试控制台");
    TapText("控制台");
    EXPECT_TRUE(DebugConsoleMain::HasSetup);
    EXPECT_TRUE(ModuleSwitch::Get(SwitchKey::DebugConsoleEnable));

    // The server's commands come from its list, and a pop-up sends one with its values.
    TapText("服务器gm");
    // Either text shows that the list has arrived, and the wait ends with whichever comes first.
    // The single "help" request counted next is the one that fetched it.
    PlayUntil([&] { return Shown(Document(), "服务器内置gm") || Shown(Document(), "资源"); }, 12);
    EXPECT_EQ(GmRequests("help"), 1);
    TapText("资源");
    // Read before the command is sent, as the wait below looks for this number plus three: from
    // "100" it waits for "103". The HUD has to write plain digits for this, since std::to_string
    // puts no separators between them.
    const std::string before = Player.Text("UIHud", "DiamondCount");
    TapText("加资源");
    Screenshot("gm-pop-up");
    const base::Ptr<engine::document::VisualElement> pop = Document().Q("m_paraList");
    ASSERT_TRUE(pop);
    const auto fields = std::vector(pop->ContentContainer().Children());
    // Stops the test before the two indexes below could reach past the end. The fields follow the
    // order of the command's parameters, first the id and then the amount, as the line in the
    // history confirms.
    ASSERT_EQ(fields.size(), 2U);
    fields[0].As<engine::document::TextField>()->SetValue("11140000");
    fields[1].As<engine::document::TextField>()->SetValue("3");
    Player.Tap(Document().Q("m_surBtn")->GetNode());
    PlayUntil([&] { return Player.Text("UIHud", "DiamondCount") == std::to_string(std::stoll(before) + 3); }, 10);
    // The newest line is at the front of the history, and it holds the command and the values of
    // the pop-up joined by spaces, just as if it had been typed.
    EXPECT_EQ(Q7::ScriptGame::Gm::UIGM::ReadHistory()->front(), "addasset 11140000 3");
}

TEST_F(DevToolsPlay, TheStripNamesTheServerAndTheCharacterOfTheLogIn)
{
    EnterCity(true, {SwitchKey::GmSystemEnable});
    ASSERT_TRUE(GmSystem::I().IsActive());
    const base::Ptr<QEL::Gm::Runtime::GMPanel::GmModel> model = GmSystem::I().Model();
    ASSERT_TRUE(model);
    // Looks the line up afresh at each call, because the model's list changes while the game runs.
    // Without such a line it returns an empty text, on which the checks below fail.
    const auto basic = [&]() -> std::string {
        for (const auto& line : model->GetGmKeyInfoDataList()) {
            if (line.KeyInfo.starts_with("env:")) {
                return line.KeyInfo;
            }
        }
        return {};
    };
    // The line is written anew every few seconds; the next one follows the log-in.
    PlayFor(6);
    const int64_t player = Q7::ScriptCore::LPlayer::I().PlayerId;
    // With an id of 0 a line written before the log-in could match as well, and the check would
    // prove nothing.
    ASSERT_NE(player, 0);
    // The spaces on both sides make the whole number match: " pid:12 " is not found in " pid:123
    // ".
    EXPECT_THAT(basic(), testing::HasSubstr(" pid:" + std::to_string(player) + " "));
    EXPECT_THAT(basic(), testing::HasSubstr(" svr:" + std::to_string(QEL::LLogin::I().GetLoginServerID()) + " "));
}

TEST_F(DevToolsPlay, TheSwitchesOfAColumnStandAsTallAsTheCommandsBesideThem)
{
    EnterCity(true, {SwitchKey::GmSystemEnable});
    TapStrip();
    TapText("全局开关");
    TapText("调试控制台");
    Screenshot("gm-panel-switches");
    const base::Ptr<engine::document::VisualElement> command = Shown(Document(), "调试控制台");
    ASSERT_TRUE(command);
    // The command's own height serves as the measure, so the test holds for whatever size the
    // panel has on this screen.
    const float height = ScreenRectOf(command->GetNode()).height;
    for (const char* name : {"控制台", "Fps"}) {
        const base::Ptr<engine::document::VisualElement> label = Shown(Document(), name);
        ASSERT_TRUE(label) << name;
        // It is the label's parent that is measured, since the label is only the text within the
        // switch's row. A difference of up to one pixel is let through for rounding.
        EXPECT_NEAR(ScreenRectOf(label->Parent()->GetNode()).height, height, 1) << name;
    }
}

TEST_F(DevToolsPlay, ACommandsFormOutlivesThePanelAndClosesByATapOnItsFrame)
{
    EnterCity(true, {SwitchKey::GmSystemEnable});
    TapStrip();
    TapText("工人");
    TapText("创建工人");
    const auto manager = GmSystem::I().UiManager();
    ASSERT_TRUE(manager->IsOpened("GmParaBtnPresenter"));
    // The strip closes the panel, not the form, which stays over the game.
    TapStrip();
    EXPECT_FALSE(manager->IsOpened("GmPresenter"));
    EXPECT_TRUE(manager->IsOpened("GmParaBtnPresenter"));
    // A tap on its fields leaves it; one on its frame beside them closes it.
    const base::Ref<engine::Node> form = Document().GetNode()->Find("GmItemParaBtn");
    ASSERT_TRUE(form);
    // This tap has to come first: it shows that the form stays open when its fields are touched,
    // which could no longer be seen once the frame has closed it.
    Player.Tap(Document().Q("m_paraList")->GetNode());
    PlayFor(0.5);
    EXPECT_TRUE(manager->IsOpened("GmParaBtnPresenter"));
    const base::Rect frame = ScreenRectOf(form);
    // Two pixels in from the left edge at half height, the point still lies on the form but beside
    // its fields. A tap on the form's centre could land on a field instead.
    Player.Thumb.Tap({frame.Min().x + 2, frame.Center().y});
    PlayFor(0.5);
    EXPECT_FALSE(manager->IsOpened("GmParaBtnPresenter"));
}

TEST_F(DevToolsPlay, ThePanelOpensATeamsCrewWindow)
{
    EnterCity(true, {SwitchKey::GmSystemEnable});
    TapStrip();
    TapText("探索站");
    TapText("队伍工人");
    // No value is entered, so the form is confirmed with what it holds when it opens.
    Player.Tap(Document().Q("m_surBtn")->GetNode());
    Player.WaitFor("UIExplorationTeam");
    EXPECT_FALSE(GmSystem::I().UiManager()->IsOpened("GmPresenter"));
    Screenshot("gm-team-workers");
}

TEST_F(DevToolsPlay, ThePanelOpensTheCardBattlesTroopEditor)
{
    EnterCity(true, {SwitchKey::GmSystemEnable});
    TapStrip();
    TapText("卡牌战斗");
    TapText("编辑队伍");
    Player.WaitFor("UIEditTroop");
    EXPECT_FALSE(GmSystem::I().UiManager()->IsOpened("GmPresenter"));
    // The editor covers the screen; its title bar stands below the strip, which stays at the top edge.
    PlayFor(0.5);
    const base::Rect strip = ScreenRectOf(Document().Q("m_keyInfoBox")->GetNode());
    EXPECT_GT(strip.width, 0);
    EXPECT_FALSE(strip.Overlaps(ScreenRectOf(Player.Find("UIEditTroop", "windowRoot/Body/titleBg"))));
    Screenshot("gm-strip-over-a-page");
}

TEST_F(DevToolsPlay, TheConsoleKeepsItsStripAndTheTroopEditorEndsAboveIt)
{
    EnterCity(true, {SwitchKey::GmSystemEnable, SwitchKey::DebugConsoleEnable});
    ASSERT_TRUE(DebugConsoleMain::HasSetup);
    // Measured once, while the console is up. The later checks use this same rectangle even after
    // the console has been taken down and set up again, so they also expect it to come back to the
    // same place.
    const base::Rect console = ScreenRectOf(Below(DebugConsoleMain::GetInstance().View(), "Panel"));
    ASSERT_GT(console.height, 0);
    TapStrip();
    TapText("卡牌战斗");
    TapText("编辑队伍");
    Player.WaitFor("UIEditTroop");
    PlayFor(0.5);
    const std::string buttons = "windowRoot/Body/contentBg/Buttons/";
    // Kept as the button's place above the console, for the comparison once the console is gone.
    const base::Rect back = ScreenRectOf(Player.Find("UIEditTroop", buttons + "BtnBack"));
    EXPECT_FALSE(console.Overlaps(back));
    EXPECT_FALSE(console.Overlaps(ScreenRectOf(Player.Find("UIEditTroop", buttons + "BtnStart"))));
    Screenshot("console-under-the-troop-editor");

    // Without the console the editor reaches down to the bottom of the screen again.
    DebugConsoleMain::GetInstance().UninstallConsole();
    PlayFor(0.5);
    // The y of a screen rectangle grows upwards, so a button that has moved towards the bottom has
    // a smaller y than before.
    EXPECT_LT(ScreenRectOf(Player.Find("UIEditTroop", buttons + "BtnBack")).y, back.y);

    // With the console back the editor gives way again, and its buttons take taps.
    DebugConsoleMain::GetInstance().SetupConsole();
    PlayFor(0.5);
    EXPECT_FALSE(console.Overlaps(ScreenRectOf(Player.Find("UIEditTroop", buttons + "BtnBack"))));
    // The overlap check compares only rectangles; that the window closes after this tap shows that
    // the button is really reached.
    Player.Tap("UIEditTroop", buttons + "BtnBack");
    PlayUntil([&] { return !Player.IsShown("UIEditTroop"); }, 5);
}

TEST_F(DevToolsPlay, TheConsoleKeepsItsStripAndTheHudsBottomButtonsEndAboveIt)
{
    EnterCity(true, {SwitchKey::GmSystemEnable, SwitchKey::DebugConsoleEnable});
    ASSERT_TRUE(DebugConsoleMain::HasSetup);
    PlayFor(0.5);
    const base::Rect console = ScreenRectOf(Below(DebugConsoleMain::GetInstance().View(), "Panel"));
    ASSERT_GT(console.height, 0);
    // Serves twice: it must lie clear of the console now, and it is the height from which the
    // button has to sink when the console is uninstalled.
    const base::Rect build = ScreenRectOf(Player.Find("UIHud", "BuildBtn"));
    EXPECT_FALSE(console.Overlaps(build));
    // Its rows keep their order above the console: the worker counter and the storm's alert stay below the top band.
    const base::Rect top = ScreenRectOf(Player.Find("UIHud", "TopBg"));
    for (const char* node : {"WorkerBg", "AlertNode", "ExplorationNode"}) {
        EXPECT_FALSE(top.Overlaps(ScreenRectOf(Player.Find("UIHud", node)))) << node;
    }
    Screenshot("console-under-the-hud");

    // Without the console the HUD reaches down to the bottom of the screen again.
    DebugConsoleMain::GetInstance().UninstallConsole();
    PlayFor(0.5);
    EXPECT_LT(ScreenRectOf(Player.Find("UIHud", "BuildBtn")).y, build.y);

    // With the console back the HUD gives way again, and its button takes taps.
    DebugConsoleMain::GetInstance().SetupConsole();
    PlayFor(0.5);
    EXPECT_FALSE(console.Overlaps(ScreenRectOf(Player.Find("UIHud", "BuildBtn"))));
    // The building window can only appear if the tap gets through to the HUD's button, with the
    // console standing below it.
    Player.Tap("UIHud", "BuildBtn");
    Player.WaitFor("UICreateBuilding");
}

TEST_F(DevToolsPlay, TheConsoleKeepsItsStripAndAPopUpShrinksAboveItWhereItsButtonTakesTaps)
{
    EnterCity(true, {SwitchKey::GmSystemEnable, SwitchKey::DebugConsoleEnable});
    ASSERT_TRUE(DebugConsoleMain::HasSetup);
    PlayFor(0.5);
    const base::Rect console = ScreenRectOf(Below(DebugConsoleMain::GetInstance().View(), "Panel"));
    ASSERT_GT(console.height, 0);

    // The server closes the day, and its report pops up, its button at the bottom of its panel.
    Servers.Get<sandbox::CityService>().ForEachCity([](sandbox::City& city) { sandbox::morale::CloseDay(city); });
    using Q7::ScriptGame::AutoUIPopMgr;
    // The name goes on after the dash, so the wait compares only its beginning. The full name is
    // read afterwards, because the look-ups and the tap below need it to address the window.
    PlayUntil([] { return AutoUIPopMgr::I().CurrentName().starts_with("UIWorkerSatisfyReport-"); }, 10);
    const std::string report = AutoUIPopMgr::I().CurrentName();
    Player.WaitFor(report);
    PlayFor(0.6);
    const base::Rect panel = ScreenRectOf(Player.Find(report, "windowRoot/Body"));
    EXPECT_FALSE(console.Overlaps(panel));
    EXPECT_FALSE(console.Overlaps(ScreenRectOf(Player.Find(report, "SureBtn"))));
    // The console's view stands for the whole screen here. As y grows upwards, y plus height is
    // the upper edge, and the panel's may exceed the screen's by one pixel at most.
    const base::Rect screen = ScreenRectOf(DebugConsoleMain::GetInstance().View());
    EXPECT_LE(panel.y + panel.height, screen.y + screen.height + 1) << "its title stays on the screen";
    Screenshot("console-under-a-pop-up");
    Player.Tap(report, "SureBtn");
    PlayUntil([&] { return !Player.IsShown(report); }, 5);
}

TEST_F(DevToolsPlay, ThePanelsTipsShowTheirIconsAndItsDialoguesTheirLines)
{
    EnterCity(true, {SwitchKey::GmSystemEnable});
    TapStrip();
    TapText("UI");
    TapText("浮字提示");
    Player.WaitFor("UIResFloatTipsWnd");
    PlayFor(0.5);
    const auto icons =
        QEL::UI::WndMgr::Get("UIResFloatTipsWnd")->gameObject->GetComponentsInChildren<QEL::UI::QELImage>(false);
    // The window holds other images too, so only nodes called "ResIcon" count, and only with a
    // valid sprite: an icon that did not load would leave its node in place all the same.
    const auto shown = std::ranges::count_if(icons, [](const base::Ref<QEL::UI::QELImage>& icon) {
        return icon->GetNode()->Name == "ResIcon" && icon->ValidSprite();
    });
    EXPECT_GE(shown, 1);
    Screenshot("gm-float-tips");

    // The dialogue commands take the group in a field of their own, which names one at first.
    const base::Ptr<engine::document::VisualElement> title = Shown(Document(), "打开对话UI");
    ASSERT_TRUE(title);
    // The button is looked for below this command's own parent. Other commands have a button of
    // the same name, and a search from the document could return one of theirs.
    const base::Ptr<engine::document::VisualElement> run = title->Parent()->Q("m_surBtn");
    ASSERT_TRUE(run);
    Player.Tap(run->GetNode());
    Player.WaitFor("UIDialog");
    EXPECT_EQ(Player.Text("UIDialog", "Body/Right/NameRight"), "Hans");
    // The panel stands over the conversation until the strip closes it.
    TapStrip();
    Screenshot("gm-dialogue");
    Player.Tap("UIDialog", "Body/SkipBtn");
    PlayUntil([] { return !WindowDriver::IsShown("UIDialog"); }, 5);
}

TEST_F(DevToolsPlay, AServerWithoutGmCommandsLeavesThePanelUsable)
{
    EnterCity(true, {SwitchKey::GmSystemEnable});
    // This server takes GM requests and never answers them.
    Server.On<cspb::GMReq>([](sandbox::Session&, const cspb::GMReq&) {});
    // The silent handler must be in place before the panel asks for the server's commands, or the
    // usual answer would arrive.
    TapStrip();
    TapText("服务器gm");
    PlayFor(11);
    // After eleven seconds there is still one request: the panel does not repeat it by itself, and
    // the next one comes from the second tap. The handler swallows the request, but the server's
    // record still has it.
    EXPECT_EQ(GmRequests("help"), 1);
    EXPECT_FALSE(Shown(Document(), "服务器内置gm"));
    EXPECT_FALSE(Shown(Document(), "加资源"));
    // The panel goes on, and a second try asks again.
    TapText("天气");
    EXPECT_TRUE(Shown(Document(), "雨"));
    TapText("服务器gm");
    PlayFor(1);
    EXPECT_EQ(GmRequests("help"), 2);
}

TEST_F(DevToolsPlay, TheGmWindowFiltersTheServersCommandsAndKeepsItsLines)
{
    EnterCity(true, {SwitchKey::GmSystemEnable});
    TapStrip();
    TapText("Gm输入");
    Player.WaitFor("UIGM");
    EXPECT_FALSE(GmSystem::I().UiManager()->IsOpened("GmPresenter"));
    const base::Ref<engine::Node> input = Player.Find("UIGM", "Input");
    // Typed in capitals on purpose: the list below has the lower-case names, so the filter does
    // not look at case.
    Type(input, "ADD");
    EXPECT_TRUE(Player.IsVisible("UIGM", "GoGmList"));
    EXPECT_EQ(ListedCommands(), (std::vector<std::string>{"addasset", "addworker"}));
    Screenshot("gm-window-filtered");

    // Emptied directly, since typed text would otherwise join what the field already holds.
    input->GetComponent<engine::InputField>()->SetText("");
    Type(input, "addasset 11140001 4");
    Player.Tap("UIGM", "BtnExecute");
    PlayFor(1);
    EXPECT_EQ(GmRequests("addasset"), 1);
    input->GetComponent<engine::InputField>()->SetText("");
    // The amount is left out. Such a line is not sent, so the count of requests stays at 1, and
    // the history's front is still the complete line from before.
    Type(input, "addasset 11140001");
    Player.Tap("UIGM", "BtnExecute");
    PlayFor(1);
    EXPECT_EQ(GmRequests("addasset"), 1);

    Player.Tap("UIGM", "BtnRecent");
    EXPECT_TRUE(Player.IsVisible("UIGM", "GoRecent"));
    Screenshot("gm-window-recent");
    EXPECT_EQ(Q7::ScriptGame::Gm::UIGM::ReadHistory()->front(), "addasset 11140001 4");

    // A chosen command is written into the field with the caret after it, also in a field that selects its whole
    // text as it takes the focus: what is typed next follows the name.
    Player.Tap("UIGM", "BtnRecent");
    input->GetComponent<engine::InputField>()->SetText("");
    input->GetComponent<QEL::UI::QELInputField>()->SelectAllFlag = true;
    const base::Ptr<Q7::ScriptGame::Gm::UIGM> window = QEL::UI::WndMgr::Get<Q7::ScriptGame::Gm::UIGM>();
    ASSERT_TRUE(window);
    Player.Tap(window->Items().at("addasset")->Find("BtnSelect"));
    PlayFor(0.2);
    EXPECT_TRUE(Player.IsVisible("UIGM", "GoSingleGm"));
    // There is no tap on the field before this. The text arrives only if choosing the command has
    // given the field the focus, and the expected "addasset 11140002" shows that the choice also
    // wrote the space after the name.
    engine::InputQueue::Text("11140002");
    PlayFor(0.2);
    EXPECT_EQ(input->GetComponent<engine::InputField>()->GetText(), "addasset 11140002");

    // It stands over the game until its own button closes it.
    Player.Tap("UIGM", "BtnClosure");
    PlayFor(0.5);
    EXPECT_FALSE(Player.IsShown("UIGM"));
}

TEST_F(DevToolsPlay, TheConsoleSendsGmLinesAndEvaluatesExpressions)
{
    // Registered before the first expression that names it, as the evaluator cannot find an
    // unregistered type.
    RegisterSample();
    EnterCity(true, {SwitchKey::DebugConsoleEnable});
    ASSERT_TRUE(DebugConsoleMain::HasSetup);
    const base::Ref<engine::Node> view = DebugConsoleMain::GetInstance().View();
    const base::Ref<engine::Node> input = Below(view, "Input");
    const base::Ref<engine::Node> run = Below(view, "Run");
    const auto enter = [&](const std::string& line) {
        input->GetComponent<engine::InputField>()->SetText("");
        Type(input, line);
        Player.Tap(run);
        PlayFor(0.5);
    };
    const std::string before = Player.Text("UIHud", "DiamondCount");
    Screenshot("console-open");
    enter("gm addasset 11140000 5");
    PlayUntil([&] { return Player.Text("UIHud", "DiamondCount") == std::to_string(std::stoll(before) + 5); }, 10);

    enter("eval Play.Raft.Depth = 7");
    EXPECT_EQ(g_Depth, 7);
    enter("eval Play.Raft.Depth");
    // The expression breaks off after the plus sign. Nothing is assigned when it does not parse,
    // so the value stays 7 and the log gets the syntax error.
    enter("eval Play.Raft.Depth = 1 +");
    EXPECT_EQ(g_Depth, 7);
    const std::vector<std::string> lines = DebugConsoleMain::GetInstance().LogLines();
    EXPECT_NE(std::ranges::find(lines, "7"), lines.end());
    EXPECT_NE(std::ranges::find(lines, "Error: Syntax Error: unexpected token '+' while EndOfFile expected"),
              lines.end());
    Screenshot("console");
}

TEST_F(DevToolsPlay, AConsoleSwitchedOnInTheCityKnowsTheGamesCommandsAndShowsWhatTheyDid)
{
    EnterCity(true, {SwitchKey::GmSystemEnable});
    // The console must not be up yet, as the test is about one that is set up late, by the panel's
    // switch, in a city that is already running.
    ASSERT_FALSE(DebugConsoleMain::HasSetup);
    TapStrip();
    TapText("全局开关");
    TapText("调试控制台");
    TapText("控制台");
    ASSERT_TRUE(DebugConsoleMain::HasSetup);
    TapStrip();
    const base::Ref<engine::Node> view = DebugConsoleMain::GetInstance().View();
    const base::Ref<engine::Node> input = Below(view, "Input");
    const base::Ref<engine::Node> run = Below(view, "Run");
    const auto enter = [&](const std::string& line) {
        input->GetComponent<engine::InputField>()->SetText("");
        Type(input, line);
        Player.Tap(run);
        PlayFor(0.5);
    };
    // Wants an entry that equals the text exactly, while showsAll below wants one entry that
    // contains all the words, in whatever order. An entry may span several lines of text, as the
    // answer to "help" does.
    const auto shows = [](const std::string& line) {
        const std::vector<std::string> lines = DebugConsoleMain::GetInstance().LogLines();
        return std::ranges::find(lines, line) != lines.end();
    };
    const auto showsAll = [](const std::vector<std::string>& words) {
        const std::vector<std::string> lines = DebugConsoleMain::GetInstance().LogLines();
        return std::ranges::any_of(lines, [&](const std::string& line) {
            return std::ranges::all_of(words,
                                       [&](const std::string& word) { return line.find(word) != std::string::npos; });
        });
    };

    enter("help");
    EXPECT_TRUE(shows("> help"));
    // The line breaks belong to the words sought: they show that each of these commands starts a
    // line of its own within one entry.
    EXPECT_TRUE(showsAll({"Commands:", "\n  gm <cmd>  GM指令", "\n  addasset <id> <num>", "\n  eval <expression>"}));
    // The list is longer than the view, which shows its end, where the next lines come.
    const base::Rect log = ScreenRectOf(Below(view, "Viewport"));
    const base::Rect lines = ScreenRectOf(Below(view, "Lines"));
    // If the list fitted into the view, the next check would say nothing about scrolling.
    ASSERT_GT(lines.height, log.height);
    // y is the lower edge of a rectangle, so equal values mean that the end of the list lies at
    // the bottom of the view.
    EXPECT_NEAR(lines.y, log.y, 2);

    const std::string before = Player.Text("UIHud", "DiamondCount");
    enter("gm addasset 11140000 5");
    PlayUntil([&] { return Player.Text("UIHud", "DiamondCount") == std::to_string(std::stoll(before) + 5); }, 10);
    PlayUntil([&] { return shows("GM: done"); }, 5);
    EXPECT_FALSE(showsAll({"Command not found"}));
    // The console passes on a command that it does not know itself; the refusal comes from the
    // sandbox and is shown as a line of the log.
    enter("gm nothing");
    PlayUntil([&] { return showsAll({"GM failed: the sandbox knows only"}); }, 5);
    Screenshot("console-switched-on-in-the-city");
}

TEST_F(DevToolsPlay, TheConsolesExpressionsReadAndSetTheGamesManagers)
{
    EnterCity(true, {SwitchKey::DebugConsoleEnable});
    ASSERT_TRUE(DebugConsoleMain::HasSetup);
    const base::Ref<engine::Node> view = DebugConsoleMain::GetInstance().View();
    const base::Ref<engine::Node> input = Below(view, "Input");
    const base::Ref<engine::Node> run = Below(view, "Run");
    // What the console printed for the line.
    const auto eval = [&](const std::string& line) {
        input->GetComponent<engine::InputField>()->SetText("");
        Type(input, "eval " + line);
        Player.Tap(run);
        PlayFor(0.5);
        const std::vector<std::string> lines = DebugConsoleMain::GetInstance().LogLines();
        // The answer is the entry right after the echo of the line. The search stops at the first
        // echo, so each expression should be used once in this test; a repeated one would return
        // its earlier answer. If there is no echo, or nothing after it, the result is "(nothing)".
        const auto echoed = std::ranges::find(lines, "> eval " + line);
        return echoed != lines.end() && echoed + 1 != lines.end() ? *(echoed + 1) : std::string("(nothing)");
    };
    using Q7::ScriptGame::Weather::WeatherModule;
    using WeatherType = Q7::ScriptGame::WeatherUtils::WeatherType;

    const std::string weather = "Q7.ScriptGame.Weather.WeatherModule.I.CurrentWeather";
    EXPECT_EQ(eval(weather), std::to_string(static_cast<int>(WeatherModule::I().CurrentWeather)));
    EXPECT_EQ(eval(weather + " = 2"), "2");
    EXPECT_EQ(WeatherModule::I().CurrentWeather, WeatherType::SmallRain);
    // Setting the weather by hand has also switched off the weather from the server, which the
    // test turns on again further down.
    EXPECT_FALSE(WeatherModule::I().ServerWeatherEnabled);
    EXPECT_EQ(eval(weather + " = 9"), "Error: There is no weather 9");
    // The refused value 9 has left the weather as the line before it set it.
    EXPECT_EQ(WeatherModule::I().CurrentWeather, WeatherType::SmallRain);
    EXPECT_EQ(eval("Q7.ScriptGame.Weather.WeatherModule.I.ServerWeatherEnabled = true"), "True");
    EXPECT_TRUE(WeatherModule::I().ServerWeatherEnabled);

    // The player's data, the city's managers and every module by its name.
    EXPECT_EQ(eval("Q7.ScriptCore.LPlayer.I.PlayerId"), std::to_string(Q7::ScriptCore::LPlayer::I().PlayerId));
    EXPECT_EQ(eval("Q7.ScriptGame.PlayerAssetMgr.I.GetPlayerAssetNum(11140000)"), Player.Text("UIHud", "DiamondCount"));
    EXPECT_EQ(eval("Q7.ScriptGame.City.CityEntityMgr.I.GetBuildingLevel(111801)"), "1");
    EXPECT_EQ(eval("Q7.ScriptGame.Weather.DayNightModule.I.DayHour = 21.5"), "21.5");
    EXPECT_NEAR(Q7::ScriptGame::Weather::DayNightModule::I().DayHour, 21.5, 0.1) << "the clock runs on from there";
    EXPECT_EQ(eval("Q7.ScriptGame.City.CityMgr.I.IsActive"), "True");
    EXPECT_EQ(eval("Q7.ScriptGame.StormGame.StormGameMgr.I.CurrentGameState"), "0");
    EXPECT_EQ(eval("QEL.ModuleMgr.I.ModuleCount"), std::to_string(QEL::ModuleMgr::I().Modules().size()));
    Screenshot("console-managers");
}

TEST_F(DevToolsPlay, TheRemoteLinkHandsTheLogToTheViewerAndIgnoresStrangers)
{
    EnterCity(true, {SwitchKey::DebugConsoleEnable});
    sandbox::LogViewerService& viewer = Servers.Get<sandbox::LogViewerService>();
    // Set before the first Connect, so that the link must be made although a stranger answers
    // ahead of the viewer.
    viewer.StrangerAnswersFirst = true;
    // A datagram may be lost, and a handshake that the busy viewer answers after its time-out ends unlinked: the link
    // is asked for again until it holds, and the text sent again until it is there. A handshake under way or a link
    // made takes no new one.
    const auto pump = [this](const std::function<bool()>& condition) { PumpUntil(condition); };
    // The callback holds this by reference, so it has to live until the handshake is over. Both
    // the question whether to ask again and the end of the wait hang on it.
    bool linked = false;
    test::AskUntil([&] { DebugConsoleRemote::Connect("127.0.0.1", [&] { linked = true; }, "q7"); },
                   [&] { return linked; }, pump);
    EXPECT_TRUE(DebugConsoleRemote::Enabled);
    // At least one and not exactly one, since a handshake that was repeated may have logged in
    // more than once.
    EXPECT_GE(viewer.Logins(), 1);
    EXPECT_NE(DebugConsoleRemote::LogFileUrl.find("http://127.0.0.1:2018/q7/"), std::string::npos);

    // Without the console only the link is left to take a text. That LogOrSend returns true from
    // here on, and that the viewer has the words, is therefore the link's doing.
    DebugConsoleMain::GetInstance().UninstallConsole();
    test::AskUntil([] { EXPECT_TRUE(DebugConsoleMain::LogOrSend("水位 rising")); },
                   [&] {
                       const std::vector<std::string> logs = viewer.Logs();
                       return std::ranges::find(logs, "水位 rising") != logs.end();
                   },
                   pump);
    DebugConsoleRemote::Uninstall();
    // With both the console and the link gone nothing takes the text, and the call says so by
    // returning false.
    EXPECT_FALSE(DebugConsoleMain::LogOrSend("gone"));
}

TEST_F(DevToolsPlay, WithoutTheDebugSettingNoToolOpensAndNoCommandLeaves)
{
    // Both switches are on and only the debug setting is off, so whatever stays closed below is
    // held back by that setting.
    EnterCity(false, {SwitchKey::GmSystemEnable, SwitchKey::DebugConsoleEnable});
    EXPECT_FALSE(GmSystem::I().IsActive());
    EXPECT_FALSE(DebugConsoleMain::HasSetup);
    // Asking for the console while it is not set up throws, which is why the other tests assert
    // HasSetup before they call this.
    EXPECT_THROW(DebugConsoleMain::GetInstance(), std::logic_error);
    // The diamond's button that switches the GM tools is there in a debug build only.
    EXPECT_FALSE(Player.IsVisible("UIHud", "RssAdd"));
    EXPECT_EQ(Server.Received<cspb::GMReq>().size(), 0U);
    Screenshot("release-city");
}

} // namespace
} // namespace test
