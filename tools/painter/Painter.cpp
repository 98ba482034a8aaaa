/*
 * Paint wraps each layer in a LayerSampler and evaluates it at pixel centres, blending the results
 * from the first layer to the last with Over. A sampler turns the pixel into the layer's own
 * unrotated frame, takes a shape's coverage from its signed distance or a glyph's colour from a
 * box average, and lays that over the shadow. Blending is premultiplied throughout; Paint divides
 * by alpha only when it stores a pixel.
 */
#include "painter/Painter.h"

#include "painter/Distance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Colours in this file are premultiplied, unless they come from a layer.

namespace painter {

namespace {

Color Premultiply(Color color)
{
    // Alpha itself stays unscaled: white at half alpha becomes (0.5, 0.5, 0.5, 0.5).
    return (color * color.a).WithAlpha(color.a);
}

Color Over(Color front, Color back)
{
    return front + back * (1 - front.a);
}

/// A sharp edge is one pixel wide and centred on the outline; a blur fades out towards it from the inside.
float Coverage(float distance, float blur)
{
    // Without blur, distances of -0.5, 0 and 0.5 give 1, 0.5 and 0. A blur of 3 stretches the ramp
    // to four pixels, from full at -3.5 to nothing at 0.5.
    const float share = std::clamp((0.5f - distance) / (1 + blur), 0.0f, 1.0f);
    return blur > 0 ? share * share * (3 - 2 * share) : share;
}

/// Gives one layer's colour at any point of the picture.
class LayerSampler
{
public:
    explicit LayerSampler(const Layer& layer)
        : m_Layer(layer),
          m_Center(layer.Box.x + layer.Box.width / 2, layer.Box.y + layer.Box.height / 2),
          m_Sine(std::sin(layer.Degrees * std::numbers::pi_v<float> / 180)),
          m_Cosine(std::cos(layer.Degrees * std::numbers::pi_v<float> / 180))
    {}

    Color At(Vector2 pixel) const
    {
        const Color body = m_Layer.Shape == Outline::Glyph ? GlyphAt(ToLocal(pixel)) : ShapeAt(ToLocal(pixel));
        return m_Layer.ShadowColor.a > 0 && body.a < 1 ? Over(body, ShadowAt(pixel)) : body;
    }

private:
    Vector2 ToLocal(Vector2 pixel) const
    {
        // Turns the offset back by the layer's angle: at 90 degrees a pixel straight above the
        // middle, offset (0, 1), lands on (1, 0).
        const Vector2 offset = pixel - m_Center;
        return {offset.x * m_Cosine + offset.y * m_Sine, offset.y * m_Cosine - offset.x * m_Sine};
    }

    Color FillAt(Vector2 point) const
    {
        if (!m_Layer.Fill) {
            return Color::White;
        }
        const Vector2 share(point.x / m_Layer.Box.width, point.y / m_Layer.Box.height);
        // The share runs from -0.5 to 0.5 across the box, so Down starts at the top edge, where y
        // is largest. Radial reaches 1 at the middle of each side and about 1.41 in the corners.
        const float time = m_Layer.Direction == GradientDirection::Radial  ? 2 * share.Magnitude()
                           : m_Layer.Direction == GradientDirection::Right ? 0.5f + share.x
                                                                           : 0.5f - share.y;
        return Premultiply(m_Layer.Fill->Evaluate(time));
    }

    Color ShapeAt(Vector2 point) const
    {
        const float distance = SignedDistance(m_Layer, point);
        const float outer = Coverage(distance, m_Layer.Blur);
        if (outer == 0) {
            return Color::Clear;
        }
        // The stroke lies inside the outline. With a width of 2 and no blur, a point at distance
        // -1 has outer 1 and inner 0, so it is all stroke; with a width of 0 both are equal and
        // the stroke drops out.
        const float inner = Coverage(distance + m_Layer.StrokeWidth, m_Layer.Blur);
        return FillAt(point) * inner + Premultiply(m_Layer.StrokeColor) * (outer - inner);
    }

    Color GlyphAt(Vector2 point) const
    {
        const Color color = AverageOfGlyph(point, 1 + m_Layer.Blur);
        // A fill uses the glyph only as a mask and discards its colours.
        return m_Layer.Fill ? FillAt(point) * color.a : color;
    }

    Color ShadowAt(Vector2 pixel) const
    {
        // The offset is taken off before the rotation, so the shadow falls the same way however
        // the layer is turned.
        const Vector2 point = ToLocal(pixel - m_Layer.ShadowOffset);
        const float blur = m_Layer.ShadowBlur;
        // Shifting by the blur centres the ramp on the outline: a blur of 3 goes from full at -3.5
        // through half at 0 to nothing at 3.5.
        const float coverage = m_Layer.Shape == Outline::Glyph
                                   ? AverageOfGlyph(point, 1 + 2 * blur).a
                                   : Coverage(SignedDistance(m_Layer, point) - blur, 2 * blur);
        return Premultiply(m_Layer.ShadowColor) * coverage;
    }

    /// The mean over a square of `span` pixels, with each of the glyph's texels weighted by its part in it.
    Color AverageOfGlyph(Vector2 point, float span) const
    {
        const Picture& glyph = m_Layer.Glyph;
        const Vector2 size(static_cast<float>(glyph.Width), static_cast<float>(glyph.Height));
        // The larger ratio fits the whole glyph and keeps its proportions: 128 by 64 texels in a
        // box of 32 by 32 take 4 texels per pixel and cover 32 by 16.
        const float texelsPerPixel = std::max(size.x / m_Layer.Box.width, size.y / m_Layer.Box.height);
        // The square is at least one texel wide, so an enlarged glyph blends between neighbouring
        // texels.
        const float reach = std::max(span * texelsPerPixel, 1.0f) / 2;
        const Vector2 low = point * texelsPerPixel + size / 2 - Vector2(reach, reach);
        const Vector2 high = low + Vector2(reach, reach) * 2;
        const auto overlap = [](int texel, float from, float to) {
            return std::min(static_cast<float>(texel + 1), to) - std::max(static_cast<float>(texel), from);
        };
        Color sum;
        for (int y = std::max(static_cast<int>(low.y), 0); y < glyph.Height && static_cast<float>(y) < high.y; ++y) {
            for (int x = std::max(static_cast<int>(low.x), 0); x < glyph.Width && static_cast<float>(x) < high.x; ++x) {
                sum = sum + Color(glyph.At(x, y)) * (overlap(x, low.x, high.x) * overlap(y, low.y, high.y));
            }
        }
        // Divides by the whole square, so that the part beyond the glyph counts as transparent and
        // the border fades.
        return sum / (4 * reach * reach);
    }

    // Borrowed: the layer must outlive the sampler.
    const Layer& m_Layer;
    Vector2 m_Center;
    float m_Sine;
    float m_Cosine;
};

} // namespace

Picture Paint(int width, int height, const std::vector<Layer>& layers)
{
    const std::vector<LayerSampler> samplers(layers.begin(), layers.end());
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color color;
            for (const LayerSampler& sampler : samplers) {
                color = Over(sampler.At({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), color);
            }
            // Back to straight alpha, as Picture stores it; the test also keeps the division from
            // a zero alpha.
            if (color.a > 0) {
                picture.At(x, y) = (color / color.a).WithAlpha(color.a);
            }
        }
    }
    picture.SpreadColors();
    return picture;
}

} // namespace painter
