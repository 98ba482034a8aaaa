#pragma once

#include "base/math/Rect.h"
#include "base/object/CallbackList.h"
#include "base/object/Ptr.h"
#include "engine/assets/Asset.h"
#include "engine/text/FontStyle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class FontFace;
class GlyphAtlas;
class Texture;

/// A rendered character. One that draws nothing has an empty box.
struct Glyph
{
    /// In pixels from the pen on the baseline, with y up.
    Rect Box;
    Rect Uv;
};

/// A family of installed typefaces, whose glyphs are rendered into one atlas as they are asked for. Main thread only.
class Font : public Asset
{
public:
    Font();
    ~Font() override;

    /// The font of every text that names none. It covers Latin, Greek, Cyrillic and CJK.
    static const Ptr<Font>& Default();

    /// How far the pen moves, in whole units. Throws `std::runtime_error` when the regular typeface is not installed.
    int Advance(char32_t code, int size, FontStyle style = FontStyle::Normal);
    /// Renders the glyph if it is not in the atlas yet, which may rebuild the atlas.
    Glyph GetGlyph(char32_t code, int pixelSize, FontStyle style = FontStyle::Normal);
    /// Brings the characters of a UTF-8 text into the atlas.
    void RequestCharacters(std::string_view text, int pixelSize, FontStyle style = FontStyle::Normal);

    /// White, with the glyphs in its alpha.
    Ptr<Texture> AtlasTexture();
    /// Changes whenever the atlas is rebuilt.
    int AtlasVersion() const { return m_AtlasVersion; }

    /// Fires when the atlas ran full and started over: every uv handed out before is void.
    CallbackList<> AtlasRebuilt;

    /// File names, looked for in the system's font folders. Italic, and bold where there is no file, are imitated.
    std::string Regular = "NotoSans-Regular.ttf";
    std::string Bold = "NotoSans-Bold.ttf";
    /// Tried in order for the characters that those two lack.
    std::vector<std::string> Fallbacks{"DroidSansFallbackFull.ttf"};
    /// The height of a line above and below its baseline, as fractions of the size. These centre capitals in it.
    float Ascent = 0.98f;
    float Descent = 0.27f;

private:
    struct Source
    {
        std::shared_ptr<FontFace> Face;
        float Advance = 0;
    };

    const Source& SourceOf(char32_t code, bool bold);
    std::shared_ptr<FontFace> ChooseFace(char32_t code, bool bold) const;
    GlyphAtlas& Atlas();
    void ForgetGlyphs();
    Glyph Render(char32_t code, int pixelSize, FontStyle style);

    std::unordered_map<std::uint64_t, Source> m_Sources;
    std::unordered_map<std::uint64_t, Glyph> m_Glyphs;
    std::unique_ptr<GlyphAtlas> m_Atlas;
    int m_AtlasVersion = 0;
};

} // namespace engine
