#pragma once

#include "base/math/Rect.h"
#include "base/object/Ptr.h"
#include "engine/Fwd.h"

#include <optional>
#include <vector>

namespace engine {

class Texture2D;
struct GlyphBitmap;

/// Packs glyph bitmaps into one coverage texture, on shelves of similar height. The texel at uv (0, 0) stays empty.
/// Main thread only.
class GlyphAtlas
{
public:
    GlyphAtlas();

    /// The same object for the atlas's whole life.
    const Ptr<Texture2D>& GetTexture() const { return m_Texture; }
    /// Stores a bitmap and gives its uv rectangle; none when the atlas is full.
    std::optional<Rect> Add(const GlyphBitmap& bitmap);
    /// Drops every glyph, and doubles the size unless that is the largest already.
    void StartOver();

private:
    struct Shelf
    {
        int Bottom = 0;
        int Height = 0;
        int NextLeft = 0;
    };

    Shelf* FindShelf(int width, int height);

    Ptr<Texture2D> m_Texture;
    std::vector<Shelf> m_Shelves;
};

} // namespace engine
