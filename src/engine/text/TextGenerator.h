#pragma once

#include "base/math/Rect.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextSettings.h"
#include "engine/ui/graphics/UiVertex.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Where one UTF-16 unit of a text went.
struct CharacterInfo
{
    /// The pen before the unit, at the top of its line.
    Vector2 CursorPosition;
    /// 0 for markup and for the second half of a surrogate pair.
    float Advance = 0;
    /// The unit's quad; for a unit without one, the quad that comes next.
    int Quad = 0;
};

struct LineInfo
{
    int FirstCharacter = 0;
    float Top = 0;
    float Height = 0;
};

/// Turns a UTF-8 text into glyph quads. Indices count UTF-16 units of the text, markup included. Results are in
/// pixels (layout units times the scale factor) around the pivot, with y up. Main thread only.
class TextGenerator
{
public:
    /// The width of the widest line when nothing wraps. Like the height, it ignores best fit and renders no glyph.
    static float PreferredWidth(std::string_view text, TextSettings settings);
    /// The height of all lines when they wrap at the width of the extents.
    static float PreferredHeight(std::string_view text, const TextSettings& settings);

    /// Does nothing when text, settings and the font's atlas are as they were last time.
    void Populate(std::string_view text, const TextSettings& settings);
    /// Makes the next Populate do its work whatever it is given.
    void Invalidate() { m_AtlasVersion.reset(); }

    /// Four for each glyph and each placeholder: top left, top right, bottom right, bottom left. Markup and spaces
    /// have none, and a placeholder samples an empty texel.
    const std::vector<UiVertex>& Vertices() const { return m_Vertices; }
    /// One for each visible unit, and a last one for the end of the text.
    const std::vector<CharacterInfo>& Characters() const { return m_Characters; }
    const std::vector<LineInfo>& Lines() const { return m_Lines; }
    int LineCount() const { return static_cast<int>(m_Lines.size()); }
    /// The length of the text, unless lines were truncated.
    int VisibleCharacterCount() const { return m_Characters.empty() ? 0 : static_cast<int>(m_Characters.size()) - 1; }
    /// The size that best fit chose, else that of the settings.
    int UsedFontSize() const { return m_UsedFontSize; }

private:
    void Place(const TextLayout& layout);
    Vector2 PlaceLine(const TextLayout& layout, const TextLayout::Line& line, Vector2 topLeft);
    void AddUnit(const StyledUnit& unit, Vector2 pen);
    void AddQuad(const Rect& box, const Rect& uv, Color32 color);
    int QuadCount() const { return static_cast<int>(m_Vertices.size() / 4); }

    std::string m_Text;
    TextSettings m_Settings;
    std::optional<int> m_AtlasVersion;
    std::vector<UiVertex> m_Vertices;
    std::vector<CharacterInfo> m_Characters;
    std::vector<LineInfo> m_Lines;
    int m_UsedFontSize = 0;
};

} // namespace engine
