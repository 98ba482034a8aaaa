#pragma once

#include "base/math/Color.h"
#include "base/math/Vector2.h"
#include "base/object/Ptr.h"
#include "engine/Fwd.h"
#include "engine/text/FontStyle.h"
#include "engine/text/TextAnchor.h"

namespace engine {

class Font;

enum class HorizontalWrap
{
    Wrap,
    Overflow,
};

enum class VerticalWrap
{
    Truncate,
    Overflow,
};

/// How a text is to be laid out. Sizes are in the units of the rectangle that it goes into.
struct TextSettings
{
    Ptr<engine::Font> Font;
    int FontSize = 14;
    FontStyle Style = FontStyle::Normal;
    base::Color Color{1, 1, 1, 1};
    float LineSpacing = 1;
    bool RichText = true;
    TextAnchor Alignment = TextAnchor::UpperLeft;
    /// A width of zero or less never wraps.
    HorizontalWrap HorizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap VerticalOverflow = VerticalWrap::Truncate;
    /// Takes the largest size from `MinSize` to `MaxSize` that fits, in place of `FontSize`.
    bool BestFit = false;
    int MinSize = 10;
    int MaxSize = 40;
    Vector2 Extents;
    /// The point of the rectangle that lies at the origin of the results.
    Vector2 Pivot;
    /// Pixels per unit. It sets the sharpness of the glyphs and scales the results, but never moves a line break.
    float ScaleFactor = 1;

    /// Where a line of that width starts, and where the top of a text of that height lies, after alignment.
    float LeftOf(float width) const { return -Pivot.x * Extents.x + (Extents.x - width) * LeadingShare(Alignment, 0); }
    float TopOf(float height) const
    {
        return (1 - Pivot.y) * Extents.y - (Extents.y - height) * LeadingShare(Alignment, 1);
    }

    bool operator==(const TextSettings&) const = default;
};

} // namespace engine
