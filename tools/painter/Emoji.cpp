/*
 * Draws a code point from the colour emoji font into a Picture. The font is opened at the first
 * call and shared by later ones. Load leaves the glyph in the face's one slot, and RenderEmoji
 * copies it out before another Load can replace it, so calls must not overlap.
 */
#include "painter/Emoji.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>
#include <string>

namespace painter {

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

class EmojiFont
{
public:
    EmojiFont()
    {
        if (FT_Init_FreeType(&m_Library) != 0 || FT_New_Face(m_Library, kFontFile, 0, &m_Face) != 0 ||
            FT_Select_Size(m_Face, 0) != 0) {
            // A constructor that throws gets no destructor call, so the library is released here.
            FT_Done_FreeType(m_Library);
            throw std::runtime_error(std::string("cannot read ") + kFontFile + "; install fonts-noto-color-emoji");
        }
    }
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;
    // This also frees the faces made from the library, so m_Face needs no call of its own.
    ~EmojiFont() { FT_Done_FreeType(m_Library); }

    const FT_Bitmap* Load(char32_t codePoint)
    {
        const FT_UInt glyph = FT_Get_Char_Index(m_Face, codePoint);
        // Index 0 means that the font has no glyph for the code point.
        if (glyph == 0 || FT_Load_Glyph(m_Face, glyph, FT_LOAD_COLOR) != 0) {
            return nullptr;
        }
        // The pointer leads into the face's slot and holds only until the next Load.
        return m_Face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA ? &m_Face->glyph->bitmap : nullptr;
    }

private:
    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;
};

} // namespace

std::optional<Picture> RenderEmoji(char32_t codePoint)
{
    // If opening throws, the static stays unmade and the next call tries again.
    static EmojiFont font;
    const FT_Bitmap* bitmap = font.Load(codePoint);
    if (bitmap == nullptr) {
        return std::nullopt;
    }
    Picture picture(static_cast<int>(bitmap->width), static_cast<int>(bitmap->rows));
    for (int y = 0; y < picture.Height; ++y) {
        // The rows are turned over: with 3 rows, y 0 reads row 2. Stepping by pitch allows for
        // padding at the end of a row.
        const unsigned char* texel = bitmap->buffer + std::ptrdiff_t{picture.Height - 1 - y} * bitmap->pitch;
        for (int x = 0; x < picture.Width; ++x, texel += 4) {
            // The bitmap holds blue, green, red, alpha, so red and blue change places.
            picture.At(x, y) = {texel[2], texel[1], texel[0], texel[3]};
        }
    }
    return picture;
}

} // namespace painter
