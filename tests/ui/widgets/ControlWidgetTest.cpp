/*
 * Drives scroll views, sliders, input fields and touch areas with simulated touches, keys and
 * wheel turns, and reads back positions, sounds and callbacks. The two keyboard tests replace the
 * Java objects of Android with fakes whose answers come from local variables, so a test changes
 * the keyboard's height by assigning a number and stepping a frame. Input and layout are handled
 * as frames pass, so most checks follow a Step. The polygon test needs a camera of its own, since
 * the covered ground depends on where the eye stands.
 */
#include "base/text/Strings.h"
#include "core/events/EventMgr.h"
#include "engine/host/Screen.h"
#include "engine/input/InputQueue.h"
#include "engine/java/Java.h"
#include "engine/render/Camera.h"
#include "engine/ui/controls/Toggle.h"
#include "support/base/ExpectedErrors.h"
#include "support/ui/WidgetTest.h"
#include "ui/input/ChatViewAdaptMobileKeyBoard.h"
#include "ui/widgets/controls/QELInputField.h"
#include "ui/widgets/controls/QELScrollRect.h"
#include "ui/widgets/controls/QELSlider.h"
#include "ui/widgets/hitareas/PolygonResponseCollider.h"
#include "ui/widgets/hitareas/PolygonResponseMgr.h"

#include <gmock/gmock.h>

