/*
 * Samples a vibrate action into equal steps and hands the finished waveform to the listeners of
 * Motor. A scheme takes the same path through its default action.
 */
#include "core/vibration/VibrationManager.h"

#include "base/math/Scalar.h"
#include "base/object/Immortal.h"

namespace QEL {
namespace {

constexpr float kStepSeconds = 0.05f;
constexpr int kMostSteps = 200;

} // namespace

CallbackList<const VibrationManager::Waveform&>& VibrationManager::Motor()
{
    return Immortal<CallbackList<const Waveform&>>();
}

void VibrationManager::PlayAction(const Ptr<VibrateAction>& action)
{
    if (!action || action->Duration <= 0) {
        return;
    }
    // The step is then stretched to fill the duration: 0.12 s gives 2 steps of 0.06 s, and 60 s is
    // held to 200 steps of 0.3 s.
    const int steps = Clamp(RoundToInt(action->Duration / kStepSeconds), 1, kMostSteps);
    Waveform waveform{action->Duration / static_cast<float>(steps)};
    for (int step = 0; step < steps; ++step) {
        // Each step is sampled at its middle: two steps read the strength at 0.25 and 0.75.
        const float middle = (static_cast<float>(step) + 0.5f) / static_cast<float>(steps);
        waveform.Strengths.push_back(Clamp01(action->Amplitude * action->StrengthAt(middle)));
    }
    Motor()(waveform);
}

void VibrationManager::PlayScheme(const Ptr<VibrationScheme>& scheme)
{
    if (scheme) {
        PlayAction(scheme->DefaultAction);
    }
}

} // namespace QEL
