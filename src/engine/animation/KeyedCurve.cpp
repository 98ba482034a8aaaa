/*
 * Works out a property's value at a given time from keys sorted by time. Sample finds the keys on
 * either side of the time and eases between them. It relies on what FindFault checks: at least one
 * key, usable key sizes and rising order.
 */
#include "engine/animation/KeyedCurve.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {
namespace {

using Key = std::vector<float>;

float TimeOf(const Key& key)
{
    return key.at(0);
}

Vector4 ValueOf(const Key& key)
{
    // Channels without a number of their own keep the first one: {0, 5} gives (5, 5, 5, 5), and
    // {0, 1, 2, 3} gives (1, 2, 3, 1).
    Vector4 value = Vector4::One * key.at(1);
    for (int channel = 1; channel < 4 && channel + 1 < std::ssize(key); ++channel) {
        value[channel] = key[channel + 1];
    }
    return value;
}

} // namespace

Vector4 KeyedCurve::Sample(float time) const
{
    // This is the first key later than the time, so where two keys share a time the second one
    // counts, and the span between previous and next is never 0.
    const auto next = std::ranges::upper_bound(Keys, time, {}, TimeOf);
    if (next == Keys.begin()) {
        return ValueOf(Keys.at(0));
    }
    const Key& previous = *(next - 1);
    if (next == Keys.end() || Property == NodeProperty::Active) {
        return ValueOf(previous);
    }
    const float share = ApplyEase(Easing, InverseLerp(TimeOf(previous), TimeOf(*next), time));
    return Vector4::LerpUnclamped(ValueOf(previous), ValueOf(*next), share);
}

float KeyedCurve::EndTime() const
{
    return Keys.empty() ? 0.0f : TimeOf(Keys.back());
}

Node* KeyedCurve::FindTarget(Node& root) const
{
    return root.Find(Path).Get();
}

std::string KeyedCurve::FindFault() const
{
    if (Keys.empty()) {
        return "a curve needs Keys";
    }
    const int channels = ChannelCount(Property);
    // Sizes are checked before the order, since TimeOf throws on an empty key.
    if (!std::ranges::all_of(Keys,
                             [&](const Key& key) { return key.size() == 2 || std::ssize(key) == channels + 1; })) {
        return "a key of this property is a time and " + std::to_string(channels) + " value(s), or one for all";
    }
    return std::ranges::is_sorted(Keys, {}, TimeOf) ? "" : "keys must be in order of time";
}

} // namespace engine
