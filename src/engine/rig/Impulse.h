#pragma once

#include "base/math/Curve.h"
#include "base/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

enum class ImpulseShape
{
    Custom = 0,
    Recoil = 1,
    Bump = 2,
    Explosion = 3,
    Rumble = 4,
};

/// The strength of a built-in shape over its time, from 0 to 1. Empty for Custom.
Curve ImpulseCurve(ImpulseShape shape);

/// Sends shakes, which every listener on its channel feels alike. Main thread only.
class ImpulseSource : public Component
{
public:
    int Channel = 1;
    ImpulseShape Shape = ImpulseShape::Bump;
    Curve CustomCurve;
    /// In scaled seconds.
    float Duration = 0.2f;
    Vector3 DefaultVelocity = Vector3::Down;

    /// The offset is the world-space velocity times the curve. Later changes of the fields leave this shake as it is.
    void GenerateImpulse(Vector3 velocity) const;
    void GenerateImpulse() const { GenerateImpulse(DefaultVelocity); }
};

/// Lets the output camera shake while the virtual camera on this node is active. The node itself stays where it is.
class ImpulseListener : public Component
{
public:
    int ChannelMask = 1;
    float Gain = 1;

    /// The sum of the running shakes.
    Vector3 Offset() const;
};

} // namespace engine
