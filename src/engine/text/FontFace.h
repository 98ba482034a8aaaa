#pragma once

#include "engine/text/FontStyle.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace engine {

/// The installed typeface file of that name in the system's font folders; empty when there is none.
std::filesystem::path FindInstalledFont(const std::string& fileName);

/// The coverage of one glyph, top row first. `Left` and `Top` place its top-left corner relative to the pen.
struct GlyphBitmap
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Coverage;
};

/// One typeface file opened with FreeType. Main thread only.
class FontFace
{
public:
    /// Opens an installed typeface by its file name, once for all fonts. None when it is missing or unreadable.
    static std::shared_ptr<FontFace> Find(const std::string& fileName);

    FontFace(std::shared_ptr<FT_LibraryRec_> library, FT_FaceRec_* face);
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    bool Has(char32_t code) const;
    /// As a fraction of the font size.
    float Advance(char32_t code) const;
    /// Imitates whatever part of `style` the typeface does not have by itself.
    GlyphBitmap Render(char32_t code, int pixelSize, FontStyle style) const;

private:
    std::shared_ptr<FT_LibraryRec_> m_Library;
    FT_FaceRec_* m_Face;
};

} // namespace engine
