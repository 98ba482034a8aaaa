#pragma once

#include "base/math/Gradient.h"
#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "painter/Picture.h"

#include <optional>
#include <vector>

namespace painter {

using base::Vector2;

enum class Outline
{
    Rectangle,
    Ellipse,
    Polygon,
    Line,
    Glyph,
};

enum class GradientDirection
{
    Down,
    Right,
    Radial,
};

/// One shape or glyph of a picture. Lengths are pixels, y is up.
struct Layer
{
    Outline Shape = Outline::Rectangle;
    base::Rect Box;
    float Degrees = 0; ///< Anticlockwise about the middle of the box.
    float CornerRadius = 0;
    std::vector<Vector2> Points; ///< Of a polygon or a line, from 0 to 1 across the box.
    float LineWidth = 0;
    Picture Glyph; ///< Premultiplied; fitted into the box.

    std::optional<base::Gradient> Fill; ///< None is white, or a glyph's own colours.
    GradientDirection Direction = GradientDirection::Down;
    float Blur = 0;
    float StrokeWidth = 0;
    Color StrokeColor;
    Vector2 ShadowOffset;
    float ShadowBlur = 0;
    Color ShadowColor;
};

} // namespace painter
