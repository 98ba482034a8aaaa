/*
 * Keeps one list of running shakes for the whole program, with sources adding to it and listeners
 * reading from it. Each entry carries its own copy of curve, velocity and duration, and its age
 * follows scaled time, so a shake stands still while that time does. Ended shakes are dropped
 * whenever the list is fetched.
 */
#include "engine/rig/Impulse.h"

#include "base/object/Immortal.h"
#include "engine/loop/Time.h"

#include <array>

namespace engine {
namespace {

struct Impulse
{
    int Channel = 0;
    Curve Strength;
    Vector3 Velocity;
    double StartTime = 0;
    float Duration = 0;

    double Age() const { return Time::ScaledTime() - StartTime; }
};

std::vector<Impulse>& RunningImpulses()
{
    auto& impulses = Immortal<std::vector<Impulse>>();
    // Offset relies on this: a shake of zero Duration is erased here at age 0, before anything
    // divides by its Duration.
    std::erase_if(impulses, [](const Impulse& impulse) { return impulse.Age() >= impulse.Duration; });
    return impulses;
}

/// From keys of time, value and slope.
Curve Through(std::initializer_list<std::array<float, 3>> keys)
{
    Curve curve;
    for (const auto& [time, value, slope] : keys) {
        curve.AddKey({time, value, slope, slope});
    }
    return curve;
}

} // namespace

Curve ImpulseCurve(ImpulseShape shape)
{
    switch (shape) {
    case ImpulseShape::Recoil:
        return Through({{0, 1, -3.2f}, {1, 0, 0}});
    case ImpulseShape::Bump:
        return Through({{0, 0, -4.9f}, {0.2f, 0, 8.25f}, {1, 0, -0.25f}});
    case ImpulseShape::Explosion:
        return Through({{0, -1.4f, -7.9f},
                        {0.27f, 0.78f, 23.4f},
                        {0.54f, -0.12f, 22.6f},
                        {0.75f, 0.042f, 9.23f},
                        {0.9f, -0.02f, 5.8f},
                        {0.95f, -0.006f, -3},
                        {1, 0, 0}});
    case ImpulseShape::Rumble:
        // Keys without a third number get slope 0, so the curve is level at every peak and trough.
        return Through({{0, 0},
                        {0.1f, 0.25f},
                        {0.2f, 0},
                        {0.3f, 0.75f},
                        {0.4f, 0},
                        {0.5f, 1},
                        {0.6f, 0},
                        {0.7f, 0.75f},
                        {0.8f, 0},
                        {0.9f, 0.25f},
                        {1, 0}});
    default:
        return {};
    }
}

void ImpulseSource::GenerateImpulse(Vector3 velocity) const
{
    Curve strength = Shape == ImpulseShape::Custom ? CustomCurve : ImpulseCurve(Shape);
    RunningImpulses().push_back({Channel, std::move(strength), velocity, Time::ScaledTime(), Duration});
}

Vector3 ImpulseListener::Offset() const
{
    Vector3 offset;
    for (const Impulse& impulse : RunningImpulses()) {
        // Channels are bits: channel 2 passes a mask of 3, while channel 4 does not.
        if (Enabled() && (impulse.Channel & ChannelMask) != 0) {
            // The curve runs over the fraction of life passed: at age 0.05 of a 0.2 second shake
            // it is read at 0.25.
            offset +=
                impulse.Velocity * impulse.Strength.Evaluate(static_cast<float>(impulse.Age() / impulse.Duration));
        }
    }
    return offset * Gain;
}

} // namespace engine
