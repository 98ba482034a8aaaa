/*
 * Describes a picture cut from a sheet, turning its pixel measures into uv boxes for the stored
 * pixels and into a size and bounds that count the trimmed margins back in.
 */
#include "engine/render/Sprite.h"

#include "engine/reflect/Reflect.h"

#include <utility>

namespace engine {

namespace {

// Moves each side of the area inwards by its inset, then divides by the sheet's size. On a 200 by
// 100 sheet, an area from (50, 0) to (150, 50) with insets of 10 gives (0.3, 0.1, 0.7, 0.4).
Vector4 UvBox(const Sprite& sprite, const Vector4& inset)
{
    // Without a sheet or with an empty one there is nothing to divide by, so the box covers the
    // whole uv range.
    if (!sprite.Sheet || sprite.Sheet->Width() == 0 || sprite.Sheet->Height() == 0) {
        return {0, 0, 1, 1};
    }
    const auto width = static_cast<float>(sprite.Sheet->Width());
    const auto height = static_cast<float>(sprite.Sheet->Height());
    const Rect& area = sprite.Area;
    return {(area.XMin() + inset.x) / width, (area.YMin() + inset.y) / height, (area.XMax() - inset.z) / width,
            (area.YMax() - inset.w) / height};
}

} // namespace

// The sheet must not be null, as its size is read here.
Sprite::Sprite(Ptr<Texture> sheet)
    : Sprite(sheet, Rect(0, 0, static_cast<float>(sheet->Width()), static_cast<float>(sheet->Height())))
{}

Sprite::Sprite(Ptr<Texture> sheet, const Rect& area) : Sheet(std::move(sheet)), Area(area) {}

void Sprite::RegisterType()
{
    Reflect<Sprite, Asset>("Sprite")
        .Field("Sheet", &Sprite::Sheet)
        .Field("Area", &Sprite::Area)
        .Field("Border", &Sprite::Border)
        .Field("Padding", &Sprite::Padding)
        .Field("Pivot", &Sprite::Pivot)
        .Field("PixelsPerUnit", &Sprite::PixelsPerUnit)
        .Field("Packed", &Sprite::Packed);
}

Vector2 Sprite::Size() const
{
    return Area.Size() + Vector2(Padding.x + Padding.z, Padding.y + Padding.w);
}

Vector4 Sprite::OuterUv() const
{
    return UvBox(*this, Vector4::Zero);
}

Vector4 Sprite::InnerUv() const
{
    // The border is measured from the edge of the untrimmed picture.
    return UvBox(*this, Vector4::Max(Border - Padding, Vector4::Zero));
}

bool Sprite::HasBorder() const
{
    return Border != Vector4::Zero;
}

Bounds Sprite::LocalBounds() const
{
    const Vector2 size = Size() / PixelsPerUnit;
    // The centre is offset from the pivot: 200 by 100 pixels at 100 per unit with the pivot at (0,
    // 0) give a size of (2, 1) around (1, 0.5).
    return {Vector3(Vector2::Scale(Vector2(0.5f, 0.5f) - Pivot, size)), Vector3(size)};
}

} // namespace engine
