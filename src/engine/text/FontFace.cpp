/*
 * Finds installed typeface files by name and uses FreeType to measure and rasterise their glyphs.
 * A lookup walks the font folders once per name and shares the opened face from then on. Advances
 * come from the unscaled design, while rendering sets the pixel size on the shared face, loads the
 * outline, bends it where bold or italic is lacking, and copies the coverage out before the next
 * load overwrites FreeType's slot.
 */
#include "engine/text/FontFace.h"

#include "base/text/Strings.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace engine {

namespace {

namespace fs = std::filesystem;

/// The usual data folders, after those that the desktop names.
std::vector<fs::path> FontFolders()
{
    const char* named = std::getenv("XDG_DATA_DIRS");
    // An unset variable leaves an empty first entry, which the split below removes.
    const std::string list = std::string(named != nullptr ? named : "") + ":/usr/local/share:/usr/share";
    std::vector<fs::path> folders;
    for (const std::string& folder : base::Split(list, ':', base::SplitOptions::RemoveEmpty)) {
        folders.push_back(fs::path(folder) / "fonts");
    }
    return folders;
}

std::shared_ptr<FT_LibraryRec_> OpenLibrary()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return nullptr;
    }
    return {library, FT_Done_FreeType};
}

std::shared_ptr<FontFace> Open(const std::string& fileName)
{
    static const std::shared_ptr<FT_LibraryRec_> library = OpenLibrary();
    const fs::path path = FindInstalledFont(fileName);
    FT_Face face = nullptr;
    if (!library || path.empty() || FT_New_Face(library.get(), path.c_str(), 0, &face) != 0) {
        return nullptr;
    }
    auto opened = std::make_shared<FontFace>(library, face);
    // The face already has its owner here, so one that is refused for having no scalable outlines
    // is closed on return.
    return FT_IS_SCALABLE(face) ? opened : nullptr;
}

void Embolden(FT_Outline& outline, int pixelSize)
{
    constexpr int kStrokeGrowthPerPixel = 2; // in 64ths of a pixel
    const FT_Pos growth = static_cast<FT_Pos>(pixelSize) * kStrokeGrowthPerPixel;
    FT_Outline_Embolden(&outline, growth);
    // Emboldening grows the outline to the right and upwards, so half the growth is taken back to
    // keep it centred. At 32 pixels the growth is 64 units, one whole pixel, and the shift half a
    // pixel.
    FT_Outline_Translate(&outline, -growth / 2, -growth / 2);
}

void Slant(FT_Outline& outline)
{
    // In 16.16 fixed point 0x366A is about 0.2126, the tangent of 12 degrees: a point 10 pixels
    // above the baseline moves right by about 2.1, and one on the baseline stays.
    constexpr FT_Matrix kTwelveDegrees{0x10000, 0x0366A, 0, 0x10000};
    FT_Outline_Transform(&outline, &kTwelveDegrees);
}

GlyphBitmap CopyBitmap(const FT_GlyphSlotRec& slot)
{
    GlyphBitmap bitmap{
        slot.bitmap_left, slot.bitmap_top, static_cast<int>(slot.bitmap.width), static_cast<int>(slot.bitmap.rows), {}};
    for (std::ptrdiff_t y = 0; y < bitmap.Height; ++y) {
        // The pitch is the distance between rows and may exceed the width, so rows are copied
        // singly and their padding is left out.
        const unsigned char* row = slot.bitmap.buffer + y * slot.bitmap.pitch;
        bitmap.Coverage.insert(bitmap.Coverage.end(), row, row + bitmap.Width);
    }
    return bitmap;
}

} // namespace

std::filesystem::path FindInstalledFont(const std::string& fileName)
{
    for (const fs::path& folder : FontFolders()) {
        std::error_code error;
        fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error);
        // A folder that is missing or fails midway sets `error`, which ends its walk and lets the
        // next folder have its turn.
        for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
            if (entry->path().filename() == fileName) {
                return entry->path();
            }
        }
    }
    return {};
}

std::shared_ptr<FontFace> FontFace::Find(const std::string& fileName)
{
    static std::map<std::string, std::shared_ptr<FontFace>> opened;
    const auto [entry, isNew] = opened.try_emplace(fileName);
    if (isNew) {
        // A failure is remembered as null, so a typeface installed later is not found until the
        // program restarts.
        entry->second = Open(fileName);
    }
    return entry->second;
}

FontFace::FontFace(std::shared_ptr<FT_LibraryRec_> library, FT_FaceRec_* face)
    : m_Library(std::move(library)), m_Face(face)
{}

FontFace::~FontFace()
{
    // This runs before the members are destroyed, so the library is still open when its face is
    // closed.
    FT_Done_Face(m_Face);
}

bool FontFace::Has(char32_t code) const
{
    return FT_Get_Char_Index(m_Face, code) != 0;
}

float FontFace::Advance(char32_t code) const
{
    FT_Fixed advance = 0;
    FT_Get_Advance(m_Face, FT_Get_Char_Index(m_Face, code), FT_LOAD_NO_SCALE, &advance);
    // Unscaled advances are in design units: 512 in a face of 1024 units per em gives 0.5, which
    // is 12 pixels at size 24.
    return static_cast<float>(advance) / static_cast<float>(m_Face->units_per_EM);
}

GlyphBitmap FontFace::Render(char32_t code, int pixelSize, FontStyle style) const
{
    // Light hinting moves outlines only vertically, so glyphs keep the widths that the layout assumed.
    if (FT_Set_Pixel_Sizes(m_Face, 0, static_cast<FT_UInt>(pixelSize)) != 0 ||
        FT_Load_Char(m_Face, code, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) {
        return {};
    }
    FT_GlyphSlot slot = m_Face->glyph;
    if (HasStyle(style, FontStyle::Bold) && (m_Face->style_flags & FT_STYLE_FLAG_BOLD) == 0) {
        Embolden(slot->outline, pixelSize);
    }
    if (HasStyle(style, FontStyle::Italic) && (m_Face->style_flags & FT_STYLE_FLAG_ITALIC) == 0) {
        Slant(slot->outline);
    }
    return FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 ? CopyBitmap(*slot) : GlyphBitmap{};
}

} // namespace engine
