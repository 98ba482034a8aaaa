/*
 * Drives the startup message box through its prefab, through the proxy that wraps it in tasks, and
 * through the small text table used at boot. The fixture starts the script layer, installs a proxy
 * and loads the prefab, after which the tests reach the box through BootMessage::I() and check
 * node visibility, texts and the app's restart count. Button presses are counted by callbacks that
 * refer to a local of the test, while the proxy tests await the returned task instead. The text
 * table is tested without the fixture, since it needs neither a scene nor a running script.
 */
#include "script/startup/BootMessage.h"
#include "base/log/Log.h"
#include "base/time/Clock.h"
#include "config/store/ConfigUtil.h"
#include "core/localization/LocalizationMgr.h"
#include "core/resource/ResourceMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "script/startup/BootLocale.h"
#include "script/startup/CommonUIProxy.h"
#include "support/base/KeptState.h"
#include "support/script/ScriptTest.h"

#include <gmock/gmock.h>

namespace Q7::ScriptCore {
namespace {

/// The test that reads the content's texts sets their loader.
[[maybe_unused]] const bool kTextLoaderKept = test::KeepValueForEachTest(LocalizationMgr::I18NLoadHook);

class BootMessageTest : public test::ScriptTest
{
protected:
    void SetUp() override
    {
        // The script layer has to run before the proxy is installed and the prefab loaded. The
        // step that follows gives the box a frame to come up, and the assertion stops a test early
        // if the instance is still missing.
        StartScript();
        App->SetUIProxy(New<CommonUIProxy>());
        Scene = ResourceMgr::LoadGameObject("Assets/Q7/Res/UI/Boot/BootMessage.prefab");
        Step();
        ASSERT_TRUE(BootMessage::I());
    }

    // Paths are relative to the box's Root. A path that is not found gives a null node, which
    // IsShown turns into false.
    Ref<Node> Child(const std::string& path) const { return BootMessage::I()->Root->Find(path); }
    bool IsShown(const std::string& path) const { return Child(path) && Child(path)->ActiveInHierarchy(); }
    // Collects names in the order of the list in the loop, not in the order of the scene. Expected
    // values must follow the same order, so blue stands before red and green before gold.
    std::vector<std::string> ShownButtons() const
    {
        std::vector<std::string> shown;
        for (const char* name : {"BtnBlueM1", "BtnGreenM2", "BtnRedM1", "BtnGreenM1", "BtnGoldM1", "BtnGoldM2"}) {
            if (IsShown(std::string("Board/Content/ButtonGroup/") + name)) {
                shown.emplace_back(name);
            }
        }
        return shown;
    }

    // The callback keeps a reference to the counter, so the counter must outlive each box that can
    // still be pressed.
    static MsgBoxBtnParam Button(int& presses)
    {
        return {.str = "Go", .func = [&presses](const std::string&) { ++presses; }};
    }

