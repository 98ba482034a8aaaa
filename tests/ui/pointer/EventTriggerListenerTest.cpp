/*
 * Puts a panel with an EventTriggerListener on the screen, plays a finger on it for measured
 * times, and checks which events come out and in what order. A test shows a sample, subscribes to
 * the events it cares about, then presses, waits and releases; the handlers append to shared lists
 * that the assertions read. The waits carry the meaning: 0.2 s is a short press, 0.5 s a long
 * press cut off on the way, 1.2 s one that runs to its end. The last test does the same for
 * DoubleClickEventTrigger.
 */
#include "ui/pointer/EventTriggerListener.h"
#include "core/events/EventMgr.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "support/ui/WidgetTest.h"
#include "ui/pointer/DoubleClickEventTrigger.h"
#include "ui/pointer/PointerEvents.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace QEL {
namespace {

using testing::ElementsAre;

/// A listener on a plain panel that writes down every event it raises, with the long press's progress.
class EventTriggerListenerTest : public test::WidgetTest
{
protected:
    /// Each sample takes the place of the one before, on a canvas of its own.
    void ShowListener(std::string_view settings)
    {
        if (Sample) {
            engine::DestroyImmediate(Sample->Parent());
        }
        Heard.clear();
        Show("template Sample: {size: 100, QELImage: , EventTriggerListener: " + std::string(settings) + "}");
        Listener = At<EventTriggerListener>("");
    }

    void Hear(EventTriggerType type, std::string name)
    {
        Listener->AddListener(type, [this, name](const Ref<engine::Node>&, engine::PointerData&) {
            Heard.push_back(name);
            Progress.push_back(Listener->LongPressProgress());
        });
    }

    // Kept apart from HearPresses, so that a test can press with and without anyone listening for
    // the long press.
    void HearLongPress()
    {
        Hear(EventTriggerType::LongPressBegin, "begin");
        Hear(EventTriggerType::LongPressInProgress, "progress");
        Hear(EventTriggerType::LongPressInterrupt, "interrupt");
        Hear(EventTriggerType::LongPressEnd, "end");
    }

    void HearPresses()
    {
        Hear(EventTriggerType::Down, "down");
        Hear(EventTriggerType::Up, "up");
        Hear(EventTriggerType::Click, "click");
    }

    /// The events heard, with each run of progress reports folded into one.
    std::vector<std::string> Folded() const
    {
        std::vector<std::string> folded;
        for (const std::string& name : Heard) {
            // A name is dropped when it and the last one kept are both progress: begin, progress,
            // progress, end becomes begin, progress, end.
            if (folded.empty() || name != "progress" || folded.back() != "progress") {
                folded.push_back(name);
            }
        }
        return folded;
    }

