/*
 * Checks how InputMgr deals a touch out to its three kinds of listeners: by number of fingers, by
 * phase of a single touch, and globally by phase. The fixture registers the manager as a module
 * and lets fingers press on or beside a panel while the frames step. Listeners write their names
 * into one shared list, so the tests compare the order of the calls as well as their number.
 */
#include "ui/input/InputMgr.h"

#include "core/module/ModuleMgr.h"
#include "support/ui/WidgetTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace QEL {
namespace {

using testing::ElementsAre;

/// The input manager as a module, beside a panel in the middle of the screen that the fingers may press or miss.
class InputMgrTest : public test::WidgetTest
{
protected:
    InputMgrTest()
    {
        ModuleMgr::I().Register(InputMgr::I());
        Show("template Sample: {size: 100, QELImage: }");
    }

    /// Notes each call of a channel as "name:count".
    InputMgr::MultiTouchCallback Counting(std::string name)
    {
        // The name is captured by value because the callback outlives this call.
        return [this, name](std::span<const engine::Touch> touches) {
            Heard.push_back(name + ":" + std::to_string(touches.size()));
        };
    }
    // Notes the name alone, since the phase was already chosen at registration.
    InputMgr::TouchCallback Noting(std::string name)
    {
        return [this, name](const engine::Touch&) { Heard.push_back(name); };
    }

    InputMgr& input = InputMgr::I();
    std::vector<std::string> Heard;
    // Near a corner of the screen, so a press here misses the panel of 100 in the middle.
    const base::Vector2 sea{20, 20};
};

TEST_F(InputMgrTest, TouchesOverTheUiReachOnlyTheGlobalChannel)
{
    input.RegisterMultiPointTouch("any", Counting("any"));
    // Without a number the channel hears any count of fingers; with one it hears just that count.
    input.RegisterMultiPointTouch("one", Counting("one"), 1);
    input.RegisterSingleTouchByState("single", engine::TouchPhase::Began, Noting("single"));
    input.RegisterGlobalSingleTouchByState("global", engine::TouchPhase::Began, Noting("global"));

    Thumb.Press(test::ScreenCentreOf(Sample));
    EXPECT_EQ(input.TouchCount(), 0);
    Thumb.Release();
    EXPECT_THAT(Heard, ElementsAre("global"));

    Heard.clear();
    Thumb.Press(sea);
    EXPECT_EQ(input.TouchCount(), 1);
    Thumb.Release();
    // The counts hear the release too; the other two listen to the press alone.
    EXPECT_THAT(Heard, ElementsAre("any:1", "one:1", "single", "global", "any:1", "one:1"));
}

TEST_F(InputMgrTest, TwoFingersReachTheCountsButNotTheSingleTouches)
{
    input.RegisterMultiPointTouch("any", Counting("any"));
    input.RegisterMultiPointTouch("two", Counting("two"), 2);
    // Both fingers rest in the frame that is checked, so the phase fits and it is the second
    // finger that silences this listener.
    input.RegisterSingleTouchByState("single", engine::TouchPhase::Stationary, Noting("single"));
    test::Finger index([this] { Step(); }, 1);
    Thumb.Press(sea);
    index.Press(sea + base::Vector2(60, 0));
    // Drops what was heard while the fingers came down one after the other.
    Heard.clear();
    Step();
    EXPECT_THAT(Heard, ElementsAre("any:2", "two:2"));
    EXPECT_EQ(input.GetTouch(1).FingerId, 1);

    // With two touches the valid indices are 0 and 1; index 2 is reported and yields a touch with
    // finger id 0.
    test::ExpectError("GetTouch index(2) out of range.");
    EXPECT_EQ(input.GetTouch(2).FingerId, 0);
    index.Release();
    Thumb.Release();
}

TEST_F(InputMgrTest, GlobalChangesMadeWhileItDispatchesWaitForTheNextTouch)
{
    // Removes itself and adds another listener from inside its own call, so the set of listeners
    // changes during the dispatch.
    const auto once = [this](const engine::Touch&) {
        Heard.emplace_back("once");
        input.UnRegisterGlobalSingleTouchByState("once", engine::TouchPhase::Began);
        input.RegisterGlobalSingleTouchByState("late", engine::TouchPhase::Began, Noting("late"));
    };
    input.RegisterGlobalSingleTouchByState("once", engine::TouchPhase::Began, once);
    Thumb.Tap(sea);
    EXPECT_THAT(Heard, ElementsAre("once"));
    Thumb.Tap(sea);
    EXPECT_THAT(Heard, ElementsAre("once", "late"));

    input.RegisterSingleTouchByState("twice", engine::TouchPhase::Began, Noting("first"));
    // The same key again replaces the first callback and is logged once.
    input.RegisterSingleTouchByState("twice", engine::TouchPhase::Began, Noting("second"));
    EXPECT_EQ(Log.Count("SingleTouchCallback callback 回调 listener("), 1);
    Heard.clear();
    Thumb.Tap(sea);
    EXPECT_THAT(Heard, ElementsAre("second", "late"));
}

} // namespace
} // namespace QEL
