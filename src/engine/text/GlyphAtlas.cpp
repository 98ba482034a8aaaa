/*
 * Packs glyph bitmaps side by side on horizontal shelves that are stacked from the bottom of a
 * square texture. Adding finds or opens a shelf, copies the rows and returns the uvs of the bitmap
 * without its gap. When nothing fits, the caller has to start over and add again, as earlier uvs
 * do not survive that.
 */
#include "engine/text/GlyphAtlas.h"

#include "engine/render/Texture2D.h"
#include "engine/text/FontFace.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int kFirstSize = 512;
constexpr int kLargestSize = 4096;
constexpr int kShelfStep = 4;
/// Empty texels between glyphs, so that filtering never reads a neighbour.
constexpr int kGap = 2;

} // namespace

GlyphAtlas::GlyphAtlas() : m_Texture(New<Texture2D>(kFirstSize, kFirstSize, TextureFormat::Alpha8)) {}

std::optional<Rect> GlyphAtlas::Add(const GlyphBitmap& bitmap)
{
    Shelf* shelf = FindShelf(bitmap.Width + kGap, bitmap.Height + kGap);
    if (shelf == nullptr) {
        return std::nullopt;
    }
    const std::ptrdiff_t left = shelf->NextLeft;
    shelf->NextLeft += bitmap.Width + kGap;

    const std::ptrdiff_t size = m_Texture->Width();
    const auto texels = m_Texture->EditBytes();
    for (std::ptrdiff_t row = 0; row < bitmap.Height; ++row) {
        // Bitmap rows run from the top down and texture rows from the bottom up: on a shelf at 2,
        // a bitmap 10 high puts row 0 at y 11 and row 9 at y 2.
        const std::ptrdiff_t y = shelf->Bottom + bitmap.Height - 1 - row;
        std::copy_n(bitmap.Coverage.begin() + row * bitmap.Width, bitmap.Width, texels.begin() + y * size + left);
    }

    const auto toUv = [size](std::ptrdiff_t texel) { return static_cast<float>(texel) / static_cast<float>(size); };
    return Rect(toUv(left), toUv(shelf->Bottom), toUv(bitmap.Width), toUv(bitmap.Height));
}

void GlyphAtlas::StartOver()
{
    const int size = std::min(m_Texture->Width() * 2, kLargestSize);
    m_Texture->Resize(size, size);
    m_Shelves.clear();
}

GlyphAtlas::Shelf* GlyphAtlas::FindShelf(int width, int height)
{
    const int size = m_Texture->Width();
    // Rounding up to a multiple of 4 lets glyphs of nearly equal height share a shelf: 13 texels
    // plus the gap make 15, stored as 16.
    const int shelfHeight = (height + kShelfStep - 1) / kShelfStep * kShelfStep;
    for (Shelf& shelf : m_Shelves) {
        if (shelf.Height == shelfHeight && shelf.NextLeft + width <= size) {
            return &shelf;
        }
    }
    const int bottom = m_Shelves.empty() ? kGap : m_Shelves.back().Bottom + m_Shelves.back().Height;
    if (bottom + shelfHeight > size || kGap + width > size) {
        return nullptr;
    }
    return &m_Shelves.emplace_back(Shelf{bottom, shelfHeight, kGap});
}

} // namespace engine
