#include "engine/host/HostLoop.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Lifecycle.h"
#include "support/engine/EngineTest.h"

#include <chrono>
#include <vector>

namespace engine {
namespace {

using HostLoopTest = test::EngineTest;
using SteadyClock = std::chrono::steady_clock;

// Before a host can draw, the game's first frames run without drawing, one for each wait that found the host not ready,
// and each wait reaches to the end of its frame: a frame later than the last.
TEST_F(HostLoopTest, FramesRunUndrawnUntilTheHostCanDrawOrTheGameQuits)
{
    struct Case
    {
        const char* Name;
        int ReadyAtWait; // the wait that finds the host ready, counted from 1; 0 for never
        int QuitInFrame; // the frame that asks to quit, counted from 1; 0 for none
        int Frames;      // updated
        int Waits;
    };
    for (const Case c : {Case{"a host ready at once", 1, 0, 0, 1}, Case{"a host ready at the fourth wait", 4, 0, 3, 4},
                         Case{"a game that quits in its second frame", 0, 2, 2, 3}}) {
        SCOPED_TRACE(c.Name);
        int updated = 0;
        int drawn = 0;
        const CallbackId update = FrameLoop::On(FramePhase::BeforeUpdate).Add([&] {
            if (++updated == c.QuitInFrame) {
                Lifecycle::RequestQuit();
            }
        });
        const CallbackId draw = FrameLoop::On(FramePhase::Draw).Add([&] { ++drawn; });
        std::vector<SteadyClock::time_point> waits;
        HostLoop::RunUndrawnUntil([&](SteadyClock::time_point until) {
            waits.push_back(until);
            return static_cast<int>(waits.size()) == c.ReadyAtWait;
        });
        FrameLoop::On(FramePhase::BeforeUpdate).Remove(update);
        FrameLoop::On(FramePhase::Draw).Remove(draw);
        EXPECT_EQ(updated, c.Frames);
        EXPECT_EQ(drawn, 0);
        ASSERT_EQ(static_cast<int>(waits.size()), c.Waits);
        for (size_t i = 1; i < waits.size(); ++i) {
            EXPECT_GT(waits[i], waits[i - 1]) << "wait " << i;
        }
        FrameLoop::Shutdown();
    }
}

} // namespace
} // namespace engine
