#pragma once

#include "base/math/Curve.h"
#include "engine/animation/KeyedCurve.h"
#include "engine/assets/Asset.h"
#include "engine/reflect/Data.h"

#include <string>
#include <vector>

namespace engine {

/// Calls a method by name on each component of the animated node that has registered one.
struct ClipEvent
{
    float Time = 0;
    std::string Method;
    Data Argument;

    void Raise(Node& node) const;
};

/// Curves and events along one stretch of time.
class AnimationClip : public Asset
{
public:
    std::vector<KeyedCurve> Curves;
    /// In order of time.
    std::vector<ClipEvent> Events;
    WrapMode Wrap = WrapMode::Once;
    /// Makes the clip outlast its last key and event.
    float MinLength = 0;

    float Length() const;
    std::string FindFault() const;

    // Play time counts on through the laps of a repeating clip.

    /// The place in the clip at a play time.
    float LocalTime(double playTime, WrapMode wrap) const;
    /// The events that play passes on its way, in either direction: those at `from`, but not yet those at `to`.
    std::vector<const ClipEvent*> EventsBetween(double from, double to, WrapMode wrap) const;
};

constexpr bool Repeats(WrapMode wrap)
{
    return wrap == WrapMode::Loop || wrap == WrapMode::PingPong;
}

} // namespace engine
