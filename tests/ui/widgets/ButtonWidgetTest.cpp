/*
 * Taps button widgets and checks what follows: the scale of the node, the clicks that reach
 * handlers, the sounds asked for and the nodes shown. The tests describe their widgets in a
 * template, add counters or lists as handlers, and tap. Counts are not reset on the way, so an
 * expected number is the total since the test began, and an unchanged one shows that a tap added
 * nothing.
 */
#include "support/ui/WidgetTest.h"
#include "ui/widgets/buttons/ButtonScale.h"
#include "ui/widgets/buttons/DropDownList.h"
#include "ui/widgets/buttons/QELButton.h"
#include "ui/widgets/buttons/QELContainerItem.h"
#include "ui/widgets/buttons/QELSwitchButton.h"
#include "ui/widgets/buttons/QELSwitchButtonGroup.h"
#include "ui/widgets/buttons/UIAudio.h"
#include "ui/widgets/images/QELImage.h"

#include <gmock/gmock.h>

namespace QEL::UI {
namespace {

using testing::ElementsAre;

constexpr const char* kClick = "Play_ui_button_general_click";

using ButtonWidgetTest = test::WidgetTest;

TEST_F(ButtonWidgetTest, ButtonShrinksAndOvershootsUnlessTheFingerLeft)
{
    Show("template Sample: {use: Button}");
    const Vector2 centre = test::ScreenCentreOf(Sample);
    // Runs 30 frames of 0.01 s and keeps the peak, so an overshoot is caught wherever it falls
    // within 0.3 s. Calling it lets time pass, and the scale has come to rest afterwards.
    const auto largestScale = [this] {
        float largest = 0;
        for (int frame = 0; frame < 30; ++frame, Step(0.01f)) {
            largest = std::max(largest, Sample->LocalScale().x);
        }
        return largest;
    };
    const Ref<Graphic> image = Sample->GetComponent<Graphic>();
    ASSERT_TRUE(image);
    Thumb.Press(centre);
    RunFor(0.2);
    EXPECT_FLOAT_EQ(Sample->LocalScale().x, 0.85f);
    EXPECT_EQ(image->GetCanvasRenderer().Tint(), Color::White) << "a press shrinks the button and tints nothing";
    Thumb.Release();
    EXPECT_NEAR(largestScale(), 1.15f, 0.03f);
    EXPECT_EQ(Sample->LocalScale(), Vector3::One);

    // The finger leaves the button before it lifts, so no overshoot comes. The press alone makes
    // the sound, and the count still goes from 1 to 2.
    Thumb.Swipe(centre, centre + Vector2(0, 400));
    EXPECT_FLOAT_EQ(largestScale(), 1);
    EXPECT_EQ(Heard(kClick), 2);

    std::vector<bool> changes;
    At<ButtonScale>("")->buttonInteractiveChanged.Add([&](bool interactable) { changes.push_back(interactable); });
    // Setting the same value twice reports one change.
    At<Selectable>("")->SetInteractable(false);
    At<Selectable>("")->SetInteractable(false);
    Tap("");
    EXPECT_THAT(changes, ElementsAre(false));
    EXPECT_TRUE(At<ButtonScale>("")->IsGrey());
    EXPECT_EQ(image->GetCanvasRenderer().Tint(), Color::White) << "grey without greying the image";
    EXPECT_FLOAT_EQ(largestScale(), 1);
    EXPECT_EQ(Heard(kClick), 2);
}

TEST_F(ButtonWidgetTest, CoolDownDropsClicksAndGreyChangesTheSound)
{
    Show("template Sample: {size: 100, QELImage: , QELButton: {ClickTriggerCD: 0.5}}");
    int clicks = 0;
    int greySounds = 0;
    At<QELButton>("")->OnClick.Add([&] { ++clicks; });
    QELButton::OnPlayGrayClickSound = {Sample, [&] { ++greySounds; }};
    RunFor(1);
    // The taps come at about 0, 0.26 and 0.52 s; the middle one is within 0.5 s of the first and
    // is dropped.
    for (int tap = 0; tap < 3; ++tap, RunFor(0.26)) {
        Tap("");
    }
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Log.Count("canceled by ClickTriggerCD"), 1);

