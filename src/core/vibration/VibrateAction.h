#pragma once

#include "base/math/Curve.h"
#include "core/Fwd.h"

namespace QEL {

/// A pattern of vibration.
class VibrateAction : public Object
{
public:
    float Duration = 0;  ///< In seconds.
    float Amplitude = 1; ///< From 0 to 1.

    /// The share of the amplitude at a share of the duration.
    virtual float StrengthAt(float progress) const = 0;
};

class OneShotVibrateAction final : public VibrateAction
{
public:
    float StrengthAt(float) const override { return 1; }
};

class WaveVibrateAction final : public VibrateAction
{
public:
    base::Curve Curve;

    float StrengthAt(float progress) const override { return Curve.Evaluate(progress); }
};

} // namespace QEL
