#pragma once

#include "base/math/Color.h"
#include "base/math/Rect.h"
#include "engine/Fwd.h"
#include "engine/ui/graphics/ImageTypes.h"

namespace engine {

class Sprite;
class UiVertexBuffer;

/// What the mesh of an image is built from.
struct ImageShape
{
    Rect Area;
    Vector2 Pivot;
    /// Null for a plain colour.
    const Sprite* Picture = nullptr;
    Color32 VertexColor;
    /// Sprite pixels in one unit of Area, for borders and tiles.
    float PixelsPerUnit = 1;
    bool PreserveAspect = false;
    bool FillCenter = true;
};

/// Where the sprite's stored pixels go when the whole sprite is stretched over the area.
Rect DrawnArea(const ImageShape& shape);
/// The size of one tile of a shape that has a picture. `space` is what the tiles have to fill.
Vector2 TileSize(const ImageShape& shape, Vector2 space);
Vector2 GrowToFitOneMesh(Vector2 tile, Vector2 space);
/// Whether one quad with repeating texture coordinates can stand for all tiles.
bool TilesByWrapping(const Sprite& sprite);

void AddSimpleImage(UiVertexBuffer& buffer, const ImageShape& shape);
/// Up to nine quads, column by column. Without a border it is a simple image.
void AddSlicedImage(UiVertexBuffer& buffer, const ImageShape& shape);
/// Tiles start at the bottom left, and grow where there would be too many for one mesh.
void AddTiledImage(UiVertexBuffer& buffer, const ImageShape& shape);
void AddFilledImage(UiVertexBuffer& buffer, const ImageShape& shape, const ImageFill& fill);

} // namespace engine
