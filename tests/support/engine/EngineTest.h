#pragma once

#include "base/time/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/tasks/Task.h"
#include "support/base/ExpectedErrors.h"
#include "support/engine/ScopedFolders.h"

#include <gmock/gmock.h>

#include <functional>

namespace test {

/// A test that steps the frame loop by hand, on a manual clock, and shuts the engine down at its end. Its profile and
/// cache folders are its own, so that what a test stores (preferences, switches, files) is gone for the next test in
/// the process, as it would be for a new installation; the content folder stays.
class EngineTest : public testing::Test
{
private:
    ScopedFolders m_Installation{engine::Folders::ReadOnly()};
    bool m_RunEnded = false;

public:
    static constexpr float kFrame = 0.02f;

    /// One frame, not drawn.
    void Step(float seconds = kFrame);
    void StepFrames(int count);
    /// As many frames as fill `seconds`.
    void RunFor(double seconds, float frame = kFrame);

    /// Steps frames in which no time passes, so that other threads and sockets can make `condition` true.
    /// Throws if they have not after a generous while of the machine's time.
    void PumpUntil(const std::function<bool()>& condition);
    /// Steps frames until `condition` holds. Throws if it does not within `limit` seconds of the manual clock.
    void RunUntil(const std::function<bool()>& condition, double limit = 60);

    /// Pumps until the task has ended, and gives its result.
    template <class T>
    T Await(const engine::Task<T>& task)
    {
        PumpUntil([&] { return task.IsCompleted(); });
        return task.Result();
    }

    base::ManualClock TheClock;

protected:
    EngineTest();
    /// Ends the run of the engine if the tear-down did not, and fails the test then.
    ~EngineTest() override;

    /// An override must call this one last.
    void TearDown() override;
};

} // namespace test
