/*
 * Registers the vibration scheme and the actions it can hold. Duration and Amplitude are
 * registered once, on VibrateAction, which both concrete actions name as their base.
 */
#include "core/vibration/VibrationScheme.h"

#include "engine/reflect/Reflect.h"

namespace QEL {

void VibrationScheme::RegisterType()
{
    Reflect<VibrateAction>("VibrateAction")
        .Field("Duration", &VibrateAction::Duration)
        .Field("Amplitude", &VibrateAction::Amplitude);
    Reflect<OneShotVibrateAction, VibrateAction>("OneShotVibrateAction");
    Reflect<WaveVibrateAction, VibrateAction>("WaveVibrateAction").Field("Curve", &WaveVibrateAction::Curve);
    // The field is typed by the abstract action, so either concrete one fits.
    Reflect<VibrationScheme, Asset>("VibrationScheme").Field("DefaultAction", &VibrationScheme::DefaultAction);
}

} // namespace QEL
