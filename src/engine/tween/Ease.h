#pragma once

namespace engine {

/// How a motion is paced. In starts slowly, Out ends slowly; Back and Elastic overshoot.
enum class Ease
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    /// Holds the start value, and jumps at the very end.
    Step,
};

/// The share of the way that is covered at a share of the time: exactly 0 up to 0, and exactly 1 from 1.
float ApplyEase(Ease ease, float time);

/// Lets content name the eases.
void RegisterEase();

} // namespace engine
