/*
 * Drives the UI helpers against one small window built from an inline template, and checks the
 * helpers for times, limits, rotations and rectangles without a window. UIHelperTest opens that
 * window before a test and keeps its label and icon; a test calls a helper, lets frames pass and
 * reads back what the nodes show. Loads and number effects advance with the frames, so their
 * results are read after pumping or stepping. The limiter's counts live between calls under a key,
 * so its tests steer the clock and the engine's run.
 */
#include "ui/UIHelper.h"

#include "core/resource/ResourceMgr.h"
#include "engine/render/Sprite.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "engine/ui/text/Text.h"
#include "support/ui/WindowTest.h"
#include "ui/root/SyncCanvasSortLayer.h"
#include "ui/utility/CountLimiter.h"
#include "ui/utility/QuaternionLib.h"
#include "ui/utility/RectTransformExtensions.h"

namespace test {
namespace {

using namespace QEL;
using namespace QEL::UI;

using Lines = std::vector<std::string>;

// Expected values below follow from these sizes: the label's width decides where a text is cut,
// and the heights of the view and its content decide the scroll position.
constexpr const char* kBoard = R"(
sprite fish: {fill: "#f00"}
sprite crab: {fill: "#00f"}
template Board:
  use: Overlay
  /Label: {use: Label, size: [200, 50], anchor: top}
  /Icon: {use: Icon, size: 200, anchor: center}
  /Rows: {/Row: {use: Label}}
  /Scroll:
    size: [100, 100]
    anchor: bottom
    ScrollRect: {Content: Content, Horizontal: false}
    /Content: {anchor: bottom, size: [100, 500], /Item: {anchor: bottom, size: 50, pos: [0, 100]}}
)";

struct UIBoard : UIWnd
{
    UIBoard() { assetPath = "Board"; }
};

class UIHelperTest : public WindowTest
{
protected:
    void SetUp() override
    {
        StartUi(kBoard);
        Board = Open<UIBoard>();
        Label = Board->GetComponent<Text>("Label");
        Icon = Board->GetComponent<Image>("Icon");
    }

    /// Every text that the label shows from now on, for a second.
    Lines WatchLabel()
    {
        // The text shown at the call is the first entry, and a later one is added when it differs
        // from the last, so a text that stands for many frames counts once.
        Lines seen{Label->GetText()};
        for (int frame = 0; frame < 50; ++frame) {
            Step();
            if (seen.back() != Label->GetText()) {
                seen.push_back(Label->GetText());
            }
        }
        return seen;
    }

