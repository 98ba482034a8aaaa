/*
 * Turns the short written forms of numbers, vectors, colours, curves, gradients and edges into
 * maths values. The vector readers share one template that lays the written numbers over a
 * fallback, and rotations, edges, keyframes and colours made of numbers are built on it. Curves
 * and gradients gather their keys first and then check that the times are in order. A value of the
 * wrong form is reported through its own `Fail`.
 */
#include "baker/convert/MathValues.h"

#include "base/text/Parse.h"

#include <algorithm>
#include <array>

namespace baker {

namespace {

// `axes` comes in as the fallback and goes out as the result. One number fills every axis, null
// changes nothing, and a list replaces only its leading axes: [5] over (1, 1, 1) gives (5, 1, 1).
// A null item keeps the fallback of its axis.
template <std::size_t Count>
std::array<float, Count> ReadAxes(const Source& value, std::array<float, Count> axes)
{
    if (value.IsScalar()) {
        axes.fill(value.Float());
    } else if (!value.IsNull()) {
        if (value.Items().size() > Count) {
            value.Fail("expected at most " + std::to_string(Count) + " numbers");
        }
        for (std::size_t i = 0; i < value.Items().size(); ++i) {
            axes[i] = ReadFloat(value.Items()[i], axes[i]);
        }
    }
    return axes;
}

bool IsNumber(const Source& value)
{
    return value.IsScalar() && TryParse<double>(value.Text()).has_value();
}

float Slope(const Keyframe& from, const Keyframe& to)
{
    // Two keys may share a time, as the check of their order lets equal times pass; the slope is
    // then 0 instead of a division by zero.
    return to.time > from.time ? (to.value - from.value) / (to.time - from.time) : 0.0f;
}

Keyframe ReadKeyframe(const Source& value)
{
    if (!value.IsList() || value.Items().size() < 2) {
        value.Fail("expected a key: [time, value] or [time, value, in, out]");
    }
    const auto [time, height, in, out, inWeight, outWeight] =
        ReadAxes<6>(value, {0, 0, 0, 0, Keyframe::kDefaultWeight, Keyframe::kDefaultWeight});
    // A third number without a fourth serves as both tangents, so [0, 1, 2] has slope 2 on either
    // side. With two numbers both are 0 here, and `ReadKeyframes` replaces them.
    return {time, height, in, value.Items().size() == 3 ? in : out, inWeight, outWeight};
}

template <class Key>
void RequireOrderOfTime(const std::vector<Key>& keys, const Source& value)
{
    if (!std::ranges::is_sorted(keys, {}, &Key::time)) {
        value.Fail("the keys must be in order of time");
    }
}

} // namespace

float ReadFloat(const Source& value, float fallback)
{
    return value.IsNull() ? fallback : value.Float();
}

Vector2 ReadVector2(const Source& value, Vector2 fallback)
{
    const auto [x, y] = ReadAxes<2>(value, {fallback.x, fallback.y});
    return {x, y};
}

Vector3 ReadVector3(const Source& value, Vector3 fallback)
{
    const auto [x, y, z] = ReadAxes<3>(value, {fallback.x, fallback.y, fallback.z});
    return {x, y, z};
}

Vector4 ReadVector4(const Source& value, Vector4 fallback)
{
    const auto [x, y, z, w] = ReadAxes<4>(value, {fallback.x, fallback.y, fallback.z, fallback.w});
    return {x, y, z, w};
}

Quaternion ReadRotation(const Source& value, Vector3 axis)
{
    if (value.IsNull()) {
        return {};
    }
    return Quaternion::Euler(value.IsScalar() ? axis * value.Float() : ReadVector3(value));
}

Color ReadColor(const Source& value, Color fallback)
{
    if (value.IsNull()) {
        return fallback;
    }
    if (value.IsScalar()) {
        if (const auto color = value.Is("none") ? Color::Clear : Color::FromHtml(value.Text())) {
            return *color;
        }
        value.Fail("'" + value.Text() + "' is not a colour");
    }
    // Two items are a colour in any written form and its alpha, as in [red, 0.5]; three or four
    // are channels, with alpha 1 if left out.
    if (value.Items().size() == 2) {
        return ReadColor(value.Items()[0]).WithAlpha(value.Items()[1].Float());
    }
    return Color(ReadVector4(value, {0, 0, 0, 1}));
}

bool IsOneColor(const Source& value)
{
    // A number at the end marks one colour, as in [1, 0, 0] or [red, 0.5], while [red, blue] is a
    // list of two.
    return !value.IsList() || (!value.Items().empty() && IsNumber(value.Items().back()));
}

std::vector<Keyframe> ReadKeyframes(const Source& value)
{
    if (value.IsScalar()) {
        return Curve::Constant(0, 1, value.Float()).keys;
    }
    std::vector<Keyframe> keys;
    std::ranges::transform(value.Items(), std::back_inserter(keys), ReadKeyframe);
    RequireOrderOfTime(keys, value);
    // Keys without tangents are joined by straight lines, which needs the order checked above. In
    // [0, 0], [1, 2], [3, 2] the middle key gets 2 in and 0 out; the outer sides of the first and
    // last key stay flat.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (value.Items()[i].Items().size() == 2) {
            keys[i].inTangent = i > 0 ? Slope(keys[i - 1], keys[i]) : 0.0f;
            keys[i].outTangent = i + 1 < keys.size() ? Slope(keys[i], keys[i + 1]) : 0.0f;
        }
    }
    return keys;
}

std::vector<GradientKey> ReadGradientKeys(const Source& value)
{
    if (IsOneColor(value)) {
        return {{0, ReadColor(value)}};
    }
    std::vector<GradientKey> keys;
    // Colours without a time are spread evenly by their place in the list: three land at 0, 0.5
    // and 1. Counting at least two keeps a single colour from dividing by zero.
    const auto steps = static_cast<float>(std::max<std::size_t>(value.Items().size(), 2) - 1);
    for (const Source& key : value.Items()) {
        if (key.IsList() && key.Items().size() == 2 && IsNumber(key.Items()[0])) {
            keys.push_back({key.Items()[0].Float(), ReadColor(key.Items()[1])});
        } else {
            keys.push_back({static_cast<float>(keys.size()) / steps, ReadColor(key)});
        }
    }
    RequireOrderOfTime(keys, value);
    return keys;
}

Edges ReadEdges(const Source& value)
{
    if (value.IsList() && value.Items().size() == 2) {
        const Vector2 both = ReadVector2(value);
        return {both.x, both.y, both.x, both.y};
    }
    const Vector4 sides = ReadVector4(value);
    return {sides.x, sides.y, sides.z, sides.w};
}

} // namespace baker
