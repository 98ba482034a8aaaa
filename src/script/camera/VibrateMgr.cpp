/*
 * Builds a new action at each call and hands it to VibrationManager, one shaped by a curve and one
 * without.
 */
#include "script/camera/VibrateMgr.h"

#include "core/vibration/VibrationManager.h"
#include "script/camera/ShakeScheme.h"

namespace Q7::ScriptCore::VibrateMgr {

void Test0()
{
    const Ptr<WaveVibrateAction> wave = New<WaveVibrateAction>();
    wave->Duration = 3;
    wave->Amplitude = 1;
    // The action gets its own copy, not the shared cached curve, and an empty curve if the shape
    // has none.
    wave->Curve = ShakeScheme::AllocBuildinCurve(CurveShape::Explosion).value_or(Curve{});
    VibrationManager::PlayAction(wave);
}

void Test1()
{
    const Ptr<OneShotVibrateAction> once = New<OneShotVibrateAction>();
    once->Duration = 2;
    once->Amplitude = 1;
    VibrationManager::PlayAction(once);
}

} // namespace Q7::ScriptCore::VibrateMgr
