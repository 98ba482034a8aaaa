#pragma once

#include "base/math/Bounds.h"
#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "base/math/Vector4.h"
#include "base/object/Ptr.h"
#include "engine/render/Texture.h"

namespace engine {

/// A named rectangle of a texture. Four-sided values run left, bottom, right, top. Main thread only.
class Sprite : public Asset
{
public:
    Sprite() = default;
    /// Shows the whole texture.
    explicit Sprite(Ptr<Texture> sheet);
    Sprite(Ptr<Texture> sheet, const Rect& area);
    static void RegisterType();

    /// The size in pixels, padding included.
    Vector2 Size() const;
    /// The uv box (min u, min v, max u, max v) of the stored pixels.
    Vector4 OuterUv() const;
    /// The uv box of what lies inside the border.
    Vector4 InnerUv() const;
    bool HasBorder() const;
    /// Its extent in world units around the pivot.
    Bounds LocalBounds() const;

    Ptr<Texture> Sheet;
    /// Where its pixels lie in the sheet.
    Rect Area;
    /// The edges that keep their size when it is sliced, in pixels.
    Vector4 Border;
    /// The empty margins that were trimmed off in packing, in pixels.
    Vector4 Padding;
    /// As a fraction of the size.
    Vector2 Pivot{0.5f, 0.5f};
    float PixelsPerUnit = 100;
    /// Whether it shares its sheet with others, and so cannot be tiled by wrapping uvs.
    bool Packed = false;
};

} // namespace engine