    Ptr<UIBoard> Board;
    Ref<Text> Label;
    Ref<Image> Icon;
};

TEST_F(UIHelperTest, TheSpriteAskedForLastWinsWhicheverArrivesFirst)
{
    const std::string fish = "Assets/Q7/Res/UI/fish.png";
    const std::string crab = "Assets/Q7/Res/UI/crab.png";
    bool hasArrived = false;
    // The latest call decides the sprite, yet the overtaken requests still end: the callback runs
    // and the task completes. Waiting for both also keeps the callback from writing to hasArrived
    // after the test has returned.
    UIHelper::SetImage(Icon, fish, [&](const Ref<Image>&) { hasArrived = true; });
    const Task<> awaited = UIHelper::SetImage(Icon, fish, CancellationToken());
    UIHelper::SetImage(Icon, crab, false);
    PumpUntil([&] { return hasArrived && awaited.IsCompleted(); });
    EXPECT_EQ(Icon->GetSprite()->Name, "crab");

    const Task<> beforeClearing = UIHelper::SetImage(Icon, fish, CancellationToken());
    UIHelper::SetImage(Icon, "");
    Await(beforeClearing);
    EXPECT_FALSE(Icon->GetSprite());

    const CancellationSource cancellation;
    const Task<> cancelled = UIHelper::SetImage(Icon, crab, cancellation.Token());
    cancellation.Cancel();
    Await(cancelled);
    EXPECT_FALSE(Icon->GetSprite());

    Await(UIHelper::SetImage(Icon, fish, CancellationToken()));
    EXPECT_EQ(Icon->GetSprite()->Name, "fish");
}

TEST_F(UIHelperTest, ItemListsGrowAndHideTheirSurplus)
{
    const Ref<Node> rows = Board->GetChild("Rows");
    const Ref<Node> row = rows->GetChild(0);
    const auto shown = [&] {
        Lines texts;
        for (const Ref<Text>& text : rows->GetComponentsInChildren<Text>()) {
            texts.push_back(text->GetText());
        }
        return texts;
    };
    std::vector<Ref<Node>> items;
    const auto fill = [](const Ref<Node>& item, const std::string& text) { UIHelper::SetText(item, "", text); };
    UIHelper::SetItemList(Lines{"a", "b", "c"}, row, items, fill, true);
    EXPECT_EQ(shown(), (Lines{"a", "b", "c"}));

    const auto number = [&](const Ref<Node>& item, int index, const auto& text) { fill(item, Concat(index, text)); };
    // The limit of 2 wins over the three entries: the third row of the call before is hidden, and
    // the index starts at 0.
    UIHelper::SetItemList(Lines{"x", "y", "z"}, row, items, number, true, 2);
    EXPECT_EQ(shown(), (Lines{"0x", "1y"}));

    // The row that is copied counts as one of the 4, so the three rows present need just one more.
    UIHelper::Clone(row, 4, [&](const Ref<Node>& item) { fill(item, "n"); });
    EXPECT_EQ(rows->ChildCount(), 4);
    UIHelper::CreatGameObject(rows, row, 1);
    EXPECT_EQ(shown(), Lines{"n"});
    EXPECT_EQ(UIHelper::GetNodePath(Board->gameObject, row), "windowRoot/Rows/Row");
}

TEST_F(UIHelperTest, OnlyAStillTapOutsideThePanelCountsAsEmpty)
{
    std::vector<Vector2> taps;
    // The rectangle marks the area whose taps do not count; the swipe travels 290 and is no tap.
    UIHelper::RegisterClickEmpty("Test", &Icon->GetRectTransform(), [&](Vector2 point) { taps.push_back(point); });
    Player.Thumb.Tap(Icon->GetNode());
    Player.Thumb.Swipe({10, 10}, {10, 300});
    Player.Thumb.Tap(Vector2(30, 40));
    UIHelper::UnRegisterClickEmpty("Test");
    Player.Thumb.Tap(Vector2(50, 60));
    EXPECT_EQ(taps, std::vector{Vector2(30, 40)});
}

TEST_F(UIHelperTest, ANumberCountsToItsLatestTarget)
{
    UIHelper::AddNum(Label, 0, 500);
    // A second call on a label that is still counting changes the target and ignores the new
    // start: the count goes on from 0, not 7, in five steps of 1,000.
    UIHelper::AddNum(Label, 7, 5000);
    EXPECT_EQ(WatchLabel(), (Lines{"0", "1,000", "2,000", "3,000", "4,000", "5,000"}));

    UIHelper::AddNum(Label, 10, 0, 0.2f, true, true);
    EXPECT_EQ(WatchLabel(), (Lines{"10", "5 <color=#D84B35FF> -5</color>", "0"}));

    UIHelper::AddNum(Label, 1, 9, 0.05f);
    EXPECT_EQ(WatchLabel(), Lines{"9"});

    UIHelper::AddNum(Label, 1, 9);
    UIHelper::RemoveAddNumEffectTargets(UIHelper::AddNumName(*Label));
    EXPECT_EQ(WatchLabel(), Lines{"1"});
}

TEST_F(UIHelperTest, ALongTextIsCutToFitWithItsEllipsis)
{
    EXPECT_FALSE(UIHelper::SetTextWithEllipsis(Label, "Sail"));
    EXPECT_EQ(Label->GetText(), "Sail");

    const std::string text = "港港港港港港港港港港";
    EXPECT_TRUE(UIHelper::SetTextWithEllipsis(Label, text));
    EXPECT_EQ(Label->GetText(), "港港港港港…");
    // A character of this text is 24 wide, so two need 48: a width of 47 holds one, and a width
    // met exactly holds both.
    EXPECT_EQ(UIHelper::StripText(Label, text, 47), "港");
    EXPECT_EQ(UIHelper::StripText(Label, text, 48), "港港");
    EXPECT_EQ(UIHelper::StripTextWithEllipsis(Label, text), "港港港港港...");
}

TEST_F(UIHelperTest, ScrollingToAnItemStandsStillWhenTheContentJustFits)
{
    const Ref<ScrollRect> scroll = Board->GetComponent<ScrollRect>("Scroll");
    const Ref<RectTransform> item = Board->GetComponent<RectTransform>("Item");
    UIHelper::ScrollRectFocusItem(scroll, item);
    // The content can travel 500 - 100 = 400, and the item lies 100 above its lower end, which
    // gives 100 / 400.
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition(1), 0.25f);

    // With content and view both 100 high there is no travel left to divide by.
    RectTransformExtensions::SetHeight(*scroll->Content, 100);
    item->SetAnchoredPosition(Vector2::Zero);
    const Vector2 before = scroll->Content->AnchoredPosition();
    UIHelper::ScrollRectFocusItem(scroll, item);
    EXPECT_EQ(scroll->Content->AnchoredPosition(), before);
}

TEST_F(UIHelperTest, APartOfAWindowFollowsItsOrderOnlyAfterBeingEnabled)
{
    const Ref<Node> part = Icon->GetNode();
    part->AddComponent<SyncCanvasSortLayer>()->isUI = true;
    StepFrames(8);
    const int shown = Board->canvas->SortingOrder();
    // The part sits one above its window, but takes the window's order over when it is enabled, so
    // the new 40 reaches it after the switch off and on.
    Board->canvas->SetSortingOrder(40);
    Step();
    EXPECT_EQ(part->GetComponent<Canvas>()->SortingOrder(), shown + 1);
    part->SetActive(false);
    part->SetActive(true);
    Step();
    EXPECT_EQ(part->GetComponent<Canvas>()->SortingOrder(), 41);
}

