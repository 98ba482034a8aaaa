/*
 * Works buttons, toggles, sliders and dropdowns with a simulated thumb and checks what they show
 * and whom they notify. Add places a control with an image at a given area and steps once before
 * handing it out, so the touches that follow can be worked out from that area. Handlers write into
 * local counters and lists, which show repeated or missing notifications as well as wrong values.
 */
#include "engine/RegisterTypes.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasRenderer.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "engine/ui/layout/GridLayout.h"
#include "engine/ui/text/Text.h"
#include "support/engine/UiTest.h"

namespace engine {
namespace {

using testing::ElementsAre;

class ControlsTest : public test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        RegisterTypes();
    }

    template <class Control>
    Ref<Control> Add(Rect area)
    {
        const Ref<Control> control = AddImage(Root, "Control", area)->AddComponent<Control>();
        Step();
        return control;
    }
};

TEST_F(ControlsTest, ButtonShowsItsStateAndClicksOnlyWhileInteractable)
{
    const Ref<Button> button = Add<Button>({0, 0, 100, 100});
    const CanvasRenderer& renderer = button->TargetGraphic()->GetCanvasRenderer();
    int clicks = 0;
    button->OnClick.Add([&] { ++clicks; });

    Thumb.Press({50, 50});
    // The tint changes on the press itself, while the click waits for the release.
    EXPECT_EQ(renderer.Tint(), button->Colors.Pressed);
    Thumb.Release();
    EXPECT_EQ(clicks, 1);

    Root->AddComponent<CanvasGroup>()->SetInteractable(false);
    Thumb.Tap(button->GetNode());
    EXPECT_EQ(renderer.Tint(), button->Colors.Disabled);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, TemplateHandlersOutliveClearAndAreAllThatACloneGets)
{
    const Ref<Button> button = Add<Button>({0, 0, 100, 100});
    const Ref<Text> label = AddRect(button->GetNode(), "Label", {})->AddComponent<Text>();
    int clicks = 0;
    // This call is stored as data, a target, a method name and an argument, unlike the lambda
    // added below.
    button->OnClick.TemplateCalls.push_back({label, "SetText", "tapped"});
    button->OnClick.Add([&] { ++clicks; });

    const Ref<Button> clone = Instantiate(button, Root);
    clone->OnClick();
    // The clone's call has been pointed at the clone's own label, so the original's stays empty.
    // The lambda did not come along, which is why clicks is still 0 at the end.
    EXPECT_EQ(clone->GetNode()->GetComponentInChildren<Text>()->GetText(), "tapped");
    EXPECT_EQ(label->GetText(), "");

    button->OnClick.Clear();
    button->OnClick();
    EXPECT_EQ(label->GetText(), "tapped");
    EXPECT_EQ(clicks, 0);
}

TEST_F(ControlsTest, GroupKeepsExactlyOneToggleOn)
{
    const Ref<Toggle> a = Add<Toggle>({0, 0, 100, 100});
    const Ref<Toggle> b = Add<Toggle>({100, 0, 100, 100});
    const Ref<ToggleGroup> group = Root->AddComponent<ToggleGroup>();
    std::vector<std::string> changes;
    for (const auto& [toggle, name] : {std::pair(a, "a"), std::pair(b, "b")}) {
        toggle->SetGroup(group);
        // The name is captured by value because the handlers run after the loop, when its pairs
        // are gone.
        toggle->OnValueChanged.Add([&, name](bool isOn) { changes.push_back(name + std::string(isOn ? "+" : "-")); });
    }
    Step();
    Thumb.Tap(b->GetNode());
    Thumb.Tap(b->GetNode());
    a->SetIsOnWithoutNotify(true);
    // The group turns a on by itself, as one toggle has to be on. The first tap moves it to b, and
    // the second cannot switch b off but is still reported as b+. Setting a silently turns b off
    // without a notice too.
    EXPECT_THAT(changes, ElementsAre("a+", "a-", "b+", "b+"));
    EXPECT_FALSE(b->IsOn());

    group->AllowSwitchOff = true;
    Thumb.Tap(a->GetNode());
    EXPECT_FALSE(group->AnyToggleOn());
}

TEST_F(ControlsTest, SliderClampsRoundsAndNotifiesOnlyOfChanges)
{
    const Ref<Slider> slider = Add<Slider>({100, 0, 200, 40});
    RectTransform& fill = RectOf(AddRect(slider->GetNode(), "Fill", {}));
    fill.Stretch();
    slider->SetFillRect(&fill);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->OnValueChanged.Add([&](float value) { values.push_back(value); });

    Thumb.Press({162, 20});
    // The press lies 62 along a width of 200, which is 3.1 of 10 and rounds to 3, so the fill
    // takes 0.3 * 200 = 60.
    EXPECT_NEAR(fill.Size().x, 60, 0.01f);
    // Now 65 of 200 gives 3.25, which still rounds to 3, so nobody is told.
    Thumb.MoveBy({3, 0});
    Thumb.MoveTo({800, 300});
    Thumb.Release();
    // 12 is clamped to the 10 it already has and goes unreported. The lower maximum then forces
    // the value to 8, which is a change.
    slider->SetValue(12);
    slider->SetMaxValue(8);
    slider->SetValueWithoutNotify(2);
    EXPECT_THAT(values, ElementsAre(3, 10, 8));
    EXPECT_EQ(slider->Value(), 2);
}

TEST_F(ControlsTest, DropdownTakesAChoiceAndATapBesideItOnlyCloses)
{
    const Ref<Dropdown> dropdown = Add<Dropdown>({0, 500, 200, 50});
    const Ref<Node> list = AddRect(dropdown->GetNode(), "Template", {0, -150, 200, 150});
    list->AddComponent<GridLayout>()->SetCellSize({200, 50});
    AddImage(list, "Item", {})->AddComponent<Toggle>();
    list->SetActive(false);
    dropdown->ListTemplate = &RectOf(list);
    dropdown->Caption = AddRect(dropdown->GetNode(), "Caption", {})->AddComponent<Text>();
    dropdown->SetOptions({"Fish", "Wood", "Rope"});
    int clicksBehind = 0;
    // The button lies under both the open list and the later tap beside it, so a touch that passed
    // through would be counted.
    Add<Button>({0, 0, 800, 490})->OnClick.Add([&] { ++clicksBehind; });

    Thumb.Tap(dropdown->GetNode());
    // The list hangs from y 500 down to 350 in rows of 50. At 375 the tap hits the third row,
    // index 2.
    Thumb.Tap({100, 375});
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(dropdown->Caption->GetText(), "Rope");
    EXPECT_FALSE(dropdown->IsExpanded());

    Thumb.Tap(dropdown->GetNode());
    ASSERT_TRUE(dropdown->IsExpanded());
    Thumb.Tap({600, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(clicksBehind, 0);
}

} // namespace
} // namespace engine