    Ref<Node> Scene;
};

TEST_F(BootMessageTest, TheTypeAndTheColourGroupChooseTheButtons)
{
    // One way of showing the box, with the buttons and the close button expected to be visible
    // afterwards.
    struct Case
    {
        MsgBoxType Type;
        ButtonColorGroup Group;
        std::vector<std::string> Buttons;
        bool Close;
    };
    // The close button is expected for ZeroNoClose as well as for One and Two, and is hidden for
    // OneNoClose and TwoNoClose. A two-button type takes its pair from the colour group: Red gives
    // blue and red, GreenGold gives green and gold.
    const Case cases[] = {
        {MsgBoxType::ZeroNoClose, ButtonColorGroup::Default, {}, true},
        {MsgBoxType::One, ButtonColorGroup::Green, {"BtnGreenM1"}, true},
        {MsgBoxType::OneNoClose, ButtonColorGroup::Default, {"BtnBlueM1"}, false},
        {MsgBoxType::TwoNoClose, ButtonColorGroup::Red, {"BtnBlueM1", "BtnRedM1"}, false},
        {MsgBoxType::Two, ButtonColorGroup::GreenGold, {"BtnGreenM1", "BtnGoldM1"}, true},
    };
    int presses = 0;
    // The same box is shown again without being hidden in between, so each call must also switch
    // off what the last case left on. After One with Green, for example, OneNoClose must show
    // BtnBlueM1 and no longer BtnGreenM1.
    for (const Case& c : cases) {
        BootMessage::I()->ShowMessage(c.Type, "Title", "Content", Button(presses), Button(presses), c.Group);
        EXPECT_EQ(ShownButtons(), c.Buttons) << static_cast<int>(c.Type);
        EXPECT_EQ(IsShown("Board/Content/BG/BtnClose"), c.Close) << static_cast<int>(c.Type);
    }
}

// Both calls pass a callback on the same counter. If the second show added its handler to the
// first instead of replacing it, one tap would count 2.
TEST_F(BootMessageTest, APressHidesTheBoxAndRunsItsButtonOnceEvenWhenTheBoxWasShownTwice)
{
    int presses = 0;
    BootMessage::I()->ShowMessage(MsgBoxType::OneNoClose, "", "Lost", Button(presses), std::nullopt);
    BootMessage::I()->ShowMessage(MsgBoxType::OneNoClose, "", "Lost again", Button(presses), std::nullopt);
    Step();
    // An empty title hides the whole title background, not just its text.
    EXPECT_FALSE(IsShown("Board/Content/TitleBg"));
    EXPECT_EQ(BootMessage::I()->content->GetText(), "Lost again");

    Player.Tap(Child("Board/Content/ButtonGroup/BtnBlueM1"));
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(BootMessage::I()->IsShown());
}

// An end time of 0 shows the box without a countdown and without a restart. An end time that has
// already passed, here by one millisecond, restarts the app and hides the box by the next step.
TEST_F(BootMessageTest, ABanThatHasEndedLogsInAgain)
{
    BootMessage::ShowAccountBannedTipMessage(0);
    EXPECT_FALSE(BootMessage::I()->countDownRoot->ActiveSelf());
    EXPECT_EQ(App->Restarts, 0);

    // The end of the ban is logged as an error, so the line is announced before the call that
    // leads to it.
    test::ExpectError("On Time end ReLogin!");
    BootMessage::ShowAccountBannedTipMessage(Clock::UnixMilliseconds() - 1);
    Step();
    EXPECT_EQ(App->Restarts, 1);
    EXPECT_FALSE(BootMessage::I()->IsShown());
}

// The task stays open over several frames and completes with the tap. The blue button yields the
// last argument, Ok, and not the Cancel given before it.
TEST_F(BootMessageTest, TheProxyAnswersAMessageOnceItsButtonIsPressed)
{
    const Ptr<CommonUIProxy> proxy = New<CommonUIProxy>();
    Task<BtnType> answer = proxy->ShowMessage("BootAssetLoadFailed", "", true, BtnType::Cancel, BtnType::Ok);
    StepFrames(3);
    EXPECT_FALSE(answer.IsCompleted());
    EXPECT_EQ(BootMessage::I()->content->GetText(), "BootAssetLoadFailed");

    Player.Tap(Child("Board/Content/ButtonGroup/BtnBlueM1"));
    EXPECT_EQ(Await(answer), BtnType::Ok);
}

// InternalError completes its task with the last argument, Retry, without a tap, yet leaves the
// box on screen for the player to read. RecconectConfirm likewise answers Ok without a tap.
TEST_F(BootMessageTest, AnInternalErrorIsAnsweredAtOnceAndItsBoxStays)
{
    test::ExpectError("InternalError: error = LE_Wrong_Gate_Addr");
    // The hook is a static shared by the whole program; kTextLoaderKept keeps its value from
    // leaking into other tests. It is set before the language is chosen so that the texts can be
    // read through it.
    LocalizationMgr::I18NLoadHook = [](const std::string& name) { return Cfg::ConfigUtil::LoadLanguage(name); };
    LocalizationMgr::Configure({});
    LocalizationMgr::SetCurrentLanguage("en");
    const Ptr<CommonUIProxy> proxy = New<CommonUIProxy>();
    Task<BtnType> answer = proxy->InternalError("LE_Wrong_Gate_Addr", BtnType::Quit, BtnType::Retry);
    EXPECT_EQ(Await(answer), BtnType::Retry);
    StepFrames(3);
    EXPECT_TRUE(BootMessage::I()->IsShown());
    // The player reads the key's text; the key stands only in the log.
    EXPECT_EQ(BootMessage::I()->content->GetText(), LocalizationMgr::Get("LE_Wrong_Gate_Addr"));
    EXPECT_NE(BootMessage::I()->content->GetText(), "LE_Wrong_Gate_Addr");

    Task<BtnType> reconnect = proxy->RecconectConfirm(BtnType::Cancel, BtnType::Ok);
    EXPECT_EQ(Await(reconnect), BtnType::Ok);
}

// A purchase and a reconnect mask the screen, and a failed reconnect asks before its restart: a healthy game does so
// often, and an error line would say that something went wrong.
TEST_F(BootMessageTest, TheMaskAndTheReconnectsQuestionAreOrdinaryLinesOfTheLog)
{
    // Declared before the listener, so it is destroyed after it: the listener's callback holds a
    // reference to this vector.
    std::vector<std::pair<base::LogLevel, std::string>> lines;
    const base::LogListener listener(
        [&lines](const base::LogMessage& message) { lines.emplace_back(message.Level, std::string(message.Text)); });
    const Ptr<CommonUIProxy> proxy = New<CommonUIProxy>();
    proxy->ShowLoadingMask();
    EXPECT_EQ(Await(proxy->RecconectConfirm(BtnType::Cancel, BtnType::Ok)), BtnType::Ok);
    proxy->HideLoadingMask();
    // The whole list is compared, so an extra line, another order or another level fails the test,
    // not just a missing line.
    const std::vector<std::pair<base::LogLevel, std::string>> expected = {{base::LogLevel::Info, "ShowLoadingMask"},
                                                                          {base::LogLevel::Info, "RecconectConfirm"},
                                                                          {base::LogLevel::Info, "HideLoadingMask"}};
    EXPECT_EQ(lines, expected);
}

// The return value tells whether both the language and the row were found, while the out value is
// filled even on failure so that a caller has something to show.
TEST(BootLocaleTest, ALookupFallsBackToTheKeyOrTheFirstValue)
{
    BootLocale locale;
    std::string value;
    // A table without languages logs an error, returns false and leaves the value empty instead of
    // giving the key.
    test::ExpectError("languages 置为空");
    EXPECT_FALSE(locale.TryGetLocaleValue("retry", "en", value));
    EXPECT_EQ(value, "");

    // The columns of a row line up with this list, and the first column holds the key: "de" is
    // index 2, so "retry" gives "Wiederholen". The row of "ok" has two cells, so index 2 lies past
    // its end and the lookup gives the first cell, "ok", and not the English "OK". That still
    // counts as found.
    locale.languages = {"key", "en", "de"};
    locale.rows = {{{"retry", "Retry", "Wiederholen"}}, {{"ok", "OK"}}};
    EXPECT_TRUE(locale.TryGetLocaleValue("retry", "de", value));
    EXPECT_EQ(value, "Wiederholen");
    EXPECT_TRUE(locale.TryGetLocaleValue("ok", "de", value));
    EXPECT_EQ(value, "ok");
    // An unknown language fails although the row exists, and an unknown key fails although the
    // language exists.
    EXPECT_FALSE(locale.TryGetLocaleValue("ok", "fr", value));
    EXPECT_EQ(value, "ok");
    EXPECT_FALSE(locale.TryGetLocaleValue("missing", "en", value));
    EXPECT_EQ(value, "missing");
}

} // namespace
} // namespace Q7::ScriptCore
