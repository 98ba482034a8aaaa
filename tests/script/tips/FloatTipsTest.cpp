/*
 * Checks when floating tips appear, how they share the screen and how their items are reused.
 * FloatMsg puts a message in a queue, and later frames move it from there to an item of the
 * UIFloatTips host, so the tests step time in small fixed frames and then look at the host's
 * lists. Ordinary tips and alerts live in separate lists. An item whose action has ended stays in
 * its list and serves a later message.
 */
#include "script/tips/FloatTips.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "script/tips/UIFloatTips.h"
#include "support/script/ScriptTest.h"

#include <gmock/gmock.h>

namespace Q7::ScriptCore {
namespace {

using testing::FloatNear;

class FloatTipsTest : public test::ScriptTest
{
protected:
    void SetUp() override { StartScript(); }

    // The small tolerance keeps rounding in the summed frame times from adding a frame: 0.1 s runs
    // two frames of 0.05 s and 0.2 s runs four.
    void RunFor(float seconds)
    {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) {
            Step(kFrame);
        }
    }

    static std::string TextOf(const Ptr<UISingleFloatTips>& item)
    {
        return item->gameObject->Find("Cont1/Animation/BG/Txt")->GetComponent<Text>()->GetText();
    }

    // The spacing between tips is checked to the frame, so changing this value shifts what the
    // tests below see.
    static constexpr float kFrame = 0.05f;
    FloatTips& Tips = FloatTips::I();
};

// The first tip comes with the first frame, the second is still absent two frames later and comes
// with the third, 0.15 s after the first. Four more frames bring the third and empty the queue.
TEST_F(FloatTipsTest, TipsGivenTogetherFollowEachOtherAndEachHurriesTheOneBeforeIt)
{
    Tips.FloatMsg("one");
    Tips.FloatMsg("two", FloatTips::TipsType::Shadow);
    Tips.FloatMsg("three", FloatTips::TipsType::Icon, 1);
    EXPECT_EQ(Tips.MsgToShowCount(), 3);
    Step(kFrame);
    const Ptr<UIFloatTips> host = Tips.UIInstance();
    ASSERT_EQ(host->Tips().size(), 1U);
    EXPECT_EQ(TextOf(host->Tips()[0]), "one");

    RunFor(0.1f);
    ASSERT_EQ(host->Tips().size(), 1U);
    Step(kFrame);
    ASSERT_EQ(host->Tips().size(), 2U);
    EXPECT_EQ(TextOf(host->Tips()[1]), "two");
    RunFor(0.2f);
    ASSERT_EQ(host->Tips().size(), 3U);
    EXPECT_EQ(TextOf(host->Tips()[2]), "three");
    EXPECT_EQ(Tips.MsgToShowCount(), 0);

    // The first left early: its hide effect is over long before the last tip has finished.
    RunFor(0.7f);
    EXPECT_TRUE(host->Tips()[0]->IsActionEnd());
    EXPECT_FALSE(host->Tips()[2]->IsActionEnd());

    // By now the three items have ended. The new message takes the first of them, so the list
    // stays at three.
    RunFor(3);
    Tips.FloatMsg("again");
    Step(kFrame);
    EXPECT_EQ(host->Tips().size(), 3U);
    EXPECT_EQ(TextOf(host->Tips()[0]), "again");
}

// The alert goes to a list of its own, so it neither hurries the tip nor takes its item.
TEST_F(FloatTipsTest, AnAlertIsRedAndLeavesTheTipAlone)
{
    Tips.FloatMsg("tip");
    Step(kFrame);
    const Ptr<UIFloatTips> host = Tips.UIInstance();
    const Ref<Node> tip = host->Tips().at(0)->gameObject;
    RunFor(0.3f);
    Tips.FloatMsg("alert", FloatTips::TipsType::Alert);
    RunFor(0.5f);

    ASSERT_EQ(host->Alerts().size(), 1U);
    const Ref<Text> alert = host->Alerts()[0]->gameObject->Find("Cont1/Animation/BG/Txt")->GetComponent<Text>();
    EXPECT_EQ(alert->GetText(), "alert");
    EXPECT_EQ(alert->GetColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(host->Tips().size(), 1U);
    // It holds where it rose to; a hidden one would be on its way up and out.
    EXPECT_THAT(tip->LocalPosition().y, FloatNear(300, 0.01f));
    Screenshot("script-float-tips");
}

// The spacing applies between waiting messages. After a second of quiet the next one needs a
// single frame, and it gets a second item because the first is still in use.
TEST_F(FloatTipsTest, AMessageAfterTheQueueHasEmptiedShowsAtOnce)
{
    Tips.FloatMsg("first");
    RunFor(1);
    Tips.FloatMsg("second");
    Step(kFrame);
    EXPECT_EQ(Tips.MsgToShowCount(), 0);
    EXPECT_EQ(Tips.UIInstance()->Tips().size(), 2U);
}

TEST_F(FloatTipsTest, AnItemWithoutItsIconAndShadowPanelsStillShowsItsTip)
{
    Tips.FloatMsg("one");
    Step(kFrame);
    const Ptr<UISingleFloatTips> item = Tips.UIInstance()->Tips().at(0);
    for (const char* panel : {"Cont2", "Cont3"}) {
        // Removed at once and not at the end of the frame, so the panels are gone before the item
        // is used again.
        DestroyImmediate(item->gameObject->Find(panel));
    }
    // The item must have ended before the next message, or the host would make a new, complete
    // one. The count of 1 below proves that the stripped item was reused.
    RunFor(3.5f);
    ASSERT_TRUE(item->IsActionEnd());

    Tips.FloatMsg("two");
    Step(kFrame);
    EXPECT_EQ(Tips.UIInstance()->Tips().size(), 1U);
    EXPECT_EQ(TextOf(item), "two");
}

} // namespace
} // namespace Q7::ScriptCore