    Ref<EventTriggerListener> Listener;
    std::vector<std::string> Heard;
    // Grows together with Heard in Hear, so an index into one fits the other as long as neither
    // was cleared alone after an event.
    std::vector<float> Progress;
};

TEST_F(EventTriggerListenerTest, AShortPressClicksAndArmsNoLongPress)
{
    ShowListener("{}");
    HearPresses();
    Thumb.Press(test::ScreenCentreOf(Sample));
    RunFor(0.2);
    Thumb.Release();
    RunFor(0.2);
    EXPECT_THAT(Heard, ElementsAre("down", "up", "click"));

    // Once a long press is heard, the same short press still clicks and raises nothing of it.
    Heard.clear();
    HearLongPress();
    Thumb.Press(test::ScreenCentreOf(Sample));
    RunFor(0.2);
    Thumb.Release();
    RunFor(0.2);
    EXPECT_THAT(Heard, ElementsAre("down", "up", "click"));
}

TEST_F(EventTriggerListenerTest, AHoldReleasedBeforeItsEndIsInterruptedAndDoesNotClick)
{
    ShowListener("{}");
    HearPresses();
    HearLongPress();
    Thumb.Press(test::ScreenCentreOf(Sample));
    RunFor(0.5);
    Thumb.Release();
    RunFor(0.2);

    EXPECT_THAT(Folded(), ElementsAre("down", "begin", "progress", "up", "interrupt"));
    const auto firstProgress = std::ranges::find(Heard, "progress") - Heard.begin();
    EXPECT_LT(Progress[firstProgress], 0.1f);
    // The entry just before up is the last progress report. It must lie above 0.2 while the first
    // lies below 0.1, which shows the value climbing during the hold.
    EXPECT_GT(Progress[std::ranges::find(Heard, "up") - Heard.begin() - 1], 0.2f);
    EXPECT_TRUE(Listener->IsLongPressTriggered());
}

TEST_F(EventTriggerListenerTest, AHoldEndsByItselfAndItsReleaseOnlyLiftsTheFinger)
{
    ShowListener("{}");
    HearPresses();
    HearLongPress();
    Thumb.Press(test::ScreenCentreOf(Sample));
    RunFor(1.2);
    EXPECT_THAT(Folded(), ElementsAre("down", "begin", "progress", "end"));
    // The end comes while the finger is still down, so the last progress entry belongs to it and
    // is a full 1.
    EXPECT_FLOAT_EQ(Progress.back(), 1);

    Thumb.Release();
    RunFor(0.2);
    EXPECT_THAT(Folded(), ElementsAre("down", "begin", "progress", "end", "up"));
    EXPECT_FALSE(Listener->LongPressStateValid());
}

// Both passes hear one interrupt, and what differs is its time: with MultiTouch it has come before
// a finger lifts, without it the count is still 0 then and the interrupt comes with the releases.
TEST_F(EventTriggerListenerTest, ASecondFingerInterruptsOnlyAListenerThatAsksForIt)
{
    for (const bool asks : {false, true}) {
        SCOPED_TRACE(asks);
        ShowListener(asks ? "{LongPressInterruptExFlag: MultiTouch}" : "{}");
        HearLongPress();
        test::Finger index([this] { Step(); }, 1);
        Thumb.Press(test::ScreenCentreOf(Sample));
        RunFor(0.4);
        index.Press(test::ScreenCentreOf(Sample) + base::Vector2(300, 300));
        RunFor(0.1);
        EXPECT_EQ(std::ranges::count(Heard, "interrupt"), asks ? 1 : 0);
        index.Release();
        Thumb.Release();
        RunFor(0.1);

        EXPECT_EQ(Folded(), (std::vector<std::string>{"begin", "progress", "interrupt"}));
        EXPECT_EQ(Log.Count("longPress interrupted. listener:Sample msg:[MultiTouch]"), asks ? 1 : 0);
    }
}

TEST_F(EventTriggerListenerTest, PredictionAndCoolDownHoldClicksBack)
{
    // Clicks are those the listener raises itself, Announced those sent through EventMgr. A failed
    // prediction that blocks stops both, and one that does not block lets both through.
    struct Case
    {
        TriggerPredictionResult Prediction;
        bool Blocks;
        int Clicks;
        int Announced;
    };
    for (const Case& c :
         {Case{TriggerPredictionResult::Failed, true, 0, 0}, Case{TriggerPredictionResult::Failed, false, 1, 1},
          Case{TriggerPredictionResult::Success, true, 1, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.Prediction) * 10 + c.Blocks);
        ShowListener("{}");
        Hear(EventTriggerType::Click, "click");
        Listener->SetTriggerPrediction(EventTriggerType::Click, [&](bool) { return c.Prediction; }, c.Blocks);
        int announced = 0;
        const Ref<engine::Node> node = Sample;
        base::Ptr<base::Object> owner = base::New<base::Object>();
        EventMgr::I().RegisterEvent<TEventOnUIClick>(
            owner, [&](const TEventOnUIClick& click) { announced += click.Go == node ? 1 : 0; });
        Tap("");
        EXPECT_EQ(std::ranges::count(Heard, "click"), c.Clicks);
        EXPECT_EQ(announced, c.Announced);
    }

    ShowListener("{ClickTriggerCD: 0.5}");
    Hear(EventTriggerType::Click, "click");
    RunFor(1);
    // The taps come at about 0, 0.26 and 0.52 s. The second falls inside the 0.5 s after the first
    // and is dropped. The third goes through because the time counts from the last click let
    // through, not from the dropped one.
    for (int tap = 0; tap < 3; ++tap, RunFor(0.26)) {
        Tap("");
    }
    EXPECT_EQ(std::ranges::count(Heard, "click"), 2);
    EXPECT_EQ(Log.Count("Sample OnPointerClick canceled by ClickTriggerCD"), 1);
}

TEST_F(EventTriggerListenerTest, TwoQuickClicksMakeADoubleClickAndOneAloneClicksOnceTheFingerIsUp)
{
    Show("template Sample: {size: 100, QELImage: , DoubleClickEventTrigger: }");
    const Ref<UI::DoubleClickEventTrigger> trigger = At<UI::DoubleClickEventTrigger>("");
    trigger->onDoubleClick.Add([this] { Heard.emplace_back("double"); });
    trigger->onClick.Add([this] { Heard.emplace_back("single"); });
    Tap("");
    RunFor(0.06);
    Tap("");
    RunFor(0.5);
    EXPECT_THAT(Heard, ElementsAre("double"));

    Heard.clear();
    Tap("");
    RunFor(0.1);
    EXPECT_TRUE(Heard.empty());
    // The second press lands 0.1 s after the first tap and stays down for 0.4 s. That is longer
    // than the 0.2 s wait for a single click, which is held back while the finger is down.
    Thumb.Press(test::ScreenCentreOf(Sample) + base::Vector2(0, 30));
    RunFor(0.4);
    EXPECT_TRUE(Heard.empty());
    // The release clicks again, too late for a double click: the two make one click, 0.2 s after the last.
    Thumb.Release();
    RunFor(0.1);
    EXPECT_TRUE(Heard.empty());
    RunFor(0.2);
    EXPECT_THAT(Heard, ElementsAre("single"));
}

} // namespace
} // namespace QEL
