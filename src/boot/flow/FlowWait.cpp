/*
 * Polls a condition between frames, against a budget of frame time.
 */
#include "boot/flow/FlowWait.h"

#include "engine/loop/Time.h"
#include "engine/tasks/Wait.h"

namespace Q7::ScriptCore::BootFlow {

engine::Task<bool> WaitUntilWithin(std::function<bool()> condition, float seconds, engine::CancellationToken token)
{
    float waited = 0;
    while (!condition()) {
        // The condition is tested first, so zero seconds still gives it one test.
        if (waited >= seconds) {
            co_return false;
        }
        co_await engine::NextFrame(token);
        waited += engine::Time::DeltaTime();
    }
    co_return true;
}

} // namespace Q7::ScriptCore::BootFlow
