/*
 * Opens the common dialog in its variants and checks its texts, its buttons and what its callbacks
 * receive. Tests wait for the window to settle, tap a button and then read the recorded answers,
 * where the left button is 0 and the right one is 1. The dialog is reused from one call to the
 * next, so several tests check that nothing of the previous use remains.
 */
#include "script/dialog/UICommonPopWnd.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "support/script/ScriptTest.h"
#include "support/ui/ViewChecks.h"

#include <gmock/gmock.h>

namespace Q7::ScriptCore {
namespace {

class UICommonPopWndTest : public test::ScriptTest
{
protected:
    void SetUp() override
    {
        // The texts are set before the script starts, so the lookups made from then on find these
        // words.
        test::SetTexts({{"LC_MENU_title_info", "Notice"},
                        {"LC_MENU_confirm", "OK"},
                        {"LC_ASK", "Sail out?"},
                        {"LC_YES", "Sail"},
                        {"LC_NO", "Stay"}});
        StartScript();
    }

    void Settle() { Player.WaitFor("UICommonPopWnd"); }

    // One entry for each button press heard, in order: the button's index and the dialog's state
    // at that moment. A size of 1 thus also shows that a press was not reported twice.
    std::vector<std::pair<int, UICommonParamData>> Answers;
    UICommonPopWnd::BtnCallback Record()
    {
        // The callback holds this fixture, so it is valid only while the test runs.
        return [this](int button, UICommonParamData state) { Answers.emplace_back(button, state); };
    }
};

TEST_F(UICommonPopWndTest, TheViewMatchesItsTemplate)
{
    EXPECT_THAT(test::FindViewFaults(), testing::IsEmpty());
}

TEST_F(UICommonPopWndTest, ATwoButtonDialogShowsItsTextsAndTellsTheButton)
{
    UICommonPopWnd::ShowTwoBtnDialog("LC_MENU_title_info", "LC_ASK", "LC_NO", "LC_YES", Record());
    Settle();
    EXPECT_EQ(Player.Text("UICommonPopWnd", "TitleText"), "Notice");
    EXPECT_EQ(Player.Text("UICommonPopWnd", "contentBg/Text"), "Sail out?");
    // The button texts are passed left first, then right, so LC_YES ends up here and answers 1.
    EXPECT_EQ(Player.Text("UICommonPopWnd", "rightBtn"), "Sail");
    EXPECT_FALSE(Player.IsVisible("UICommonPopWnd", "CloseBtn"));
    Screenshot("script-common-dialog");

    Player.Tap("UICommonPopWnd", "rightBtn");
    ASSERT_EQ(Answers.size(), 1U);
    EXPECT_EQ(Answers[0].first, 1);
    EXPECT_FALSE(Player.IsShown("UICommonPopWnd"));
}

TEST_F(UICommonPopWndTest, AOneButtonDialogAnswersZeroAndFallsBackToTheWordOfConfirmation)
{
    UICommonPopWnd::ShowOneBtnDialog("", "Plain text", "", Record(), true, true);
    Settle();
    EXPECT_FALSE(Player.IsVisible("UICommonPopWnd", "rightBtn"));
    EXPECT_EQ(Player.Text("UICommonPopWnd", "leftBtn"), "OK");
    // The string has no entry among the texts and is shown as it was passed.
    EXPECT_EQ(Player.Text("UICommonPopWnd", "contentBg/Text"), "Plain text");
    Player.Tap("UICommonPopWnd", "leftBtn");
    ASSERT_EQ(Answers.size(), 1U);
    EXPECT_EQ(Answers[0].first, 0);
}

TEST_F(UICommonPopWndTest, AFollowUpDialogThatTheCallbackOpensStaysAndEachPressIsHeardOnce)
{
    int firsts = 0;
    UICommonPopWnd::ShowOneBtnDialog(
        "", "first", "",
        [&](int, UICommonParamData) {
            ++firsts;
            // Opens the second dialog while the first one's press is still being handled. Closing
            // the window after this callback would take the new dialog down with it.
            UICommonPopWnd::ShowOneBtnDialog("", "second", "", Record(), false, true);
        },
        false, true);
    Settle();
    Player.Tap("UICommonPopWnd", "leftBtn");
    Settle();
    EXPECT_EQ(firsts, 1);
    EXPECT_TRUE(Player.IsShown("UICommonPopWnd"));
    EXPECT_EQ(Player.Text("UICommonPopWnd", "contentBg/Text"), "second");

    Player.Tap("UICommonPopWnd", "leftBtn");
    // The first callback must have been replaced, or this press would count again and open yet
    // another dialog.
    EXPECT_EQ(firsts, 1);
    EXPECT_EQ(Answers.size(), 1U);
    EXPECT_FALSE(Player.IsShown("UICommonPopWnd"));
}

TEST_F(UICommonPopWndTest, AToggleStartsAsAskedAndAReusedDialogForgetsIt)
{
    std::vector<bool> toggled;
    UICommonPopWnd::ShowTwoBtnToggleDialog(
        "", "Again?", "No", "Yes", Record(), "Do not ask again", [&](bool on) { toggled.push_back(on); }, true, false,
        true);
    Settle();
    EXPECT_EQ(Player.Text("UICommonPopWnd", "Toggle/Label"), "Do not ask again");
    Player.Tap("UICommonPopWnd", "rightBtn");
    ASSERT_EQ(Answers.size(), 1U);
    // The toggle was not touched, so this is the state it was opened with, handed on along with
    // the answer.
    EXPECT_TRUE(Answers[0].second.IsToggleOn);

    UICommonPopWnd::ShowTwoBtnDialog("", "Sure?", "No", "Yes", Record(), false, true);
    Settle();
    EXPECT_FALSE(Player.IsVisible("UICommonPopWnd", "Toggle"));
    // Neither the initial state nor the reuse of the dialog counts as a toggle by the user.
    EXPECT_TRUE(toggled.empty());
}

TEST_F(UICommonPopWndTest, ASliderReportsEveryChangeAndShowsTheNumber)
{
    std::vector<float> values;
    UICommonPopWnd::ShowSliderDialog(
        "", "How many?", "", 10, 1, 3, 0, [&](float v) { values.push_back(v); }, false, true);
    Settle();
    EXPECT_FALSE(Player.IsVisible("UICommonPopWnd", "slider/icon"));
    // A slider dialog puts its content into the small text rather than into contentBg/Text.
    EXPECT_EQ(Player.Text("UICommonPopWnd", "textSmall"), "How many?");
    const Ref<Slider> slider = test::WindowDriver::Find("UICommonPopWnd", "slider")->GetComponent<Slider>();
    slider->SetValue(7.5f);
    // Exactly one value: setting up the slider's starting position is not reported. The 7.5 also
    // shows that values aren't rounded to whole numbers.
    EXPECT_THAT(values, testing::ElementsAre(7.5f));
    EXPECT_EQ(Player.Text("UICommonPopWnd", "slider/num"), "7.5");
    Player.Tap("UICommonPopWnd", "leftBtn");
    EXPECT_FALSE(Player.IsShown("UICommonPopWnd"));
}

TEST_F(UICommonPopWndTest, ABuiltDialogOpensInTheNextFrame)
{
    UICommonPopWnd::Create()->SetTitle("Built").SetContent("By hand").SetBtnKey("Fine").SetBtnCallback(Record());
    // Opening waits for the next frame, which gives the chained setters time to finish before the
    // window reads them.
    EXPECT_FALSE(Player.IsShown("UICommonPopWnd"));
    Step();
    Settle();
    EXPECT_EQ(Player.Text("UICommonPopWnd", "TitleText"), "Built");
    Player.Tap("UICommonPopWnd", "leftBtn");
    EXPECT_EQ(Answers.size(), 1U);
}

} // namespace
} // namespace Q7::ScriptCore