    RunFor(1);
    At<QELImage>("")->SetGrey(true);
    Tap("");
    EXPECT_EQ(Heard(kClick), 3);
    EXPECT_EQ(greySounds, 2);
}

TEST_F(ButtonWidgetTest, AnySoundedNodeClicksWhenPressedAndMayPassThePressOn)
{
    Show(R"(
template Sample:
  size: 300
  QELImage:
  QELButton:
  /Bell: {size: 100, QELImage: , UIAudio: {ClickAudioEvent: ui_bell}}
  /Through: {size: 100, pos: [0, 120], QELImage: , UIAudio: {ClickAudioEvent: "", DisHandler: false}})");
    int clicks = 0;
    int greySounds = 0;
    At<QELButton>("")->OnClick.Add([&] { ++clicks; });
    // Bell keeps its press to itself. Through has DisHandler off and lets it go on to the button
    // around it, which makes the single click.
    Tap("Bell");
    Tap("Through");
    EXPECT_EQ(Heard("Play_ui_bell"), 1);
    EXPECT_EQ(clicks, 1);

    At<QELImage>("Bell")->SetGrey(true);
    // Grey and without a handler, the bell is silent; with one, the handler is called in place of
    // the sound.
    Tap("Bell");
    EXPECT_EQ(Heard("Play_ui_bell"), 1);
    UIAudio::OnPlayGrayClickSound = {Sample, [&] { ++greySounds; }};
    Tap("Bell");
    EXPECT_EQ(greySounds, 1);
    EXPECT_EQ(Heard("Play_ui_bell"), 1);
    EXPECT_EQ(Heard(kClick), 0);
}

TEST_F(ButtonWidgetTest, SwitchGroupKeepsOneOn)
{
    Show(R"(
template Sample:
  use: Row
  QELSwitchButtonGroup:
  /${name}:
    each: [{name: A, lit: true}, {name: B, lit: false}, {name: C, lit: false}]
    use: Surface
    size: 100
    QELSwitchButton: {IsOn: $lit, Group: .., TargetGraphic: ., Transition: SetGray, LinkTurnOn: ./Mark}
    /Mark: {active: $lit})");
    std::vector<std::pair<bool, bool>> changes;
    At<QELSwitchButton>("A")->OnValueChanged.Add([&](bool was, bool is) { changes.emplace_back(was, is); });
    // A is on already and the group keeps one on, so the first tap reports nothing. Tapping B
    // turns A off, and tapping C tells A again that it is off, which gives the pair false, false.
    Tap("A");
    Tap("B");
    Tap("C");
    EXPECT_THAT(changes, ElementsAre(std::pair(true, false), std::pair(false, false)));
    EXPECT_TRUE(IsShown("C/Mark") && !IsShown("A/Mark") && !IsShown("B/Mark"));
    EXPECT_TRUE(At<QELImage>("B")->Grey() && !At<QELImage>("C")->Grey());

    // C was the one that was on. With it gone, the group turns A on to keep its rule.
    DestroyImmediate(NodeAt("C"));
    EXPECT_TRUE(IsShown("A/Mark"));
    const Ref<QELSwitchButtonGroup> group = At<QELSwitchButtonGroup>("");
    group->AllowAllSwitchOff = true;
    Tap("A");
    EXPECT_FALSE(group->AnySwitchOn());
    // The group refuses a switch whose node is inactive and throws.
    NodeAt("B")->SetActive(false);
    EXPECT_THROW(group->SetSwitches(At<QELSwitchButton>("B"), true, true), std::invalid_argument);
}

TEST_F(ButtonWidgetTest, ItemsAndAccordionsShowTheirNodes)
{
    Show(R"(
template Sample:
  use: Column
  DropDownList: {BtnDropDowns: [Open0, Open1], ListViews: [List0, List1], BtnHideUps: [Shut0, Shut1], DefaultListViewIndex: 1}
  /${name}: {each: {name: [Open0, Shut0, List0, Open1, Shut1, List1]}, use: Surface, size: 100}
  /Fold: {use: Surface, size: 100, BtnDropDown: Folded, /Folded: {active: false}}
  /Item: {use: Surface, size: 100, QELContainerItem: {ControlChilds: Tick, ControlChildsOff: Cross}, /Tick: {}, /Cross: {}})");
    // DefaultListViewIndex 1 opens the second list. The three name lists belong together by index,
    // so Open0 shows List0, closes List1 and leaves Open1 shown, and Shut0 leaves no list open.
    EXPECT_TRUE(IsShown("List1") && !IsShown("List0"));
    Tap("Open0");
    EXPECT_TRUE(IsShown("List0") && !IsShown("List1") && IsShown("Open1"));
    Tap("Shut0");
    EXPECT_EQ(At<DropDownList>("")->CurrentActiveIndex(), DropDownList::kNone);

    Tap("Fold");
    EXPECT_TRUE(IsShown("Fold/Folded"));
    // The item starts out selected with Cross hidden, and a tap turns that round.
    EXPECT_TRUE(At<QELContainerItem>("Item")->Selected() && !IsShown("Item/Cross"));
    Tap("Item");
    EXPECT_TRUE(IsShown("Item/Cross") && !IsShown("Item/Tick"));
}

} // namespace
} // namespace QEL::UI
