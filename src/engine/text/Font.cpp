/*
 * Turns characters into pen advances and into glyph boxes with uvs. Measuring and drawing share
 * one lookup, which picks a typeface for a character and weight and remembers it with its advance.
 * Drawing goes on to a glyph cache, where a miss renders a bitmap and packs it into an atlas made
 * on first use. A full atlas starts over and empties that cache, so a uv holds only for the atlas
 * version it was read under.
 */
#include "engine/text/Font.h"

#include "base/text/Utf.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Texture2D.h"
#include "engine/text/FontFace.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/LineBreaks.h"
#include "engine/text/Markup.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {

constexpr int kSpacesPerTab = 4;

std::uint64_t KeyOf(char32_t code, int size, FontStyle style)
{
    // The style takes the low two bits, the size those above, the character the upper half: U+0041
    // at size 16 in bold gives 0x4100000041. A negative size would overwrite the character, which
    // the clamp in `GetGlyph` prevents.
    return std::uint64_t{code} << 32 | static_cast<std::uint64_t>(size) << 2 | static_cast<std::uint64_t>(style);
}

} // namespace

Font::Font() = default;

Font::~Font() = default;

const Ptr<Font>& Font::Default()
{
    static const Ptr<Font>* const font = [] {
        // Its glyphs are the run's: the next run of the engine begins with an empty atlas, as the first did.
        FrameLoop::On(FramePhase::Shutdown).Add([] { (*font)->ForgetGlyphs(); });
        return new Ptr<Font>(New<Font>());
    }();
    return *font;
}

void Font::ForgetGlyphs()
{
    m_Glyphs.clear();
    m_Atlas.reset();
    // No callback fires here, so the version alone tells that earlier uvs are void. `m_Sources`
    // stays, since typefaces and advances do not depend on the atlas.
    ++m_AtlasVersion;
}

int Font::Advance(char32_t code, int size, FontStyle style)
{
    if (IsZeroWidth(code)) {
        return 0;
    }
    if (code == U'\t') {
        return kSpacesPerTab * Advance(U' ', size, style);
    }
    return RoundToInt(SourceOf(code, HasStyle(style, FontStyle::Bold)).Advance * static_cast<float>(size));
}

Glyph Font::GetGlyph(char32_t code, int pixelSize, FontStyle style)
{
    if (IsZeroWidth(code) || IsWhiteSpace(code)) {
        return {};
    }
    const int size = std::clamp(pixelSize, 1, kMaxFontSize);
    const std::uint64_t key = KeyOf(code, size, style);
    if (const auto known = m_Glyphs.find(key); known != m_Glyphs.end()) {
        return known->second;
    }
    const Glyph glyph = Render(code, size, style);
    // `Render` may have emptied the map, so the glyph is entered only afterwards. Empty glyphs are
    // kept too, which saves rendering them again.
    m_Glyphs.emplace(key, glyph);
    return glyph;
}

void Font::RequestCharacters(std::string_view text, int pixelSize, FontStyle style)
{
    for (const char32_t code : ToUtf32(text)) {
        GetGlyph(code, pixelSize, style);
    }
}

Ptr<Texture> Font::AtlasTexture()
{
    return Atlas().GetTexture();
}

const Font::Source& Font::SourceOf(char32_t code, bool bold)
{
    Source& source = m_Sources[KeyOf(code, 0, bold ? FontStyle::Bold : FontStyle::Normal)];
    if (!source.Face) {
        source.Face = ChooseFace(code, bold);
        source.Advance = source.Face->Advance(code);
    }
    return source;
}

/// A character that no typeface has is drawn as the regular one's empty box.
std::shared_ptr<FontFace> Font::ChooseFace(char32_t code, bool bold) const
{
    std::shared_ptr<FontFace> regular = FontFace::Find(Regular);
    if (!regular) {
        throw std::runtime_error("The typeface " + Regular + " is not installed");
    }
    std::vector<std::string> candidates{bold ? Bold : Regular, Regular};
    candidates.insert(candidates.end(), Fallbacks.begin(), Fallbacks.end());
    for (const std::string& fileName : candidates) {
        if (std::shared_ptr<FontFace> face = FontFace::Find(fileName); face && face->Has(code)) {
            return face;
        }
    }
    return regular;
}

GlyphAtlas& Font::Atlas()
{
    if (!m_Atlas) {
        m_Atlas = std::make_unique<GlyphAtlas>();
    }
    return *m_Atlas;
}

Glyph Font::Render(char32_t code, int pixelSize, FontStyle style)
{
    const GlyphBitmap bitmap = SourceOf(code, HasStyle(style, FontStyle::Bold)).Face->Render(code, pixelSize, style);
    if (bitmap.Coverage.empty()) {
        return {};
    }
    std::optional<Rect> uv = Atlas().Add(bitmap);
    if (!uv) {
        // The cached uvs belong to the old layout. Listeners run last, when the version has risen
        // and the new bitmap has had its second try.
        m_Glyphs.clear();
        m_Atlas->StartOver();
        ++m_AtlasVersion;
        uv = m_Atlas->Add(bitmap);
        AtlasRebuilt();
    }
    if (!uv) {
        return {};
    }
    const Vector2 size(static_cast<float>(bitmap.Width), static_cast<float>(bitmap.Height));
    // `Top` is measured up from the baseline: with a top of 10 and a height of 13, the box begins
    // at -3, below the pen.
    const Vector2 bottomLeft(static_cast<float>(bitmap.Left), static_cast<float>(bitmap.Top - bitmap.Height));
    return {Rect(bottomLeft, size), *uv};
}

} // namespace engine
