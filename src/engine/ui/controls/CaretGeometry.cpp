#include "engine/ui/controls/CaretGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

CaretGeometry::CaretGeometry(std::u16string_view text, TextSettings settings)
    : m_Settings(std::move(settings)),
      m_Layout(text, m_Settings, m_Settings.FontSize),
      m_Top(m_Settings.TopOf(m_Layout.Height()))
{
    float x = 0;
    for (const TextLayout::Line& line : m_Layout.Lines()) {
        x = m_Settings.LeftOf(line.Width);
        for (std::size_t i = line.Begin; i < line.End; ++i) {
            m_CaretX.push_back(x);
            x += m_Layout.Advance(i);
        }
    }
    m_CaretX.push_back(x);
}

CaretGeometry::Range CaretGeometry::VisibleRange(int begin, int caret) const
{
    const bool wraps = m_Settings.HorizontalOverflow == HorizontalWrap::Wrap;
    return wraps ? VisibleLines(begin, caret) : VisibleCharacters(begin, caret);
}

int CaretGeometry::LineOf(int index) const
{
    int line = 0;
    while (line + 1 < LineCount() && static_cast<int>(LineAt(line + 1).Begin) <= index) {
        ++line;
    }
    return line;
}

Rect CaretGeometry::CaretAt(int index) const
{
    const TextLayout::Line& line = LineAt(LineOf(index));
    return {XOf(index), m_Top - line.Bottom(), 0, line.Bottom() - line.Top};
}

std::vector<Rect> CaretGeometry::BoxesOf(Range range) const
{
    std::vector<Rect> boxes;
    for (int line = LineOf(range.Begin), last = LineOf(range.End); line <= last; ++line) {
        const Range places = PlacesIn(line);
        Rect box = CaretAt(std::max(range.Begin, places.Begin));
        box.width = XOf(std::min(range.End, places.End)) - box.x;
        boxes.push_back(box);
    }
    return boxes;
}

int CaretGeometry::IndexNearest(Vector2 point) const
{
    int line = 0;
    while (line + 1 < LineCount() && point.y < m_Top - LineAt(line).Bottom()) {
        ++line;
    }
    auto [index, last] = PlacesIn(line);
    while (index < last && point.x > (XOf(index) + XOf(index + 1)) / 2) {
        ++index;
    }
    return index;
}

CaretGeometry::Range CaretGeometry::PlacesIn(int line) const
{
    const int end = static_cast<int>(LineAt(line).End);
    return {static_cast<int>(LineAt(line).Begin), line + 1 < LineCount() ? end - 1 : end};
}

CaretGeometry::Range CaretGeometry::VisibleLines(int begin, int caret) const
{
    const int count = std::max(1, static_cast<int>(m_Layout.LinesWithin(m_Settings.Extents.y)));
    const int caretLine = LineOf(caret);
    const int first = std::min(Clamp(LineOf(begin), caretLine - count + 1, caretLine), LineCount() - count);
    const TextLayout::Line& last = LineAt(first + count - 1);

    // A line feed after the last visible line would open one more.
    const bool isCut = first + count < LineCount();
    const bool dropsLineFeed = isCut && m_Layout.Units()[last.End - 1].Code == U'\n';
    return {static_cast<int>(LineAt(first).Begin), static_cast<int>(last.End) - (dropsLineFeed ? 1 : 0)};
}

CaretGeometry::Range CaretGeometry::VisibleCharacters(int begin, int caret) const
{
    const auto fits = [this](int from, int to) { return XOf(to) - XOf(from) <= m_Settings.Extents.x + 0.5f; };
    Range range{std::min(begin, caret), caret};
    while (range.Begin < caret && !fits(range.Begin, caret)) {
        ++range.Begin;
    }
    while (range.Begin > 0 && fits(range.Begin - 1, Length())) {
        --range.Begin;
    }
    while (range.End < Length() && fits(range.Begin, range.End + 1)) {
        ++range.End;
    }
    return range;
}

const TextLayout::Line& CaretGeometry::LineAt(int line) const
{
    return m_Layout.Lines().at(static_cast<std::size_t>(line));
}

} // namespace engine
