/*
 * Measures a styled text and breaks it into lines. The constructor parses the markup, looks up one
 * advance per unit, and then alternates between BreakLine, which picks the end and width of a
 * line, and AddLine, which gives it its height and puts it below the one before. Each line begins
 * where the last one ended, so together they cover all units. Fit builds complete layouts at trial
 * sizes and keeps only the last.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/Font.h"
#include "engine/text/LineBreaks.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace engine {

namespace {

using Role = StyledUnit::Role;

/// A rectangle that was sized to its text and then snapped to pixels must still hold it.
constexpr float kSlack = 0.5f;
/// A placeholder breaks like an ideograph.
constexpr char32_t kPlaceholderCode = U'口';

float AdvanceOf(const StyledUnit& unit, Font& font)
{
    if (unit.Is == Role::Character) {
        return static_cast<float>(font.Advance(unit.Code, unit.Style.Size, unit.Style.Style));
    }
    return unit.PlaceholderWidth;
}

} // namespace

// The members are initialised in the order of their declaration, so the markup is parsed with the
// size already limited.
TextLayout::TextLayout(std::u16string_view text, const TextSettings& settings, int fontSize)
    : m_FontSize(std::clamp(fontSize, 1, kMaxFontSize)),
      m_Units(ParseMarkup(text, {m_FontSize, settings.Style, settings.Color}, settings.RichText))
{
    m_Advances.reserve(m_Units.size());
    for (const StyledUnit& unit : m_Units) {
        m_Advances.push_back(AdvanceOf(unit, *settings.Font));
    }

    const bool wraps = settings.HorizontalOverflow == HorizontalWrap::Wrap && settings.Extents.x > 0;
    const float maxWidth = wraps ? settings.Extents.x + kSlack : std::numeric_limits<float>::infinity();
    std::size_t next = 0;
    // The body runs once even for an empty text. A line feed at the very end adds an empty line:
    // "a\n" gives the ranges 0 to 2 and 2 to 2.
    do {
        AddLine(BreakLine(next, maxWidth), settings);
        next = m_Lines.back().End;
    } while (next < m_Units.size() || EndsInLineFeed(m_Lines.back()));
}

TextLayout TextLayout::Fit(std::u16string_view text, const TextSettings& settings)
{
    if (!settings.BestFit) {
        return {text, settings, settings.FontSize};
    }
    int fits = std::min(settings.MinSize, settings.MaxSize);
    int largest = std::min(settings.MaxSize, kMaxFontSize);
    while (fits < largest) {
        // Rounds up, since otherwise two neighbouring sizes would repeat the lower one forever.
        // From 10 to 40 it tries 25, then 33 if that fits or 17 if not. The smallest size is used
        // without a test.
        const int size = (fits + largest + 1) / 2;
        if (TextLayout(text, settings, size).FitsInto(settings.Extents)) {
            fits = size;
        } else {
            largest = size - 1;
        }
    }
    return {text, settings, fits};
}

std::size_t TextLayout::LinesWithin(float height) const
{
    const auto isWithin = [height](const Line& line) { return line.Bottom() <= height + kSlack; };
    return static_cast<std::size_t>(std::ranges::find_if_not(m_Lines, isWithin) - m_Lines.begin());
}

float TextLayout::Width() const
{
    return std::ranges::max(m_Lines, {}, &Line::Width).Width;
}

/// Takes as much as fits, ending at the last break; a word longer than the line is cut where it overflows.
TextLayout::Line TextLayout::BreakLine(std::size_t begin, float maxWidth) const
{
    std::optional<Line> atLastBreak;
    std::optional<char32_t> previous;
    float width = 0;
    float widthWithoutSpaces = 0;
    for (std::size_t i = begin; i < m_Units.size(); ++i) {
        // Markup inside a word neither offers a break nor hides the pair of characters around it.
        if (m_Units[i].Is == Role::Hidden) {
            continue;
        }
        const char32_t code = m_Units[i].Is == Role::Placeholder ? kPlaceholderCode : m_Units[i].Code;
        if (code == U'\n') {
            // The line feed belongs to the line that it ends. Spaces before it count towards the
            // width, but only up to the limit.
            return {begin, i + 1, std::min(width, maxWidth)};
        }
        if (previous && CanBreakBetween(*previous, code)) {
            atLastBreak = Line{begin, i, widthWithoutSpaces};
        }
        width += m_Advances[i];
        if (!IsBreakingSpace(code)) {
            // Spaces may run over the edge, and a character without an advance stays with the one
            // before it. Requiring a previous character gives every line at least one, so the
            // constructor moves on. With advances of 10 and a limit of 45.5, "ab cd" overflows at
            // d and returns to the break before c, with width 20; "abcde" is cut before e.
            if (previous && width > maxWidth && m_Advances[i] > 0) {
                return atLastBreak.value_or(Line{begin, i, widthWithoutSpaces});
            }
            widthWithoutSpaces = width;
        }
        previous = code;
    }
    return {begin, m_Units.size(), width > maxWidth ? widthWithoutSpaces : width};
}

void TextLayout::AddLine(Line line, const TextSettings& settings)
{
    int largestSize = 0;
    float tallestPlaceholder = 0;
    for (std::size_t i = line.Begin; i < line.End; ++i) {
        if (m_Units[i].Is != Role::Hidden) {
            largestSize = std::max(largestSize, m_Units[i].Style.Size);
            tallestPlaceholder = std::max(tallestPlaceholder, m_Units[i].PlaceholderHeight);
        }
    }
    // A line without visible units takes the height of the base font size.
    const auto size = static_cast<float>(largestSize > 0 ? largestSize : m_FontSize);
    line.Ascent = std::max(size * settings.Font->Ascent, tallestPlaceholder);
    line.Descent = size * settings.Font->Descent;
    if (!m_Lines.empty()) {
        const Line& above = m_Lines.back();
        line.Top = above.Top + (above.Ascent + above.Descent) * settings.LineSpacing;
    }
    m_Lines.push_back(line);
}

bool TextLayout::EndsInLineFeed(const Line& line) const
{
    return line.End > line.Begin && m_Units[line.End - 1].Code == U'\n';
}

bool TextLayout::FitsInto(Vector2 extents) const
{
    return Width() <= extents.x + kSlack && Height() <= extents.y + kSlack;
}

} // namespace engine
