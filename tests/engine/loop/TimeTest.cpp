#include "engine/loop/Time.h"
#include "base/time/Clock.h"
#include "engine/loop/FrameLoop.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Each run of the engine starts its real time at 0, whatever the run before did with the clock: counted from the first
// run's start, a run after one whose manual clock ran ahead of the machine's would read a real time that far below 0,
// and whatever waited for some seconds of it would wait that much longer.
TEST(Time, EveryRunStartsItsRealTimeAtItsFirstReading)
{
    struct Case
    {
        const char* Name;
        double AheadBefore; // how far the run before moved its manual clock beyond the machine's
        bool ReadBefore;    // whether the run before read the real time at all
    };
    for (const Case c :
         {Case{"a run that stayed with the machine", 0, true}, Case{"a run that ran a minute ahead", 60, true},
          Case{"a run that ran a day ahead", 86400, true}, Case{"a run that never read it", 86400, false}}) {
        SCOPED_TRACE(c.Name);
        {
            base::ManualClock before;
            FrameLoop::Step(0);
            if (c.ReadBefore) {
                Time::RealTime();
            }
            before.AdvanceSeconds(c.AheadBefore);
            EXPECT_DOUBLE_EQ(Time::RealTime(), c.ReadBefore ? c.AheadBefore : 0);
            FrameLoop::Shutdown();
        }
        base::ManualClock clock;
        clock.AdvanceSeconds(5);
        EXPECT_DOUBLE_EQ(Time::RealTime(), 0);
        clock.AdvanceSeconds(1.5);
        EXPECT_DOUBLE_EQ(Time::RealTime(), 1.5);
        FrameLoop::Shutdown();
    }
}

} // namespace
} // namespace engine
