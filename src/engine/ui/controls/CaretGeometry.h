#pragma once

#include "base/math/Rect.h"
#include "engine/text/TextLayout.h"

#include <string_view>
#include <vector>

namespace engine {

/// Where the caret can stand in a whole text, in layout units. Indices are UTF-16 units.
class CaretGeometry
{
public:
    struct Range
    {
        int Begin = 0;
        int End = 0;
    };

    /// Lays the text out in the extents of `settings`, letting it overflow them.
    CaretGeometry(std::u16string_view text, TextSettings settings);

    /// The part to show of a text that may be too long for the extents: it holds the caret, and starts as near to
    /// `begin` as that allows. A text that wraps is cut at whole lines.
    Range VisibleRange(int begin, int caret) const;

    int LineOf(int index) const;
    /// The height of the line at an index, with no width.
    Rect CaretAt(int index) const;
    /// One for each line that the range touches.
    std::vector<Rect> BoxesOf(Range range) const;
    int IndexNearest(Vector2 point) const;
    /// The first and the last place of the caret in a line.
    Range PlacesIn(int line) const;

private:
    Range VisibleLines(int begin, int caret) const;
    Range VisibleCharacters(int begin, int caret) const;
    const TextLayout::Line& LineAt(int line) const;
    int LineCount() const { return static_cast<int>(m_Layout.Lines().size()); }
    int Length() const { return static_cast<int>(m_Layout.Units().size()); }
    float XOf(int index) const { return m_CaretX[static_cast<std::size_t>(Clamp(index, 0, Length()))]; }

    TextSettings m_Settings;
    TextLayout m_Layout;
    float m_Top = 0;
    std::vector<float> m_CaretX;
};

} // namespace engine
