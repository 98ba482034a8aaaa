/*
 * Turns the description of a picture into painted pixels, a texture or a sprite. Size and layers
 * are read by the same helpers for painting and for working out a sprite's border, so both rest on
 * the same shapes. `PaintPicture` makes the pixels, `MakeTexture` copies them into a texture with
 * its wrap and filter, and `MakeSprite` reads only the description and paints nothing.
 */
#include "baker/convert/Pictures.h"

#include "baker/convert/Choice.h"
#include "baker/convert/Layers.h"
#include "baker/convert/MathValues.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "painter/Painter.h"
#include "painter/Sheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace baker {

namespace {

/// A bare value is an emoji.
Source AsMap(const Source& description)
{
    return description.IsScalar() ? Source(description.Where(), Source::Map{{"emoji", description}}) : description;
}

// The side defaults to 128 for an emoji and 64 otherwise. The range is checked before rounding, so
// 0.6 is refused although it would round to 1, while 64.4 becomes 64.
Vector2 ReadSize(const Source& description)
{
    const Vector2 size = ReadVector2(description["size"], Vector2::One * (description.Has("emoji") ? 128 : 64));
    if (!(std::min(size.x, size.y) >= 1 && std::max(size.x, size.y) <= painter::Sheet::kMaxSide)) {
        description["size"].Fail("expected a size from 1 to " + std::to_string(painter::Sheet::kMaxSide));
    }
    return {std::round(size.x), std::round(size.y)};
}

/// The picture's own keys describe its first layer, unless it has nothing but `layers`.
std::vector<painter::Layer> ReadLayers(const Source& description)
{
    // These keys concern the picture as a whole and are removed, so that anything left over must
    // belong to a layer.
    Source own = description;
    for (const char* key : {"size", "layers", "border", "pivot", "ppu", "wrap", "filter"}) {
        own = own.Without(key);
    }
    std::vector<painter::Layer> layers;
    // A description with neither own keys nor `layers` still gets one layer, made from an empty
    // description.
    if (!own.Entries().empty() || !description.Has("layers")) {
        layers.push_back(ReadLayer(own, ReadSize(description)));
    }
    for (const Source& layer : description["layers"].OneOrMany()) {
        layers.push_back(ReadLayer(AsMap(layer), ReadSize(description)));
    }
    return layers;
}

/// What must not be stretched of a picture made of rounded rectangles: their corners, strokes and shadows.
Edges CornersOf(const Source& description)
{
    const Vector2 size = ReadSize(description);
    Edges border;
    for (const painter::Layer& layer : ReadLayers(description)) {
        // One layer of another outline is enough to give up the border for the whole picture.
        if (layer.Shape != painter::Outline::Rectangle) {
            return {};
        }
        const float corner = std::max({layer.CornerRadius, layer.StrokeWidth, layer.Blur});
        // The extra pixel keeps the end of the curve or blur out of the stretched part. A radius
        // of 12 reaches 13 pixels inwards from the edge of the layer's box.
        const float reach = corner > 0 ? std::ceil(corner) + 1 : 0;
        border.Left = std::max(border.Left, layer.Box.x + reach);
        border.Bottom = std::max(border.Bottom, layer.Box.y + reach);
        border.Right = std::max(border.Right, size.x - layer.Box.XMax() + reach);
        border.Top = std::max(border.Top, size.y - layer.Box.YMax() + reach);
    }
    const float width = border.Left + border.Right;
    const float height = border.Bottom + border.Top;
    // Borders that would overlap are shrunk in proportion until they just meet. On a picture 64
    // wide, a radius of 40 gives 41 on either side; 82 is scaled by 64 / 82, which leaves 32 each.
    const float acrossX = width > size.x ? size.x / width : 1;
    const float acrossY = height > size.y ? size.y / height : 1;
    return {border.Left * acrossX, border.Top * acrossY, border.Right * acrossX, border.Bottom * acrossY};
}

} // namespace

painter::Picture PaintPicture(const Source& description)
{
    // The size is read from the map form, because a bare emoji gets its default of 128 only
    // through the `emoji` key.
    const Vector2 size = ReadSize(AsMap(description));
    return painter::Paint(static_cast<int>(size.x), static_cast<int>(size.y), ReadLayers(AsMap(description)));
}

Ptr<Texture2D> MakeTexture(const painter::Picture& picture, const Source& settings)
{
    Ptr<Texture2D> texture = New<Texture2D>(picture.Width, picture.Height);
    const std::span<std::uint8_t> bytes = texture->EditBytes();
    // The length comes from the texture, so the picture must hold at least as many bytes, in the
    // same layout.
    std::memcpy(bytes.data(), picture.Pixels.data(), bytes.size());
    texture->Wrap = Choose<TextureWrap>(
        AsMap(settings)["wrap"],
        {{"clamp", TextureWrap::Clamp}, {"repeat", TextureWrap::Repeat}, {"mirror", TextureWrap::Mirror}});
    texture->Filter = Choose<FilterMode>(
        AsMap(settings)["filter"],
        {{"bilinear", FilterMode::Bilinear}, {"point", FilterMode::Point}, {"trilinear", FilterMode::Trilinear}});
    return texture;
}

Ptr<Sprite> MakeSprite(const Source& description)
{
    Ptr<Sprite> sprite = New<Sprite>();
    // A bare emoji has no keys to read and keeps the defaults of a new sprite.
    if (!description.IsScalar()) {
        const Edges border = description.Has("border") ? ReadEdges(description["border"]) : CornersOf(description);
        // The sprite's order is left, bottom, right, top, unlike that of `Edges`, so the sides are
        // assigned by name.
        sprite->Border = {border.Left, border.Bottom, border.Right, border.Top};
        sprite->Pivot = ReadVector2(description["pivot"], sprite->Pivot);
        sprite->PixelsPerUnit = ReadFloat(description["ppu"], sprite->PixelsPerUnit);
    }
    return sprite;
}

} // namespace baker
