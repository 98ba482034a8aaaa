/*
 * Turns a play time that counts on through laps into a place in the clip, and finds the events
 * between two play times. Both measure a lap by Length, which reads only the last event and so
 * relies on the order that FindFault checks. A player passes the times before and after a step to
 * EventsBetween, then calls Raise on each result.
 */
#include "engine/animation/AnimationClip.h"

#include "base/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {
namespace {

/// Bounds the work for a clip that is far shorter than a frame.
constexpr std::int64_t kMostLapsPerStep = 1000;

// The start counts and the end does not, in either direction, so steps that join up pass an event
// once. From 1 to 2 includes 1 but not 2; from 2 to 1 includes 2 but not 1. Equal times pass
// nothing.
bool IsPassed(double time, double from, double to)
{
    return from < to ? from <= time && time < to : to < time && time <= from;
}

} // namespace

void ClipEvent::Raise(Node& node) const
{
    for (const Ref<Component>& component : node.GetComponents<Component>()) {
        // A method called earlier in the loop may have destroyed this component.
        if (component) {
            Guarded([&] { TypeRegistry::Call(*component, Method, Argument); });
        }
    }
}

float AnimationClip::Length() const
{
    float length = std::max(MinLength, Events.empty() ? 0.0f : Events.back().Time);
    for (const KeyedCurve& curve : Curves) {
        length = std::max(length, curve.EndTime());
    }
    return length;
}

std::string AnimationClip::FindFault() const
{
    if (std::ranges::any_of(Events, [](const ClipEvent& event) { return event.Method.empty() || event.Time < 0; })) {
        return "an event needs a Method, and a Time from 0 up";
    }
    return std::ranges::is_sorted(Events, {}, &ClipEvent::Time) ? "" : "events must be in order of time";
}

float AnimationClip::LocalTime(double playTime, WrapMode wrap) const
{
    const float length = Length();
    if (!Repeats(wrap) || length <= 0) {
        return Clamp(static_cast<float>(playTime), 0.0f, length);
    }
    // Two lengths are a full cycle of PingPong. Taking the remainder in double keeps long play
    // times exact before narrowing to float. With length 2 and play time 6.5 it is 2.5, which Loop
    // maps to 0.5 and PingPong to 1.5.
    const auto time = static_cast<float>(std::fmod(playTime, 2.0 * length));
    return wrap == WrapMode::Loop ? Repeat(time, length) : PingPong(time, length);
}

std::vector<const ClipEvent*> AnimationClip::EventsBetween(double from, double to, WrapMode wrap) const
{
    if (Events.empty()) {
        return {};
    }
    const double length = Length();
    std::int64_t firstLap = 0;
    std::int64_t lastLap = 0;
    if (Repeats(wrap) && length > 0) {
        // An event at the very end of one lap falls on the first instant of the next.
        const double earliest = std::min(from, to);
        // With length 2 and an earliest time of 4, this gives lap 1, whose event at 2 falls on 4.
        // Time 0 has no lap before it.
        firstLap = earliest == 0 ? 0 : ToInt(std::ceil(earliest / length) - 1);
        lastLap = std::min<std::int64_t>(FloorToInt(std::max(from, to) / length), firstLap + kMostLapsPerStep);
    }

    std::vector<std::pair<double, const ClipEvent*>> passed;
    for (std::int64_t lap = firstLap; lap <= lastLap; ++lap) {
        const bool mirrored = wrap == WrapMode::PingPong && lap % 2 != 0;
        for (const ClipEvent& event : Events) {
            // At a turn, two neighbouring laps place the same event on the same instant, so the
            // mirrored lap leaves it out. With length 2, an event at 2 would fall on 2 in lap 0
            // and again in lap 1.
            const bool atTurn = mirrored && (event.Time <= 0 || event.Time >= length);
            const double time = static_cast<double>(lap) * length + (mirrored ? length - event.Time : event.Time);
            if (!atTurn && IsPassed(time, from, to)) {
                passed.emplace_back(std::abs(time - from), &event);
            }
        }
    }
    // Sorting by distance from the start gives the order of play, which is reversed when playing
    // backwards.
    std::ranges::stable_sort(passed, {}, [](const auto& entry) { return entry.first; });
    std::vector<const ClipEvent*> events;
    for (const auto& [distance, event] : passed) {
        events.push_back(event);
    }
    return events;
}

} // namespace engine
