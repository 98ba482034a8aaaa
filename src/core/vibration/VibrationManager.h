#pragma once

#include "base/object/CallbackList.h"
#include "core/vibration/VibrationScheme.h"

#include <vector>

namespace QEL {

/// Turns vibrate actions into waveforms for the device's motor. Main thread only.
class VibrationManager
{
public:
    /// Equal steps, each with a strength from 0 to 1.
    struct Waveform
    {
        float StepSeconds = 0;
        std::vector<float> Strengths;
    };

    /// Where a host that has a motor listens. A desktop has none.
    static CallbackList<const Waveform&>& Motor();

    // Both do nothing when there is no action.
    static void PlayAction(const Ptr<VibrateAction>& action);
    static void PlayScheme(const Ptr<VibrationScheme>& scheme);
};

} // namespace QEL