using UiValuesTest = CoreTest;

// Times are in milliseconds: 90,061 seconds are a day, an hour, a minute and a second, and the odd
// second is cut off, not rounded. A window path gets the folder and the ending it lacks, and one
// that ends in .prefab is left alone.
TEST_F(UiValuesTest, TimesAndPathsAreWritten)
{
    SetTexts({{"LC_MENU_thursday", "Thursday"}, {"LC_MENU_time_date_format", "{1}/{2}/{0}"}});
    const std::pair<std::string, std::string> cases[] = {
        {UIHelper::GetNewFormatTimeWithoutSeconds(90'061'000), "1d01h01m"},
        {UIHelper::GetNewFormatTimeWithoutSeconds(86'399'999), "23h59m"},
        {UIHelper::FormatTimeRange(0, 3'600'000, true), "01.01 00:00-01:00    Thursday"},
        {UIHelper::FormatUTCTime(90'061'000), "1/2/1970 01:01"},
        {UIWnd::GetUIPrefabPath("Guide/Mask"), "Assets/Q7/Res/UI/Guide/Mask.prefab"},
        {UIWnd::GetUIPrefabPath("Assets/Q7/Res/UI/Mask"), "Assets/Q7/Res/UI/Mask.prefab"},
        {UIWnd::GetUIPrefabPath("Elsewhere/Mask.prefab"), "Elsewhere/Mask.prefab"},
    };
    for (const auto& [actual, expected] : cases) {
        EXPECT_EQ(actual, expected);
    }
}

TEST_F(UiValuesTest, TheLimiterStartsOverAfterASecond)
{
    // A limit of 3 lets two calls through and refuses from the third on.
    for (const bool isAllowed : {true, true, false, false}) {
        EXPECT_EQ(CountLimiter::Check("tap", 3), isAllowed);
    }
    RunFor(1.1);
    EXPECT_TRUE(CountLimiter::Check("tap", 3));
}

using CountLimiterRestartTest = test::EngineTest;

TEST_F(CountLimiterRestartTest, ARunThatEndsTakesItsCountsAlongWhereverItsClockHadGone)
{
    // case: how far the clock runs before the calls that use up the limit, whether the engine's run then ends and its
    // clock starts again at 0, how far it runs after that, and whether the next call is allowed.
    struct Case
    {
        double Before;
        bool Restarts;
        double After;
        bool Allowed;
    };
    // After a restart the clock would put a count made at 30 seconds in the future, and in the
    // last case it reads 0 on both sides, so the time alone cannot tell the runs apart.
    const Case cases[] = {
        {0, false, 0.5, false}, {0, false, 1.1, true}, {30, false, 0.5, false}, {30, true, 0, true},
        {30, true, 0.5, true},  {30, true, 1.1, true}, {0.5, true, 0.2, true},  {0, true, 0, true},
    };
    int number = 0;
    for (const Case& with : cases) {
        const std::string key = "tap" + std::to_string(++number);
        engine::FrameLoop::Shutdown();
        RunFor(with.Before);
        for (const bool isAllowed : {true, true, false}) {
            ASSERT_EQ(CountLimiter::Check(key, 3), isAllowed) << number;
        }
        if (with.Restarts) {
            engine::FrameLoop::Shutdown();
        }
        RunFor(with.After);
        EXPECT_EQ(CountLimiter::Check(key, 3), with.Allowed) << number;
    }
}

TEST_F(UiValuesTest, RotationsWrapAndRoundToWholeDegrees)
{
    // The angle is wrapped before it is rounded, so 359.6 gives 360, and a half goes to the even
    // degree: 0.5 to 0, 1.5 to 2.
    for (const auto& [angle, degrees] : {std::pair(-90.0f, 270.0f), {359.6f, 360.0f}, {0.5f, 0.0f}, {1.5f, 2.0f}}) {
        EXPECT_EQ(QuaternionLib::GetAxisY(angle), Quaternion::Euler({0, degrees, 0})) << angle;
    }
}

TEST_F(UiValuesTest, ARectangleGrowsAroundItsPivotAndIsPlacedByACorner)
{
    RectTransform& rect = RectTransform::GetOrAdd(*Node::Create("Box"));
    RectTransformExtensions::SetPivot(rect, PivotPresets::TopCenter);
    RectTransformExtensions::SetSize(rect, {120, 50});
    // With the pivot in the middle of the top edge the box reaches 60 to either side and 50 down.
    // Placed by its right bottom corner, it begins at 200 - 120 = 80.
    EXPECT_EQ(RectTransformHelper::GetWorldRect(rect), Rect(-60, -50, 120, 50));
    RectTransformExtensions::SetRightBottomPosition(rect, {200, 10});
    EXPECT_EQ(RectTransformHelper::GetWorldRect(rect), Rect(80, 10, 120, 50));
}

} // namespace
} // namespace test
