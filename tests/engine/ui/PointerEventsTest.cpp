/*
 * Checks which nodes receive pointer, drag, hover, selection and scroll events, and in what order.
 * Recorder components on the list and its button write into one shared log, and a test drives
 * fingers, mouse or keys and compares what TakeLog returns. Touches hit the icon, which has no
 * handler, so events have to climb from it to the nearest node that takes them. As the log is
 * compared whole, an event too many fails a test just as a missing one does.
 */
#include "engine/input/InputQueue.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/rect/RectTransform.h"
#include "support/engine/UiTest.h"

#include <utility>

namespace engine {
namespace {

/// Writes "node.event" into the test's log, and lets the test act inside an event.
struct Recorder : Component
{
    explicit Recorder(std::string& log) : Log(log) {}

    void Note(const std::string& event)
    {
        Log += (Log.empty() ? "" : " ") + GetNode()->Name + "." + event;
        // Comes last because the action may throw or destroy this very node. The entry is in the
        // log by then, and no member is used afterwards.
        OnEvent(event);
    }

    std::string& Log;
    Action<const std::string&> OnEvent;
};

struct Presses : Recorder, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler
{
    using Recorder::Recorder;
    void OnPointerDown(PointerData&) override { Note("down"); }
    void OnPointerUp(PointerData&) override { Note("up"); }
    // A click that arrives while a drag is under way is written differently, so a test can tell
    // the two apart.
    void OnPointerClick(PointerData& data) override { Note(data.Dragging ? "click(dragging)" : "click"); }
};

struct Drags : Recorder, IPotentialDragHandler, IBeginDragHandler, IDragHandler, IEndDragHandler, IDropHandler
{
    using Recorder::Recorder;
    void OnPotentialDrag(PointerData&) override { Note("potential"); }
    void OnBeginDrag(PointerData&) override { Note("begin"); }
    void OnDrag(PointerData& data) override
    {
        // Copies the data, so that a test can look at it after the event is over.
        Last = data;
        Note("drag");
    }
    void OnEndDrag(PointerData&) override { Note("end"); }
    void OnDrop(PointerData&) override { Note("drop"); }

    PointerData Last;
};

struct Hovers : Recorder, IPointerEnterHandler, IPointerExitHandler, IScrollHandler
{
    using Recorder::Recorder;
    void OnPointerEnter(PointerData&) override { Note("enter"); }
    void OnPointerExit(PointerData&) override { Note("exit"); }
    void OnScroll(PointerData&) override { Note("scroll"); }
};

struct Selections : Recorder, ISelectHandler, IDeselectHandler, ISubmitHandler
{
    using Recorder::Recorder;
    void OnSelect(EventData&) override { Note("select"); }
    void OnDeselect(EventData&) override { Note("deselect"); }
    void OnSubmit(EventData&) override { Note("submit"); }
};

constexpr Vector2 kOnButton{150, 150};
// On the list but above the button, which spans 100 to 200.
constexpr Vector2 kOnList{150, 450};
constexpr Vector2 kOutside{800, 1500};

/// A list holds a button, which holds the icon that touches hit.
class PointerEventsTest : public test::UiTest
{
public:
    // Empties the log as it returns it, so each check covers just what happened since the one
    // before.
    std::string TakeLog() { return std::exchange(Log, {}); }

