/*
 * Covers four small widgets that share little but the fixture: children laid out on an arc, a text
 * that types itself, a text coloured by its button's state, and the login agreement window. A
 * template supplies the arc and the typed text, while the button and its label are built in the
 * test. The checks step frames where a widget works over time and leave the step out where a
 * change must take effect at once.
 */
#include "core/resource/ResourceMgr.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "script/widgets/CircleLayoutGroup.h"
#include "script/widgets/StatefulWidgets.h"
#include "script/widgets/UILoginProtocol.h"
#include "script/widgets/UITextTyper.h"
#include "support/script/ScriptTest.h"
#include "ui/widgets/buttons/ButtonScale.h"

#include <gmock/gmock.h>

namespace Q7::ScriptCore {
namespace {

using testing::FloatNear;

class SmallWidgetsTest : public test::ScriptTest
{
protected:
    void SetUp() override
    {
        StartScript(R"(
template WidgetSample:
  use: Screen
  /Arc:
    anchor: center
    size: 10
    CircleLayoutGroup: {startDirection: 1}
    /A: {size: 10}
    /B: {size: 10}
    /C: {size: 10}
  /Typed: {anchor: center, size: [600, 60], Text: "", UITextTyper: }
)");
        Root = ResourceMgr::LoadGameObject("Assets/Q7/Res/UI/WidgetSample.prefab");
        Step();
    }

    // The position relative to the arc's node, so the values are those of the circle itself.
    Vector2 PlaceOf(const char* child) const
    {
        return RectTransform::Of(*Root->Find(std::string("windowRoot/Arc/") + child))->AnchoredPosition();
    }

    Ref<Node> Root;
};

TEST_F(SmallWidgetsTest, TheArcFansOutAroundItsDirectionAndFollowsTheChildrenThatTakePart)
{
    // With direction 1 the fan is centred on 90 degrees. Three children lie 30 degrees apart on a
    // radius of 100, at 120, 90 and 60 degrees, so the first has x = 100 * cos 120 = -50 and y =
    // 86.6.
    EXPECT_THAT(PlaceOf("A").x, FloatNear(-50, 0.01f));
    EXPECT_THAT(PlaceOf("A").y, FloatNear(86.6f, 0.01f));
    EXPECT_THAT(PlaceOf("B").x, FloatNear(0, 0.01f));
    EXPECT_THAT(PlaceOf("C").x, FloatNear(50, 0.01f));

    // A child with a width scale of 0 takes no part. The other two close up to 105 and 75 degrees,
    // which gives x = -25.88 and 25.88.
    Root->Find("windowRoot/Arc/B")->SetLocalScale({0, 1, 1});
    Step();
    EXPECT_THAT(PlaceOf("A").x, FloatNear(-25.88f, 0.01f));
    EXPECT_THAT(PlaceOf("C").x, FloatNear(25.88f, 0.01f));

    const Ref<CircleLayoutGroup> arc = Root->Find("windowRoot/Arc")->GetComponent<CircleLayoutGroup>();
    arc->startDirection = 3;
    // Lays the children out straight away, so the new direction is checked without a step.
    arc->RefreshLayout();
    // Downwards the first child takes the smallest angle: 255 degrees.
    EXPECT_THAT(PlaceOf("A").y, FloatNear(-96.59f, 0.01f));
    EXPECT_LT(PlaceOf("A").x, 0);
}

TEST_F(SmallWidgetsTest, TheTypewriterWaitsThenShowsACharacterAtATime)
{
    const Ref<UITextTyper> typer = Root->Find("windowRoot/Typed")->GetComponent<UITextTyper>();
    const Ref<Text> text = Root->Find("windowRoot/Typed")->GetComponent<Text>();
    // The arguments are the text, the delay before the first character and the time per character.
    typer->Play("abc", 1, 0.1f);
    Step(0.5f);
    EXPECT_EQ(text->GetText(), "");
    std::vector<std::string> seen;
    // A step is slightly longer than the time per character but shorter than two, so no character
    // is skipped. Repeated texts are recorded once, and the bound of 20 ends the loop if the
    // typing never finishes.
    for (int i = 0; i < 20 && !typer->IsFinish(); ++i) {
        Step(0.11f);
        if (seen.empty() || seen.back() != text->GetText()) {
            seen.push_back(text->GetText());
        }
    }
    EXPECT_THAT(seen, testing::ElementsAre("", "a", "ab", "abc"));
    EXPECT_TRUE(typer->IsFinish());

    typer->Play("longer text", 0, 0.1f);
    Step(0.2f);
    // Stop(true) clears the text and Stop(false) puts up the whole of it, even after typing has
    // already been stopped.
    typer->Stop(true);
    EXPECT_EQ(text->GetText(), "");
    typer->Stop(false);
    EXPECT_EQ(text->GetText(), "longer text");
}

// The text takes the button's state when it starts, follows each change, and catches up with a change made while it,
// or the button with it, was hidden.
TEST_F(SmallWidgetsTest, AStatefulTextShowsTheStateOfTheButtonAboveIt)
{
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    const Color white{1, 1, 1, 1};
    const Ref<Node> button = Node::Create("Button", Root);
    const Ref<ButtonScale> scale = button->AddComponent<ButtonScale>();
    // Disabled before the label exists, so the text cannot learn of it from a change and must read
    // the state when it starts.
    scale->SetInteractable(false);
    const Ref<Node> label = Node::Create("Label", button);
    const Ref<StatefulText> text = label->AddComponent<StatefulText>();
    Step();
    EXPECT_EQ(text->GetColor(), grey);
    // No step follows: a visible text takes the new colour within the call.
    scale->SetInteractable(true);
    EXPECT_EQ(text->GetColor(), white);

    for (const Ref<Node>& hidden : {label, button}) {
        SCOPED_TRACE(hidden->Name);
        // The button is interactable when this loop begins, so starting with false makes both
        // passes a real change made while hidden.
        for (const bool interactable : {false, true}) {
            hidden->SetActive(false);
            scale->SetInteractable(interactable);
            hidden->SetActive(true);
            Step();
            EXPECT_EQ(text->GetColor(), interactable ? white : grey);
        }
    }
}

TEST_F(SmallWidgetsTest, TheProtocolAsksForTheToggleOnlyInAgreeMode)
{
    engine::Destroy(Root);
    bool agreed = false;
    // A static of the window class, so it is set before opening and does not depend on what ran
    // earlier.
    UILoginProtocol::m_IsView = false;
    const Ptr<UILoginProtocolData> data = New<UILoginProtocolData>();
    data->callback = [&](bool yes) { agreed = yes; };
    Open<UILoginProtocol>(data);
    EXPECT_TRUE(Player.IsVisible("UILoginProtocol", "Agree"));
    // Without the toggle the green button neither closes the window nor reports consent. Once
    // Agree is ticked, the same tap passes true to the callback and closes the window.
    Player.Tap("UILoginProtocol", "BtnGreen");
    EXPECT_TRUE(Player.IsShown("UILoginProtocol"));
    EXPECT_FALSE(agreed);

    Player.Tap("UILoginProtocol", "Agree");
    Player.Tap("UILoginProtocol", "BtnGreen");
    EXPECT_TRUE(agreed);
    EXPECT_FALSE(Player.IsShown("UILoginProtocol"));
}

} // namespace
} // namespace Q7::ScriptCore
