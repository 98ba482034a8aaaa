#pragma once

#include "engine/text/Markup.h"
#include "engine/text/TextSettings.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

/// A text measured and broken into lines, in layout units with y down from the top of the first line. It needs only
/// the font's advances, so measuring a text renders no glyph.
class TextLayout
{
public:
    struct Line
    {
        std::size_t Begin = 0;
        std::size_t End = 0;
        /// Without the spaces at which the line was wrapped.
        float Width = 0;
        float Top = 0;
        float Ascent = 0;
        float Descent = 0;

        float Bottom() const { return Top + Ascent + Descent; }
    };

    /// `fontSize` stands in for the size in `settings`, which must have a font.
    TextLayout(std::u16string_view text, const TextSettings& settings, int fontSize);

    /// Lays out at the size that `settings` asks for, or at the best fit.
    static TextLayout Fit(std::u16string_view text, const TextSettings& settings);

    const std::vector<StyledUnit>& Units() const { return m_Units; }
    float Advance(std::size_t unit) const { return m_Advances[unit]; }
    /// Never empty: an empty text has one empty line.
    const std::vector<Line>& Lines() const { return m_Lines; }
    /// How many of the first lines lie wholly within `height`.
    std::size_t LinesWithin(float height) const;
    float Width() const;
    float Height() const { return m_Lines.back().Bottom(); }
    int FontSize() const { return m_FontSize; }

private:
    Line BreakLine(std::size_t begin, float maxWidth) const;
    void AddLine(Line line, const TextSettings& settings);
    bool EndsInLineFeed(const Line& line) const;
    bool FitsInto(Vector2 extents) const;

    int m_FontSize;
    std::vector<StyledUnit> m_Units;
    std::vector<float> m_Advances;
    std::vector<Line> m_Lines;
};

} // namespace engine
