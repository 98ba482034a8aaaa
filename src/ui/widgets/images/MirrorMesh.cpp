/*
 * Builds the meshes of mirrored images in three styles. The simple one draws one part of the area
 * and adds its reflections on shared vertices. The other two cut each axis into strips that pair a
 * stretch of the area with texture coordinates, and cross columns with rows to get quads.
 * Mirroring is done by running texture coordinates backwards; positions always come from the area.
 */
#include "ui/widgets/images/MirrorMesh.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/graphics/UiVertexBuffer.h"

#include <cmath>
#include <vector>

namespace QEL::UI {

namespace {

constexpr float kSizeWithoutSprite = 100;

/// A stretch of one axis with the texture coordinates at its ends. A column and a row make a quad.
struct Strip
{
    float From = 0;
    float To = 0;
    // UvFrom may be greater than UvTo, which draws the stretch flipped.
    float UvFrom = 0;
    float UvTo = 0;
};

/// One axis of an image with borders.
struct Slices
{
    Strip Low;
    Strip Centre;
    Strip High;
};

void AddCell(UiVertexBuffer& buffer, const ImageShape& shape, const Strip& column, const Strip& row)
{
    buffer.AddQuad({column.From, row.From}, {column.To, row.To}, shape.VertexColor, {column.UvFrom, row.UvFrom},
                   {column.UvTo, row.UvTo});
}

void AddTriangles(UiVertexBuffer& buffer, std::initializer_list<std::array<int, 3>> triangles)
{
    for (const auto& [a, b, c] : triangles) {
        buffer.AddTriangle(a, b, c);
    }
}

/// The low and the high border of an axis, shrunk in proportion where they do not fit.
std::pair<float, float> AdjustedBorders(const ImageShape& shape, int axis, bool isMirrored)
{
    const Vector4 border = shape.Picture ? shape.Picture->Border / shape.PixelsPerUnit : Vector4::Zero;
    // Components 0 and 1 of the border are the low sides of x and y, and 2 and 3 the high sides. A
    // mirrored axis shows its low border twice: with borders 30 and 10 on a length of 40 it needs
    // 60, so both shrink by 2/3, whereas unmirrored they just fit.
    const float needed = border[axis] + border[isMirrored ? axis : axis + 2];
    const float length = shape.Area.Size()[axis];
    const float scale = needed > 0 && length < needed ? length / needed : 1;
    return {border[axis] * scale, border[axis + 2] * scale};
}

std::array<Strip, 3> MirroredSlices(const ImageShape& shape, int axis, bool isMirrored)
{
    const Vector4 padding = shape.Picture->Padding / shape.PixelsPerUnit;
    const float border = AdjustedBorders(shape, axis, isMirrored).first;
    const float min = shape.Area.Min()[axis];
    const float max = shape.Area.Max()[axis];
    const float innerStart = min + border;
    const float innerEnd = max - (border - padding[axis]);

    const Vector4 outer = shape.Picture->OuterUv();
    const Vector4 inner = shape.Picture->InnerUv();
    // On a mirrored axis the far side reads the low side's coordinates. With outer 0 and inner
    // 0.25 the strips run 0 to 0.25, 0.25 to 0.25 and 0.25 to 0, so the centre stretches a single
    // line of the picture.
    const int farSide = isMirrored ? axis : axis + 2;
    return {{{min + padding[axis], innerStart, outer[axis], inner[axis]},
             {innerStart, innerEnd, inner[axis], inner[farSide]},
             {innerEnd, max - padding[axis + 2], inner[farSide], outer[farSide]}}};
}

Slices TiledSlices(const ImageShape& shape, int axis, bool isMirrored)
{
    const auto [low, high] = AdjustedBorders(shape, axis, isMirrored);
    const float min = shape.Area.Min()[axis];
    const float max = shape.Area.Max()[axis];
    // Without a picture the borders are 0 as well, so the centre strip covers the whole axis.
    const Vector4 outer = shape.Picture ? shape.Picture->OuterUv() : Vector4::Zero;
    const Vector4 inner = shape.Picture ? shape.Picture->InnerUv() : Vector4::Zero;
    return {{min, min + low, outer[axis], inner[axis]},
            {min + low, max - high, inner[axis], inner[axis + 2]},
            {max - high, max, inner[axis + 2], outer[axis + 2]}};
}

/// The last tile is cut short.
std::vector<Strip> Tiles(const Strip& centre, float tile, bool flipsEveryOther)
{
    std::vector<Strip> tiles;
    // A stretch of 250 with tiles of 100 gives three, the last from 200 to 250 with its texture
    // coordinates stopping halfway. An empty stretch gives none.
    const int count = CeilToInt((centre.To - centre.From) / tile);
    for (int i = 0; i < count; ++i) {
        const float from = centre.From + static_cast<float>(i) * tile;
        const float to = std::min(from + tile, centre.To);
        // Flipping the odd tiles makes neighbours meet at the same texture coordinate.
        const bool isFlipped = flipsEveryOther && i % 2 == 1;
        const float uvFrom = isFlipped ? centre.UvTo : centre.UvFrom;
        const float uvTo = isFlipped ? centre.UvFrom : centre.UvTo;
        tiles.push_back({from, to, uvFrom, Lerp(uvFrom, uvTo, (to - from) / tile)});
    }
    return tiles;
}

void AddBorders(UiVertexBuffer& buffer, const ImageShape& shape, const Slices& x, const Slices& y, Vector2 tile)
{
    // The side borders repeat along y and the lower and upper ones along x, in the same tile size
    // as the centre, so that they stay in step with it. The corners are drawn once.
    for (const Strip& row : Tiles(y.Centre, tile.y, false)) {
        AddCell(buffer, shape, x.Low, row);
        AddCell(buffer, shape, x.High, row);
    }
    for (const Strip& column : Tiles(x.Centre, tile.x, false)) {
        AddCell(buffer, shape, column, y.Low);
        AddCell(buffer, shape, column, y.High);
    }
    for (const Strip& row : {y.Low, y.High}) {
        AddCell(buffer, shape, x.Low, row);
        AddCell(buffer, shape, x.High, row);
    }
}

} // namespace

void AddSimpleMirror(UiVertexBuffer& buffer, const ImageShape& shape, MirroredAxes axes)
{
    const Rect area = DrawnArea(shape);
    const Vector4 uv = shape.Picture ? shape.Picture->OuterUv() : Vector4::Zero;
    const Vector2 min = area.Min();
    const Vector2 max = area.Max();
    // On a mirrored axis the first quad ends at the middle, otherwise at the far edge.
    const Vector2 seam(axes[0] ? area.Center().x : max.x, axes[1] ? area.Center().y : max.y);
    const auto add = [&](Vector2 position, Vector2 at) { buffer.AddVertex(Vector3(position), shape.VertexColor, at); };

    // The index lists below name this quad's corners as 0 to 3, starting at min and going by way
    // of (min.x, seam.y), so the buffer has to be empty on entry.
    buffer.AddQuad(min, seam, shape.VertexColor, {uv.x, uv.y}, {uv.z, uv.w});
    // This branch also serves when neither axis is mirrored: the seam then lies on the upper edge
    // and the second half has no height.
    if (!axes[0]) {
        add({min.x, max.y}, {uv.x, uv.y});
        add(max, {uv.z, uv.y});
        AddTriangles(buffer, {{1, 4, 5}, {5, 2, 1}});
        return;
    }
    // The right half reuses corners 2 and 3 on the seam and returns to uv.x at its far edge.
    add({max.x, min.y}, {uv.x, uv.y});
    add({max.x, seam.y}, {uv.x, uv.w});
    AddTriangles(buffer, {{3, 2, 5}, {5, 4, 3}});
    // Vertices 6 to 8 close the upper half, using 5, 2 and 1 on the horizontal seam. Four quads
    // thus need nine vertices.
    if (axes[1]) {
        add(max, {uv.x, uv.y});
        add({seam.x, max.y}, {uv.z, uv.y});
        add({min.x, max.y}, {uv.x, uv.y});
        AddTriangles(buffer, {{6, 5, 2}, {2, 7, 6}, {7, 2, 1}, {1, 8, 7}});
    }
}

void AddSlicedMirror(UiVertexBuffer& buffer, const ImageShape& shape, MirroredAxes axes)
{
    if (!shape.Picture || !shape.Picture->HasBorder()) {
        ImageShape stretched = shape;
        // Changed on a copy, so the caller's shape keeps its setting.
        stretched.PreserveAspect = false;
        AddSimpleMirror(buffer, stretched, axes);
        return;
    }
    const std::array<Strip, 3> columns = MirroredSlices(shape, 0, axes[0]);
    const std::array<Strip, 3> rows = MirroredSlices(shape, 1, axes[1]);
    for (std::size_t column = 0; column < columns.size(); ++column) {
        for (std::size_t row = 0; row < rows.size(); ++row) {
            // Column 1 with row 1 is the centre; without FillCenter the eight cells around it
            // remain.
            if (shape.FillCenter || column != 1 || row != 1) {
                AddCell(buffer, shape, columns[column], rows[row]);
            }
        }
    }
}

void AddTiledMirror(UiVertexBuffer& buffer, const ImageShape& shape, MirroredAxes axes)
{
    Slices x = TiledSlices(shape, 0, axes[0]);
    Slices y = TiledSlices(shape, 1, axes[1]);
    const Vector2 space(x.Centre.To - x.Centre.From, y.Centre.To - y.Centre.From);
    // If either length is infinite or not a number, so is the sum, and no tile count could be
    // worked out from it.
    if (!std::isfinite(space.x + space.y)) {
        return;
    }
    Vector2 tile = shape.Picture ? TileSize(shape, space) : Vector2::One * kSizeWithoutSprite / shape.PixelsPerUnit;

    if (!shape.Picture || TilesByWrapping(*shape.Picture)) {
        // One quad is enough when the texture repeats by itself: a centre of 250 with tiles of 100
        // turns coordinates 0 to 1 into 0 to 2.5.
        x.Centre.UvTo *= space.x / tile.x;
        y.Centre.UvTo *= space.y / tile.y;
        if (shape.FillCenter) {
            AddCell(buffer, shape, x.Centre, y.Centre);
        }
        return;
    }

    // Done before the centre and the borders are cut, since both must use the same tile size.
    tile = GrowToFitOneMesh(tile, space);
    if (shape.FillCenter) {
        const std::vector<Strip> columns = Tiles(x.Centre, tile.x, axes[0]);
        for (const Strip& row : Tiles(y.Centre, tile.y, axes[1])) {
            for (const Strip& column : columns) {
                AddCell(buffer, shape, column, row);
            }
        }
    }
    if (shape.Picture->HasBorder()) {
        AddBorders(buffer, shape, x, y, tile);
    }
}

} // namespace QEL::UI