    std::string Log;
    Ref<Node> List;
    Ref<Node> Button;

protected:
    void SetUp() override
    {
        UiTest::SetUp();
        List = AddImage(Root, "list", {0, 0, 500, 500});
        Button = AddRect(List, "button", {100, 100, 100, 100});
        AddImage(Button, "icon", {0, 0, 100, 100});
    }
};

TEST_F(PointerEventsTest, ATapGoesToEveryEnabledHandlerOfTheNearestNodeThatHasOne)
{
    List->AddComponent<Presses>(Log);
    const Ref<Presses> first = Button->AddComponent<Presses>(Log);
    const Ref<Presses> second = Button->AddComponent<Presses>(Log);
    Thumb.Tap(Button);
    // Both handlers get one kind of event before the next kind begins, and the list, which handles
    // presses too, hears nothing.
    EXPECT_EQ(TakeLog(), "button.down button.down button.up button.up button.click button.click");

    first->SetEnabled(false);
    second->SetEnabled(false);
    Thumb.Tap(Button);
    // Disabled handlers do not count, so the button is passed over and the list is now the
    // nearest.
    EXPECT_EQ(TakeLog(), "list.down list.up list.click");
}

/// Takes the press alone, as a slider does.
struct PressesOnly : Recorder, IPointerDownHandler, IPointerUpHandler
{
    using Recorder::Recorder;
    void OnPointerDown(PointerData&) override { Note("down"); }
    void OnPointerUp(PointerData&) override { Note("up"); }
};

TEST_F(PointerEventsTest, ANodeThatTakesOnlyThePressKeepsItsTapFromTheButtonAboveIt)
{
    List->AddComponent<Presses>(Log);
    const Ref<PressesOnly> slider = Button->AddComponent<PressesOnly>(Log);
    Thumb.Tap(Button);
    // The list does take clicks, but the press went to the slider, and the click must not climb
    // past it.
    EXPECT_EQ(TakeLog(), "button.down button.up");

    slider->SetEnabled(false);
    Thumb.Tap(Button);
    EXPECT_EQ(TakeLog(), "list.down list.up list.click");
}

TEST_F(PointerEventsTest, AReleaseElsewhereOrACancelIsNoClick)
{
    Button->AddComponent<Presses>(Log);
    Thumb.Swipe(kOnButton, kOnList);
    EXPECT_EQ(TakeLog(), "button.down button.up");

    Thumb.Press(kOnButton);
    // A cancel still sends the up, so a pressed button does not stay down, but no click follows.
    Thumb.Cancel();
    EXPECT_EQ(TakeLog(), "button.down button.up");
}

TEST_F(PointerEventsTest, AStillFingerClicksWhatItPressedThoughThatMovedAwayFromUnderIt)
{
    // A button alone, with nothing behind it.
    const Ref<Node> alone = AddRect(Root, "alone", {700, 100, 100, 100});
    AddImage(alone, "icon", {0, 0, 100, 100});
    alone->AddComponent<Presses>(Log);
    constexpr Vector2 kOnAlone{750, 150};
    RectTransform* const rect = RectTransform::Of(*alone);
    const Vector2 home = rect->AnchoredPosition();
    // 600 up takes the button from 100..200 to 700..800, far from the finger at y = 150.
    const auto moveAway = [&] { rect->SetAnchoredPosition(home + Vector2(0, 600)); };

    // It swims off under a finger that keeps still: the tap is its own.
    Thumb.Press(kOnAlone);
    moveAway();
    Thumb.Release();
    EXPECT_EQ(TakeLog(), "alone.down alone.up alone.click");

    // It is not when the finger went off as far as a drag needs, nor when something else came under the finger, nor
    // when the button was hidden meanwhile.
    rect->SetAnchoredPosition(home);
    Thumb.Press(kOnAlone);
    // Out and back again: the finger ends where it began, so it is the way it went in between that
    // must rule out the click.
    Thumb.MoveBy({0, 60});
    Thumb.MoveBy({0, -60});
    moveAway();
    Thumb.Release();
    EXPECT_EQ(TakeLog(), "alone.down alone.up");

    rect->SetAnchoredPosition(home);
    Thumb.Press(kOnAlone);
    moveAway();
    // Shifts the list to 600..1100, so its own icon now covers the finger, which would otherwise
    // have nothing under it.
    RectTransform::Of(*List)->SetAnchoredPosition(RectTransform::Of(*List)->AnchoredPosition() + Vector2(600, 0));
    Thumb.Release();
    EXPECT_EQ(TakeLog(), "alone.down alone.up");

    // The list still lies under this point, but "alone" was added to Root after it and is hit
    // first.
    rect->SetAnchoredPosition(home);
    Thumb.Press(kOnAlone);
    alone->SetActive(false);
    Thumb.Release();
    // A node hidden during the press does not even get the up.
    EXPECT_EQ(TakeLog(), "alone.down");
}

TEST_F(PointerEventsTest, ADragPastTheThresholdTakesThePressFromAButtonInAList)
{
    Button->AddComponent<Presses>(Log);
    const Ref<Drags> drags = List->AddComponent<Drags>(Log);
    Thumb.Press(kOnButton);
    // 9 pixels are still within the threshold, and the 2 that follow make 11, which is past it.
    // The distance counts from the press and not from move to move.
    Thumb.MoveBy({0, 9});
    EXPECT_EQ(TakeLog(), "button.down list.potential");

    Thumb.MoveBy({0, 2});
    // The finger keeps still in this extra frame, which must not send another drag.
    Step();
    // The drag begins before the button loses its press, and the up comes without a click.
    EXPECT_EQ(TakeLog(), "list.begin button.up list.drag");
    EXPECT_EQ(drags->Last.Delta, Vector2(0, 2));
    EXPECT_EQ(drags->Last.PressPosition, kOnButton);
    // The node that was actually hit, not the list that handles the drag.
    EXPECT_EQ(drags->Last.PressHit.Target->Name, "icon");

    Thumb.Release();
    // The finger is still over the list, which therefore also gets the drop, ahead of the end.
    EXPECT_EQ(TakeLog(), "list.drop list.end");
}

TEST_F(PointerEventsTest, ANodeThatTakesPressAndDragSwallowsTheDragAndStillGetsItsClick)
{
    Button->AddComponent<Presses>(Log);
    Button->AddComponent<Drags>(Log);
    List->AddComponent<Drags>(Log);

    // One move of 20 pixels, past the threshold but still on the button. Since one node takes both
    // press and drag, the press is not taken away, and the list's drag handlers stay silent.
    Thumb.Swipe(kOnButton, kOnButton + Vector2(20, 0), 1);

    EXPECT_EQ(TakeLog(), "button.down button.potential button.begin button.drag "
                         "button.up button.click(dragging) button.drop button.end");
}

TEST_F(PointerEventsTest, EnterAndExitSpareTheCommonAncestors)
{
    List->AddComponent<Hovers>(Log);
    Button->AddComponent<Hovers>(Log);

    Thumb.Swipe(kOnButton, kOnList, 1);

    // The list contains the button, so moving from one to the other leaves only the button. The
    // list's exit comes when the finger lifts.
    EXPECT_EQ(TakeLog(), "button.enter list.enter button.exit list.exit");
}

TEST_F(PointerEventsTest, FingersAreFollowedApart)
{
    Button->AddComponent<Presses>(Log);
    List->AddComponent<Presses>(Log);
    test::Finger other([this] { Step(); }, 1);

    Thumb.Press(kOnButton);
    // A whole tap of the second finger fits between press and release of the first. The held
    // button must neither lose its press nor be given the other's click.
    other.Tap(kOnList);
    Thumb.Release();

    EXPECT_EQ(TakeLog(), "button.down list.down list.up list.click button.up button.click");
}

TEST_F(PointerEventsTest, AFingerIsOverTheUiInTheFrameInWhichItsClickClosesTheWindow)
{
    Button->AddComponent<Presses>(Log)->OnEvent = [this](const std::string& event) {
        if (event == "click") {
            DestroyImmediate(List);
        }
    };
    Thumb.Press(kOutside);
    EXPECT_FALSE(Events->IsPointerOverUi(0));
    Thumb.Release();

    Thumb.Tap(kOnButton);
    // The reference turns false once its node is destroyed.
    EXPECT_FALSE(List);
    // Nothing is left under the finger, yet the frame of the tap must still count as over the UI,
    // so that game code does not take the same tap for its own. The next frame clears it.
    EXPECT_TRUE(Events->IsPointerOverUi(0));
    Step();
    EXPECT_FALSE(Events->IsPointerOverUi(0));
}

TEST_F(PointerEventsTest, AFingerDownWhilePressesAreHeldOffPressesNothingAndIsOverTheUiUntilItLifts)
{
    Button->AddComponent<Presses>(Log);
    Events->HoldOffPresses(0.5);
    // Down before the time is up and lifted after it, over the button and outside the UI alike.
    for (const Vector2 point : {kOnButton, kOutside}) {
        Thumb.Press(point);
        EXPECT_TRUE(Events->IsPointerOverUi(0));
        RunFor(0.3);
        EXPECT_TRUE(Events->IsPointerOverUi(0));
        Thumb.Release();
        // The frame of the release still counts as over the UI, and the one after it does not.
        EXPECT_TRUE(Events->IsPointerOverUi(0));
        Step();
        EXPECT_FALSE(Events->IsPointerOverUi(0));
    }
    EXPECT_EQ(TakeLog(), "");

    // Once it is up, a tap is a tap again.
    Thumb.Tap(kOnButton);
    EXPECT_EQ(TakeLog(), "button.down button.up button.click");
    Thumb.Press(kOutside);
    EXPECT_FALSE(Events->IsPointerOverUi(0));
    Thumb.Release();
}

TEST_F(PointerEventsTest, AHandlerThatThrowsOrDestroysItsNodeBreaksNothing)
{
    // Three handlers on one node: the first throws, which must not keep the second from running,
    // and the second destroys the node, after which the third must not be called. That leaves two
    // downs and neither up nor click.
    Button->AddComponent<Presses>(Log)->OnEvent = [](const std::string&) { throw std::runtime_error("bad handler"); };
    Button->AddComponent<Presses>(Log)->OnEvent = [this](const std::string&) { DestroyImmediate(Button); };
    Button->AddComponent<Presses>(Log);
    test::ExpectError("bad handler");

    Thumb.Tap(kOnButton);

    EXPECT_EQ(TakeLog(), "button.down button.down");
}

TEST_F(PointerEventsTest, SwitchingTheSystemOffEndsWhatIsUnderWay)
{
    List->AddComponent<Drags>(Log);
    List->AddComponent<Presses>(Log);
    Thumb.Press(kOnList);
    Thumb.MoveBy({20, 0});
    // Throws away the down and the start of the drag, as only what the switch causes is of
    // interest.
    TakeLog();

    Events->SetEnabled(false);
    // Sent at once, without a frame in between. An interrupted press brings no click, and an
    // interrupted drag no drop.
    EXPECT_EQ(TakeLog(), "list.up list.end");

    Events->SetEnabled(true);
    // The finger was down before the system came back, so its release belongs to nothing and must
    // stay unheard.
    Thumb.Release();
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(PointerEventsTest, TheSelectedNodeGetsSubmitUntilAPressElsewhere)
{
    Button->AddComponent<Selections>(Log);
    Events->SetSelected(Button);
    // A press on the selected node itself leaves the selection as it is, so the log shows no
    // deselect before the submit.
    Thumb.Tap(kOnButton);
    InputQueue::Key(KeyCode::Return, true);
    Step();
    Thumb.Tap(kOutside);

    EXPECT_EQ(TakeLog(), "button.select button.submit button.deselect");
    EXPECT_FALSE(Events->Selected());
}

TEST_F(PointerEventsTest, TheWheelScrollsAndItsPinchPressesNothing)
{
    List->AddComponent<Hovers>(Log);
    List->AddComponent<Presses>(Log);
    InputQueue::MouseMove({250, 250});
    InputQueue::MouseWheel({0, 1});
    // A whole second, so that anything the wheel sets off later would show up too. The list also
    // records presses and hovers, but only the scroll may appear.
    RunFor(1);
    EXPECT_EQ(TakeLog(), "list.scroll");
    // The mouse goes by the pointer id -1, whereas the fingers here are 0 and 1.
    EXPECT_TRUE(Events->IsPointerOverUi(-1));

    InputQueue::MouseLeave();
    Step();
    EXPECT_FALSE(Events->IsPointerOverUi(-1));
}

} // namespace
} // namespace engine