namespace QEL::UI {
namespace {

using ControlWidgetTest = test::WidgetTest;

TEST_F(ControlWidgetTest, ScrollViewSharesItsDragsUnlessItIsFrozen)
{
    Show(R"(
template Sample:
  use: ScrollView
  size: 600
  /Viewport/Content: {size: 3000}
  /Inner: {use: ScrollView, anchor: top, size: 600, QELScrollRect: {HandleDrag: false}, /Viewport/Content: {size: 3000}})");
    const Ref<QELScrollRect> outer = At<QELScrollRect>("");
    // Children of a ScrollView template end up in its content, hence the longer path.
    const Ref<QELScrollRect> inner = At<QELScrollRect>("Viewport/Content/Inner");
    inner->scrollable = false;
    // The drag begins over the inner view. Frozen, that view neither moves nor hands the drag to
    // the outer one, so both offsets stay 0.
    Drag("", {0, 100});
    EXPECT_EQ(inner->Content->AnchoredPosition().y + outer->Content->AnchoredPosition().y, 0);
    // Nor does the wheel move a frozen view.
    InputQueue::MouseMove(test::ScreenCentreOf(NodeAt("Viewport/Content/Inner")));
    InputQueue::MouseWheel({0, -2});
    // The wheel acts on the view under the pointer, so the pointer was moved there first.
    StepFrames(2);
    EXPECT_EQ(inner->Content->AnchoredPosition().y + outer->Content->AnchoredPosition().y, 0);
    inner->scrollable = true;
    // With HandleDrag false the inner view passes the drag on and still scrolls itself, so both
    // move.
    Drag("", {0, 100});
    EXPECT_GT(outer->Content->AnchoredPosition().y, 50);
    EXPECT_GT(inner->Content->AnchoredPosition().y, 0);
}

TEST_F(ControlWidgetTest, SliderTicksAtWholeStepsOrLargeJumps)
{
    Show("template Sample: {use: Slider, size: [660, 72], max: 10, value: 5, QELSliderAudio: }");
    // The drag starts in the middle, at value 5. A whole step is at most 66 wide (660 / 10), so
    // 210 goes past 6, 7 and 8.
    Drag("", {210, 0});
    EXPECT_EQ(Heard("Play_ui_slider_beep"), 3);

    // The handle now stands left of the middle, because its value is a smaller part of 20.
    // Pressing the middle makes it jump to 10. The count of beeps runs on from the first drag, so
    // 4 means one more.
    At<Slider>("")->SetMaxValue(20);
    Drag("", {210, 0});
    EXPECT_EQ(Heard("Play_ui_slider_beep"), 4) << "only the jump to the finger";
}

TEST_F(ControlWidgetTest, InputFieldSelectsValidatesGrowsAndReportsDone)
{
    Show("template Sample: {use: InputField, size: [300, 84], QELInputField: {SelectAllFlag: true}, "
         "QELInputFieldScaler: {FontSize: 32, FixedWidth: false}}");
    const Ref<QELInputField> field = At<QELInputField>("");
    int popups = 0;
    int dones = 0;
    EventMgr::I().RegisterEvent<TEventOnKeyboardPopup>("Test", [&](const TEventOnKeyboardPopup&) { ++popups; });
    field->OnKeyboardDone = [&] { ++dones; };
    // Selected as a whole when the field is tapped, so the typed text replaces it instead of
    // following it.
    field->SetText("old");
    field->SetOnValidateInput(
        [](const std::string&, int, const std::string& typed) { return typed == " " ? "" : ToUpper(typed); });
    // The short text leaves the field at its starting width; only the long one below widens it.
    EXPECT_EQ(At<RectTransform>("")->Size().x, 300);

    Tap("");
    InputQueue::Text("a very long name for a boat");
    Step();
    // The validator turns each space into nothing and other characters into capitals.
    EXPECT_EQ(field->GetText(), "AVERYLONGNAMEFORABOAT");
    EXPECT_GT(At<RectTransform>("")->Size().x, 400);
    InputQueue::Key(KeyCode::Return, true);
    // Three frames show that one press of Return reports done once and not on each frame.
    StepFrames(3);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(dones, 1);
    // Both count on this frame, and the field is only destroyed after it.
    EventMgr::I().UnregisterEvent("Test");
    field->OnKeyboardDone = {};
}

TEST_F(ControlWidgetTest, PanelAvoidsAKeyboardThatComesUpLate)
{
    int visibleHeight = Screen::Height();
    // The call can do nothing because the fake Rect does not keep a frame: its height is read from
    // visibleHeight, captured by reference.
    const JavaObject view = JavaObject("View").Define("getWindowVisibleDisplayFrame", [](JavaObject) {});
    Java::CurrentActivity().Set("player", JavaObject("Player").Define("getView", [view] { return view; }));
    Java::RegisterClass("android.graphics.Rect").Define(Java::kConstructor, [&] {
        return JavaObject("Rect").Define("height", [&] { return visibleHeight; });
    });
    Show("template Sample: {use: InputField, size: [300, 84], QELTouchKeyBoard: .}");

    Tap("");
    // At 0 the keyboard is not up yet, and the panel has to go on waiting. The first real height,
    // 600, lifts it, and the later 700 no longer moves it.
    for (const int keyboard : {0, 600, 700}) {
        visibleHeight = Screen::Height() - keyboard;
        Step();
    }
    EXPECT_NEAR(At<RectTransform>("")->AnchoredPosition().y, 600, 0.01f);
    At<InputField>("")->Deactivate();
    Step();
    EXPECT_EQ(At<RectTransform>("")->AnchoredPosition().y, 0);
}

TEST_F(ControlWidgetTest, AChatViewHearsEachNewHeightOfTheKeyboardAndItsInputStrip)
{
    int visibleHeight = Screen::Height() - 600;
    const JavaObject view = JavaObject("View").Define("getWindowVisibleDisplayFrame", [](JavaObject) {});
    const JavaObject decorView = JavaObject("DecorView").Define("getHeight", [] { return 80; });
    const JavaObject window = JavaObject("Window").Define("getDecorView", [decorView] { return decorView; });
    const JavaObject dialog = JavaObject("Dialog").Define("getWindow", [window] { return window; });
    const JavaObject player = JavaObject("Player").Define("getView", [view] { return view; });
    // The objects are shared handles: what is set on player or view later in the test reaches the
    // code that already holds them.
    player.Set("softInputDialog", dialog);
    Java::CurrentActivity().Set("player", player);
    Java::RegisterClass("android.graphics.Rect").Define(Java::kConstructor, [&] {
        return JavaObject("Rect").Define("height", [&] { return visibleHeight; });
    });
    Show("template Sample: {use: InputField, size: [300, 84], ChatViewAdaptMobileKeyBoard: {InputField: .}}");
    std::vector<float> heights;
    At<ChatViewAdaptMobileKeyBoard>("")->OnKeyboardHeightChanged = [&](float height) { heights.push_back(height); };

    Tap("");
    // Three frames at one height give a single report: 600 of keyboard and 80 of strip.
    StepFrames(3);
    visibleHeight = Screen::Height() - 700;
    StepFrames(2);
    // Closing reports nothing, but it forgets the last height, so the next opening reports 780
    // again although it has not changed.
    At<InputField>("")->Deactivate();
    StepFrames(2);
    Tap("");
    Step();
    EXPECT_THAT(heights, testing::ElementsAre(680, 780, 780));

    // Without the strip only the covered part of the screen counts.
    test::AllowError("Soft input dialog not found");
    player.Set("softInputDialog", JavaObject());
    // The height is looked up on each frame, so two frames log two errors, while the changed
    // height is reported once.
    StepFrames(2);
    EXPECT_THAT(heights, testing::ElementsAre(680, 780, 780, 700));
    EXPECT_EQ(test::CountErrors("Soft input dialog not found"), 2);

    // A failing lookup gives 0, and its error carries the message on its own line and then the calls that led there.
    test::AllowError("Failed to get keyboard height");
    view.Define("getWindowVisibleDisplayFrame", [](JavaObject) { throw std::runtime_error("no frame"); });
    StepFrames(2);
    EXPECT_THAT(heights, testing::ElementsAre(680, 780, 780, 700, 0));
    // The calls name their files only where the build keeps them, as the tests' build does and the optimised one not.
    EXPECT_EQ(test::CountErrors("Failed to get keyboard height, error: no frame\r\n"), 2);
    EXPECT_EQ(test::CountErrors(":QEL::UI::ChatViewAdaptMobileKeyBoard::GetKeyboardHeightAndroid"), 2);
}

TEST_F(ControlWidgetTest, InvisibleAreasTakeTouchesThatOthersLetThrough)
{
    Show(R"(
template Sample:
  /Area: {size: 100, QELNonDrawingGraphic: , QELToggle: }
  /Cover: {size: 100, QELImage: , TouchIgnore: })");
    // The cover is drawn over the area at the same place but ignores touches, so the tap reaches
    // the toggle below. The area takes it without a single vertex.
    Tap("Cover");
    EXPECT_TRUE(At<Toggle>("Area")->IsOn());
    EXPECT_EQ(MeshAt("Area").VertexCount(), 0);
}

TEST_F(ControlWidgetTest, PolygonCoversTheGroundBehindIt)
{
    const Ref<Node> eye = Node::Create("Eye");
    eye->Tag = "MainCamera";
    eye->SetPosition({0, 10, -10});
    eye->LookAt(Vector3::Zero);
    eye->AddComponent<Camera>();
    const auto sign = Node::Create("Sign")->AddComponent<PolygonResponseCollider>();
    // Seen from the eye, the tip at height 5 hides the ground out to z = 10, since a ray from (0,
    // 10, -10) through (0, 5, 0) lands there. The covered ground narrows from 1 to each side at z
    // = 0 to 0.1 at z = 9, so x = 0.5 is outside.
    sign->UVPoints = {{-1, 0}, {1, 0}, {0, 5}};
    sign->AutoApply = true;
    Step();

    const PolygonResponseMgr& polygons = PolygonResponseMgr::GetInstance();
    EXPECT_EQ(polygons.GetResponseCollider({0, 9}), sign);
    EXPECT_FALSE(polygons.GetResponseCollider({0.5f, 9}));
    sign->GetNode()->SetPosition({3, 0, 0});
    // With AutoApply the moved outline is taken over on a frame. Disabling the collider below
    // works without one.
    Step();
    EXPECT_EQ(polygons.GetResponseCollider({3, 1}), sign);
    sign->SetEnabled(false);
    EXPECT_FALSE(polygons.GetResponseCollider({3, 1}));

    const std::vector<Vector2> square{{0, 0}, {0, 2}, {2, 2}, {2, 0}};
    // The two tests differ on the border: the first counts the lower left corner as inside and the
    // upper right one as outside, the second the reverse.
    EXPECT_TRUE(polygons.PosInPolygon(Vector2::Zero, square) && !polygons.PosInPolygon({2, 2}, square));
    EXPECT_TRUE(polygons.PosInPolygon2({2, 2}, square) && !polygons.PosInPolygon2(Vector2::Zero, square));
}

} // namespace
} // namespace QEL::UI

#include <stdexcept>
