#pragma once

#include "engine/Fwd.h"

namespace engine {

/// The clocks of the frame loop, in seconds. Scaled and unscaled time stand still within a frame. Main thread.
class Time
{
public:
    static constexpr float kFixedDeltaTime = 0.02f;

    /// The length of this frame, multiplied by the time scale.
    static float DeltaTime();
    static float UnscaledDeltaTime();

    /// The sum of all delta times.
    static double ScaledTime();
    static double UnscaledTime();
    /// The steady clock since this run's start-up, which is its first reading. It runs on within a frame and while the
    /// game is paused, and starts again at 0 in the next run. Any thread.
    static double RealTime();

    /// 0 before the first frame.
    static int FrameCount();

    static float TimeScale();
    /// Holds from the next frame on.
    static void SetTimeScale(float scale);

private:
    friend class FrameLoop;

    static void BeginFrame(float unscaledDeltaTime);
    /// Back to the clocks before the first frame and the first reading of the real time, at the end of a run.
    static void Reset();
};

} // namespace engine
