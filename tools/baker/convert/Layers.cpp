/*
 * Reads one layer of a painted picture from its YAML description. The outline or emoji comes
 * first, then the paint, and then the box, which shrinks by the room that the shadow needs.
 * Positions have y pointing up, and the built-in polygons have their points between 0 and 1.
 */
#include "baker/convert/Layers.h"

#include "baker/convert/Choice.h"
#include "baker/convert/MathValues.h"
#include "base/text/Utf.h"
#include "painter/Emoji.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace baker {

namespace {

using painter::GradientDirection;
using painter::Layer;
using painter::Outline;

// Five tips and five notches in turn, clockwise from the top. Sine gives x and cosine y, so corner
// 0 lies straight up at (0.5, 0.98), and corner 1, at 36 degrees and the smaller radius, at about
// (0.64, 0.65).
std::vector<Vector2> StarPoints()
{
    constexpr int kCorners = 10;
    std::vector<Vector2> points;
    for (int i = 0; i < kCorners; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kCorners;
        points.push_back(Vector2(0.5f, 0.46f) +
                         Vector2(std::sin(angle), std::cos(angle)) * (i % 2 == 0 ? 0.52f : 0.24f));
    }
    return points;
}

void ReadOutline(const Source& description, Layer& layer)
{
    using Shape = std::pair<Outline, std::vector<Vector2>>;
    // Without a `shape` the first option, the rectangle, applies.
    std::tie(layer.Shape, layer.Points) = Choose<Shape>(
        description["shape"], {{"rect", {Outline::Rectangle, {}}},
                               {"circle", {Outline::Ellipse, {}}},
                               {"triangle", {Outline::Polygon, {{0, 0}, {0.5f, 1}, {1, 0}}}},
                               {"diamond", {Outline::Polygon, {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}}}},
                               {"star", {Outline::Polygon, StarPoints()}},
                               {"polygon", {Outline::Polygon, {}}},
                               {"line", {Outline::Line, {}}}});
    // These are added to the points that the shape brings. `polygon` and `line` bring none, so
    // they depend on this list.
    for (const Source& point : description["points"].OneOrMany()) {
        layer.Points.push_back(ReadVector2(point));
    }
    if ((layer.Shape == Outline::Polygon || layer.Shape == Outline::Line) && layer.Points.size() < 2) {
        description.Fail("this shape needs at least two points");
    }
}

/// A sequence is drawn as its first code point: joining glyphs would take a text shaper.
painter::Picture ReadGlyph(const Source& emoji)
{
    const std::u32string codePoints = ToUtf32(emoji.Text());
    // An empty text has no code point to draw and ends in the same error as a missing glyph.
    std::optional<painter::Picture> glyph = codePoints.empty() ? std::nullopt : painter::RenderEmoji(codePoints[0]);
    if (!glyph) {
        emoji.Fail("the emoji font has no glyph for '" + emoji.Text() + "'");
    }
    return std::move(*glyph);
}

// The list is returned by reference, so the callers hold the value in a local while they read from
// it.
const Source::List& ItemsOf(const Source& value, std::size_t count, const std::string& form)
{
    if (!value.IsList() || value.Items().size() != count) {
        value.Fail("expected " + form);
    }
    return value.Items();
}

void ReadPaint(const Source& description, Layer& layer)
{
    if (!description["fill"].IsNull()) {
        layer.Fill = Gradient{ReadGradientKeys(description["fill"])};
    }
    layer.Direction = Choose<GradientDirection>(description["gradient"], {{"down", GradientDirection::Down},
                                                                          {"right", GradientDirection::Right},
                                                                          {"radial", GradientDirection::Radial}});
    if (const Source stroke = description["stroke"]; !stroke.IsNull()) {
        const Source::List& items = ItemsOf(stroke, 2, "[width, colour]");
        layer.StrokeWidth = items[0].Float();
        layer.StrokeColor = ReadColor(items[1]);
    }
    if (const Source shadow = description["shadow"]; !shadow.IsNull()) {
        const Source::List& items = ItemsOf(shadow, 4, "[x, y, blur, colour]");
        layer.ShadowOffset = {items[0].Float(), items[1].Float()};
        // A negative blur counts as none; otherwise it would distort the room that `BoxOf`
        // reserves.
        layer.ShadowBlur = std::max(items[2].Float(), 0.0f);
        layer.ShadowColor = ReadColor(items[3]);
    }
}

// The shadow reaches out by the blur minus its offset on the left and bottom, and by the blur plus
// its offset on the right and top, never by less than zero. With no inset, a picture of 64 by 64,
// a blur of 4 and an offset of (2, -3), the box goes from (2, 7) to (58, 63).
Rect BoxOf(const Source& description, const Layer& layer, Vector2 pictureSize)
{
    const Edges inset = ReadEdges(description["inset"]);
    const Vector2 blur = Vector2::One * layer.ShadowBlur;
    const Vector2 min = Vector2(inset.Left, inset.Bottom) + Vector2::Max(blur - layer.ShadowOffset, {});
    const Vector2 max = pictureSize - Vector2(inset.Right, inset.Top) - Vector2::Max(blur + layer.ShadowOffset, {});
    // Written as a negated test so that a NaN, for which every comparison is false, fails too.
    if (!(max.x - min.x >= 0.5f && max.y - min.y >= 0.5f)) {
        description.Fail("the inset and the shadow leave no room for the shape");
    }
    return {min, max - min};
}

} // namespace

Layer ReadLayer(const Source& description, Vector2 pictureSize)
{
    // Comes first, so that a misspelt key is an error and not silently a default.
    description.AllowOnly({"shape", "emoji", "radius", "points", "width", "fill", "gradient", "stroke", "shadow",
                           "inset", "rot", "blur"});
    Layer layer;
    // An emoji takes the place of the outline, so `shape` and `points` are not read beside it.
    if (description.Has("emoji")) {
        layer.Shape = Outline::Glyph;
        layer.Glyph = ReadGlyph(description["emoji"]);
    } else {
        ReadOutline(description, layer);
    }
    ReadPaint(description, layer);
    // Needs the shadow that `ReadPaint` has just set.
    layer.Box = BoxOf(description, layer, pictureSize);
    layer.CornerRadius = ReadFloat(description["radius"], 0);
    layer.LineWidth = ReadFloat(description["width"], 4);
    layer.Degrees = ReadFloat(description["rot"], 0);
    layer.Blur = std::max(ReadFloat(description["blur"], 0), 0.0f);
    return layer;
}

} // namespace baker
