/*
 * Places a laid-out text as textured quads in pixels. Populate lays the text out once and then
 * runs Place, which goes through lines and units and adds vertices, until the font's atlas stays
 * the same for a whole pass. The vertices, characters and lines of a pass belong together and are
 * rebuilt together. The two static measurements stop at the layout and touch none of this state.
 */
#include "engine/text/TextGenerator.h"

#include "base/text/Utf.h"
#include "engine/text/Font.h"

#include <cmath>

namespace engine {

namespace {

/// Enough for the atlas to grow from its first size to its largest while one text is placed.
constexpr int kMaxPlacingAttempts = 5;

} // namespace

float TextGenerator::PreferredWidth(std::string_view text, TextSettings settings)
{
    settings.HorizontalOverflow = HorizontalWrap::Overflow;
    return TextLayout(ToUtf16(text), settings, settings.FontSize).Width() * settings.ScaleFactor;
}

float TextGenerator::PreferredHeight(std::string_view text, const TextSettings& settings)
{
    return TextLayout(ToUtf16(text), settings, settings.FontSize).Height() * settings.ScaleFactor;
}

void TextGenerator::Populate(std::string_view text, const TextSettings& settings)
{
    if (m_AtlasVersion == settings.Font->AtlasVersion() && m_Text == text && m_Settings == settings) {
        return;
    }
    // Without a version the loop below runs at least once, even when only the text or the settings
    // have changed.
    Invalidate();
    m_Text = text;
    m_Settings = settings;
    const TextLayout layout = TextLayout::Fit(ToUtf16(text), settings);
    m_UsedFontSize = layout.FontSize();

    // A glyph that makes the atlas start over voids the quads placed before it.
    for (int attempt = 0; attempt < kMaxPlacingAttempts && m_AtlasVersion != settings.Font->AtlasVersion(); ++attempt) {
        // Read before placing, so that a change during the pass shows. If the atlas goes from
        // version 3 to 4 meanwhile, 3 is stored, differs from the font's 4 and causes another
        // pass. If the last attempt ends that way too, the next Populate starts again.
        const int version = settings.Font->AtlasVersion();
        Place(layout);
        m_AtlasVersion = version;
    }
}

void TextGenerator::Place(const TextLayout& layout)
{
    m_Vertices.clear();
    m_Characters.clear();
    m_Lines.clear();

    const bool truncates = m_Settings.VerticalOverflow == VerticalWrap::Truncate;
    const std::size_t lineCount = truncates ? layout.LinesWithin(m_Settings.Extents.y) : layout.Lines().size();
    // Alignment uses the height of the lines that are kept, not of the whole text. When not even
    // the first line fits, the height is 0 and only the end entry is added.
    const float top = m_Settings.TopOf(lineCount > 0 ? layout.Lines()[lineCount - 1].Bottom() : 0);

    Vector2 end = Vector2(m_Settings.LeftOf(0), top) * m_Settings.ScaleFactor;
    for (std::size_t i = 0; i < lineCount; ++i) {
        const TextLayout::Line& line = layout.Lines()[i];
        // The layout counts y downwards and the results count it upwards, hence the subtraction.
        end = PlaceLine(layout, line, {m_Settings.LeftOf(line.Width), top - line.Top});
    }
    m_Characters.push_back({end, 0, QuadCount()});
}

/// Returns the cursor after the line's last unit.
Vector2 TextGenerator::PlaceLine(const TextLayout& layout, const TextLayout::Line& line, Vector2 topLeft)
{
    const float scale = m_Settings.ScaleFactor;
    Vector2 cursor = topLeft * scale;
    // Only the baseline is rounded to a whole pixel; the cursor keeps its fraction, so rounding
    // errors do not add up along the line.
    const float baseline = std::round((topLeft.y - line.Ascent) * scale);
    m_Lines.push_back({static_cast<int>(line.Begin), cursor.y, (line.Ascent + line.Descent) * scale});
    for (std::size_t i = line.Begin; i < line.End; ++i) {
        const float advance = layout.Advance(i) * scale;
        // Must come before AddUnit, while the quad count is still the index of the quad that this
        // unit may add.
        m_Characters.push_back({cursor, advance, QuadCount()});
        AddUnit(layout.Units()[i], {cursor.x, baseline});
        cursor.x += advance;
    }
    return cursor;
}

void TextGenerator::AddUnit(const StyledUnit& unit, Vector2 pen)
{
    const float scale = m_Settings.ScaleFactor;
    if (unit.Is == StyledUnit::Role::Placeholder) {
        AddQuad({pen, Vector2(unit.PlaceholderWidth, unit.PlaceholderHeight) * scale}, {}, unit.Style.Color);
    } else if (unit.Is == StyledUnit::Role::Character) {
        // Glyphs are requested at their final pixel size, 21 for size 14 at scale 1.5, while the
        // advance comes from the unscaled layout.
        const int pixelSize = RoundToInt(static_cast<float>(unit.Style.Size) * scale);
        const Glyph glyph = m_Settings.Font->GetGlyph(unit.Code, pixelSize, unit.Style.Style);
        if (glyph.Box.width > 0) {
            AddQuad({pen + glyph.Box.Min(), glyph.Box.Size()}, glyph.Uv, unit.Style.Color);
        }
    }
}

void TextGenerator::AddQuad(const Rect& box, const Rect& uv, Color32 color)
{
    m_Vertices.push_back({{box.XMin(), box.YMax(), 0}, color, {uv.XMin(), uv.YMax()}});
    m_Vertices.push_back({{box.XMax(), box.YMax(), 0}, color, {uv.XMax(), uv.YMax()}});
    m_Vertices.push_back({{box.XMax(), box.YMin(), 0}, color, {uv.XMax(), uv.YMin()}});
    m_Vertices.push_back({{box.XMin(), box.YMin(), 0}, color, {uv.XMin(), uv.YMin()}});
}

} // namespace engine
