/*
 * Bakes galleries of the look's ready-made UI pieces and checks their layout and their answers to
 * touch, then checks that a subclass can replace a piece's component. The fixture registers the UI
 * types, and Open instantiates a template and keeps its content node in Paper, from which At looks
 * up components by path. The first test works on one page step by step, so each touch acts on the
 * state that the one before left.
 */
#include "engine/input/InputQueue.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "engine/ui/text/Text.h"
#include "support/engine/BakedContent.h"
#include "support/engine/PixelTest.h"
#include "support/engine/UiTest.h"
#include "ui/RegisterTypes.h"
#include "ui/widgets/text/QELText.h"

namespace QEL::UI {
namespace {

using test::BakedContent;

constexpr const char* kGallery = R"(
sprite fish: 🐟
template Gallery:
  use: Page
  title: Pieces
  /Tabs:
    use: Tabs
    /First: {use: Tab, text: First, selected: true}
    /Second: {use: Tab, text: Second}
    /Third: {use: Tab, text: A very long name for a tab}
  /Card:
    use: Card
    /Heading: {use: Heading, text: Heading 标题}
    /Label: {use: Label, text: A label wraps when its text is wider than the card that it stands on.}
    /Divider: {use: Divider}
    /Note: {use: Note, text: A note says something on the side.}
  /Small:
    use: Row
    /Chip: {use: CostChip, icon: fish, text: "1,250"}
    /Plate: {use: Plate, /Text: {use: Caption, text: "12:30"}}
    /Spacer: {use: Spacer}
    /Button${icon}: {each: {icon: [ui_minus, ui_plus, ui_info]}, use: IconButton, icon: $icon}
    /Mail: {use: IconButton, icon: fish, kind: wood, /Dot: {use: RedDot, text: "3"}}
  /Progress: {use: ProgressBar, value: 0.65, text: 65 / 100}
  /Slider: {use: Slider, max: 10, whole: true}
  /Toggle: {use: Toggle, text: Remind me, selected: true}
  /Dropdown: {use: Dropdown, options: [Fish, Wood, Rope]}
  /Input: {use: InputField, hint: Name}
  /Strip: {use: ScrollRow, "/Slot${i}": {each: {i: [1, 2, 3, 4, 5, 6, 7]}, use: ItemSlot, icon: fish, text: $i}}
  /Rows:
    use: [ScrollList, GrowTall]
    /Row${i}:
      each: {i: [1, 2, 3, 4, 5, 6]}
      use: ListRow
      icon: fish
      text: Row ${i}
      detail: Detail
      /Go: {use: SmallButton, text: Go, kind: good}
  /Buttons:
    use: Row
    /Cancel: {use: [Button, Grow], text: Cancel, kind: secondary}
    /Confirm: {use: [Button, Grow], text: Confirm, icon: ui_check}
  /Alone: {use: Button, text: Give up, kind: danger}
template Grid:
  use: Window
  height: 600
  /Items: {use: [ScrollGrid, GrowTall], /Slot: {use: ItemSlot}}
  /Tip: {use: [Plate, Hug, Floating], /Text: {use: Caption, text: Tip}}
)";

class LookTest : public test::UiTest
{
protected:
    // The base fixture is set up first, then the types that the baked templates need are
    // registered.
    void SetUp() override
    {
        UiTest::SetUp();
        RegisterTypes();
    }

    // Paper is replaced on each call, so later lookups concern only the newest page. The two
    // frames give the layout time to settle before sizes are read.
    void Open(std::string_view name)
    {
        Paper = BakedContent::Instantiate(name)->Find("windowRoot/Body/contentBg");
        StepFrames(2);
    }

    template <class T>
    Ref<T> At(std::string_view path) const
    {
        return Paper->Find(path)->GetComponent<T>();
    }

    Ref<Node> Paper;
    test::Snapshots Pictures;
};

TEST_F(LookTest, PiecesArrangeThemselvesAndAnswerTouches)
{
    const BakedContent content(kGallery, {"look"});
    Open("Gallery");
    EXPECT_EQ(At<RectTransform>("Alone")->Size(), Vector2(300, 96));
    // Both buttons have Grow, so the row shares its width equally between them although their
    // texts differ.
    EXPECT_EQ(At<RectTransform>("Buttons/Cancel")->Size(), At<RectTransform>("Buttons/Confirm")->Size());
    EXPECT_EQ(At<RectTransform>("Progress")->Size().x, At<RectTransform>("Card")->Size().x);

    Thumb.Tap(Paper->Find("Tabs/Second"));
    // Tapping the second tab must also switch off the first, which the template selected.
    EXPECT_FALSE(At<Toggle>("Tabs/First")->IsOn());
    Thumb.Tap(Paper->Find("Slider"));
    // The tap lands on the slider's centre: half of max 10 is 5, already a whole number.
    EXPECT_EQ(At<Slider>("Slider")->Value(), 5);
    Thumb.Tap(Paper->Find("Dropdown"));
    // The open list has to have room for its three options at 72 each, more than 216 in all.
    EXPECT_GT(At<RectTransform>("Dropdown/Dropdown List")->Size().y, 3 * 72);
    // Items count from 0, so Item 1 is the second option, Wood.
    Thumb.Tap(Paper->Find("Dropdown/Dropdown List/Item 1"));
    EXPECT_EQ(At<Text>("Dropdown/Label")->GetText(), "Wood");
    Thumb.Tap(Paper->Find("Input"));
    // The text is only queued here; the field takes it up in the next step.
    InputQueue::Text("Seagull 海鸥");
    Step();
    EXPECT_EQ(At<Text>("Input/Text")->GetText(), "Seagull 海鸥");
    Pictures.Save("look-pieces");

    const Vector2 rows = test::ScreenCentreOf(Paper->Find("Rows"));
    Thumb.Swipe(rows, rows + Vector2(0, 150));
    // Axis 1 is the vertical one, the axis of the swipe.
    EXPECT_LT(At<ScrollRect>("Rows")->NormalizedPosition(1), 0.9f);

    Open("Grid");
    EXPECT_EQ(At<RectTransform>("")->ParentRect()->Size(), Vector2(820, 600));
    // The tip hugs its text: the width is the text's preferred width plus 40 of padding.
    EXPECT_EQ(At<RectTransform>("Tip")->Size().x, At<Text>("Tip/Text")->PreferredWidth() + 40);
}

TEST_F(LookTest, SubclassWrittenBesideAPiecesComponentTakesItsPlace)
{
    struct Shout : QELText
    {};
    // Registered before the bake, because the template below names Shout.
    Reflect<Shout, QELText>("Shout");
    const BakedContent content("template Sign: {use: Heading, text: Ahoy, Shout: {FontSize: 50}}", {"look"});

    const std::vector<Ref<Text>> texts = BakedContent::Instantiate("Sign", Root)->GetComponents<Text>();
    // Exactly one text proves that Shout replaced the heading's own component instead of joining
    // it. The check is an ASSERT because the lines below read element 0.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].As<Shout>());
    EXPECT_EQ(texts[0]->GetText(), "Ahoy");
    EXPECT_EQ(texts[0]->FontSize(), 50);
}

} // namespace
} // namespace QEL::UI
