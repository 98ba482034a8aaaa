/*
 * Builds the quads for each way of showing a sprite and keeps no state between calls. Sliced and
 * tiled images treat each axis alone: Slice cuts it into three strips, Tile repeats the middle
 * one, and AddGrid crosses columns with rows. Partial fills work in fractions of the picture,
 * which AddPart maps onto both the drawn area and the texture, so the two stay in step. Borders,
 * padding and texture bounds are indexed by axis for the low side and by axis + 2 for the high
 * side.
 */
#include "engine/ui/graphics/ImageMesh.h"

#include "engine/render/Sprite.h"
#include "engine/ui/graphics/UiVertexBuffer.h"

#include <array>
#include <cmath>
#include <vector>

namespace engine {
namespace {

/// A stretch of one axis with the texture coordinates at its ends. A column and a row make a quad.
struct Strip
{
    float From = 0;
    float To = 0;
    float UvFrom = 0;
    float UvTo = 0;
    // A quad belongs to the centre only where both its column and its row are inner.
    bool IsInner = false;
};

/// The low border, the centre and the high border of one axis.
using Slices = std::array<Strip, 3>;

Rect OuterUv(const ImageShape& shape)
{
    if (!shape.Picture) {
        return {0, 0, 1, 1};
    }
    const Vector4 uv = shape.Picture->OuterUv();
    return Rect::MinMaxRect(uv.x, uv.y, uv.z, uv.w);
}

Vector2 PointIn(const Rect& rect, Vector2 fraction)
{
    return rect.Min() + Vector2::Scale(rect.Size(), fraction);
}

// Scales by the tighter axis and shares out the spare room by the pivot. A 100 x 100 picture in a
// 200 x 100 area keeps its size, and a pivot of 0.5 moves it 50 to the right. The picture's size
// must not be zero.
Rect FitAspect(const Rect& area, Vector2 pictureSize, Vector2 pivot)
{
    const Vector2 size = pictureSize * std::min(area.width / pictureSize.x, area.height / pictureSize.y);
    return {area.Min() + Vector2::Scale(area.Size() - size, pivot), size};
}

/// Borders that do not fit side by side shrink in proportion.
Slices Slice(const ImageShape& shape, int axis)
{
    const Sprite& sprite = *shape.Picture;
    const int lowSide = axis;
    const int highSide = axis + 2;
    const float length = shape.Area.Size()[axis];
    const float borders = (sprite.Border[lowSide] + sprite.Border[highSide]) / shape.PixelsPerUnit;
    // Borders of 30 and 30 pixels at 1 pixel per unit need 60 units. In a length of 40 the scale
    // becomes 40 / 60, so each border takes 20 and the centre is empty.
    const float unitsPerPixel = (borders > length ? length / borders : 1) / shape.PixelsPerUnit;

    const float start = shape.Area.Min()[axis];
    const float end = shape.Area.Max()[axis];
    const float innerStart = start + sprite.Border[lowSide] * unitsPerPixel;
    const float innerEnd = end - sprite.Border[highSide] * unitsPerPixel;
    const Vector4 outer = sprite.OuterUv();
    const Vector4 inner = sprite.InnerUv();
    // Padding moves only the outer ends inwards, so the border lines stay in place. Where it is
    // wider than the border, the strip ends before it starts and AddGrid drops it.
    return {{
        {start + sprite.Padding[lowSide] * unitsPerPixel, innerStart, outer[lowSide], inner[lowSide]},
        {innerStart, innerEnd, inner[lowSide], inner[highSide], true},
        {innerEnd, end - sprite.Padding[highSide] * unitsPerPixel, inner[highSide], outer[highSide]},
    }};
}

void AddGrid(UiVertexBuffer& buffer, const ImageShape& shape, std::span<const Strip> columns,
             std::span<const Strip> rows)
{
    for (const Strip& column : columns) {
        for (const Strip& row : rows) {
            // Drops strips without extent, such as those of a side that has no border.
            const bool isEmpty = column.To <= column.From || row.To <= row.From;
            if (isEmpty || (column.IsInner && row.IsInner && !shape.FillCenter)) {
                continue;
            }
            buffer.AddQuad({column.From, row.From}, {column.To, row.To}, shape.VertexColor, {column.UvFrom, row.UvFrom},
                           {column.UvTo, row.UvTo});
        }
    }
}

Vector2 TileCounts(Vector2 space, Vector2 tile)
{
    // The counts stay floats, so a huge number of tiles cannot overflow an integer.
    return {std::ceil(space.x / tile.x), std::ceil(space.y / tile.y)};
}

/// Repeats the centre slice; the last tile is cut short.
std::vector<Strip> Tile(const Slices& slices, float tile)
{
    const Strip& centre = slices[1];
    std::vector<Strip> strips{slices[0]};
    // A centre from 0 to 25 with tiles of 10 gives three strips: 0 to 10, 10 to 20 and 20 to 25,
    // the last with half the texture range. An empty centre leaves just the two borders.
    const int count = CeilToInt((centre.To - centre.From) / tile);
    for (int i = 0; i < count; ++i) {
        const float from = centre.From + static_cast<float>(i) * tile;
        const float to = std::min(from + tile, centre.To);
        strips.push_back({from, to, centre.UvFrom, Lerp(centre.UvFrom, centre.UvTo, (to - from) / tile), true});
    }
    strips.push_back(slices[2]);
    return strips;
}

/// Adds a quad whose corners are given as fractions of the picture.
void AddPart(UiVertexBuffer& buffer, const ImageShape& shape, const std::array<Vector2, 4>& fractions)
{
    const Rect area = DrawnArea(shape);
    const Rect uv = OuterUv(shape);
    std::array<UiVertex, 4> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        corners[i] = {Vector3(PointIn(area, fractions[i])), shape.VertexColor, PointIn(uv, fractions[i])};
    }
    buffer.AddQuad(corners);
}

void AddLinearFill(UiVertexBuffer& buffer, const ImageShape& shape, const ImageFill& fill)
{
    const int axis = fill.Method == FillMethod::Horizontal ? 0 : 1;
    Vector2 min = Vector2::Zero;
    Vector2 max = Vector2::One;
    // An amount of 0.3 covers 0.7 to 1 from the high end, or 0 to 0.3 from the low end. Any origin
    // other than 1 counts as the low end.
    if (fill.Origin == 1) {
        min[axis] = 1 - fill.Amount;
    } else {
        max[axis] = fill.Amount;
    }
    AddPart(buffer, shape, {{min, {min.x, max.y}, max, {max.x, min.y}}});
}

/// The quarter turns of a radial fill, in fractions of the picture.
struct Sweep
{
    Vector2 Centre;
    // Distance from the centre to the edge of the box on each axis.
    Vector2 Radius;
    /// Where a clockwise sweep starts, in quarter turns from straight up.
    int Start = 0;
    // Quarter turns that a full amount covers.
    int Quarters = 0;

    Vector2 Spoke(int quarter) const
    {
        // The mask wraps any quarter into 0 to 3, negative ones included: -1 becomes 3, which is
        // left.
        constexpr std::array<Vector2, 4> kClockwise{Vector2::Up, Vector2::Right, Vector2::Down, Vector2::Left};
        return Vector2::Scale(kClockwise[quarter & 3], Radius);
    }
};

Sweep SweepOf(const ImageFill& fill)
{
    constexpr std::array<Vector2, 4> kCorners{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
    constexpr std::array<Vector2, 4> kEdgeMiddles{{{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}}};
    const int origin = fill.Origin & 3;
    switch (fill.Method) {
    case FillMethod::Radial90:
        return {kCorners[origin], {1, 1}, origin, 1};
    case FillMethod::Radial180:
        // From the bottom middle the start is -1, so a clockwise sweep runs from left over up to
        // right.
        return {kEdgeMiddles[origin], origin % 2 == 0 ? Vector2(0.5f, 1) : Vector2(1, 0.5f), origin - 1, 2};
    default:
        return {{0.5f, 0.5f}, {0.5f, 0.5f}, 2 - origin, 4};
    }
}

/// The part of the box between two spokes that lies within a fraction of the quarter turn from the first.
std::array<Vector2, 4> Wedge(Vector2 centre, Vector2 from, Vector2 to, float fraction)
{
    // Up to half the quarter the wedge is a triangle whose tip slides along the far edge, so the
    // last corner is doubled to make a quad.
    if (fraction <= 0.5f) {
        const Vector2 tip = centre + from + to * std::tan(fraction * kPi / 2);
        return {centre, centre + from, tip, tip};
    }
    // Past the diagonal the box corner joins in and the angle is measured back from the second
    // spoke, because the tangent from the first would grow without bound. At 0.5 both forms end in
    // the same corner.
    return {centre, centre + from, centre + from + to, centre + to + from * std::tan((1 - fraction) * kPi / 2)};
}

void AddRadialFill(UiVertexBuffer& buffer, const ImageShape& shape, const ImageFill& fill)
{
    const Sweep sweep = SweepOf(fill);
    const int step = fill.Clockwise ? 1 : -1;
    // The sweep is described clockwise, so the other direction starts at its last spoke and walks
    // back.
    int spoke = fill.Clockwise ? sweep.Start : sweep.Start + sweep.Quarters;
    for (int quarter = 0; quarter < sweep.Quarters; ++quarter, spoke += step) {
        // An amount of 0.6 over four quarters is 2.4 quarter turns, which gives fractions of 1, 1,
        // 0.4 and 0.
        const float fraction = Clamp01(fill.Amount * static_cast<float>(sweep.Quarters) - static_cast<float>(quarter));
        if (fraction > 0) {
            AddPart(buffer, shape, Wedge(sweep.Centre, sweep.Spoke(spoke), sweep.Spoke(spoke + step), fraction));
        }
    }
}

} // namespace

Rect DrawnArea(const ImageShape& shape)
{
    const Vector2 size = shape.Picture ? shape.Picture->Size() : Vector2::Zero;
    // Also protects the divisions by the size below.
    if (size.x <= 0 || size.y <= 0) {
        return shape.Area;
    }
    // The aspect is that of the whole sprite, so it is fitted before the padding is taken off.
    // Padding of 10 in a width of 100 then starts the drawn part a tenth of the way in.
    const Rect area = shape.PreserveAspect ? FitAspect(shape.Area, size, shape.Pivot) : shape.Area;
    const Vector4 padding = shape.Picture->Padding;
    const Vector2 min = PointIn(area, {padding.x / size.x, padding.y / size.y});
    const Vector2 max = PointIn(area, {1 - padding.z / size.x, 1 - padding.w / size.y});
    return {min, max - min};
}

Vector2 TileSize(const ImageShape& shape, Vector2 space)
{
    const Vector4 border = shape.Picture->Border;
    Vector2 tile = (shape.Picture->Size() - Vector2(border.x + border.z, border.y + border.w)) / shape.PixelsPerUnit;
    for (const int axis : {0, 1}) {
        // Borders that use up the whole picture leave no centre to repeat. One tile then fills the
        // space, and the minimum of 1 keeps later divisions by the tile valid.
        if (tile[axis] <= 0) {
            tile[axis] = std::max(space[axis], 1.0f);
        }
    }
    return tile;
}

Vector2 GrowToFitOneMesh(Vector2 tile, Vector2 space)
{
    constexpr float kGrowth = 1.1f;
    const auto vertices = [space](Vector2 size) {
        // The two added strips per axis are the borders, and each quad takes four vertices.
        const Vector2 withBorders = TileCounts(space, size) + Vector2(2, 2);
        return withBorders.x * withBorders.y * 4;
    };
    // Both axes grow together, so tiles keep their proportions. The tile must be above zero, or it
    // would never grow.
    while (vertices(tile) > UiVertexBuffer::kMaxVertices) {
        tile *= kGrowth;
    }
    return tile;
}

bool TilesByWrapping(const Sprite& sprite)
{
    // Repeating coordinates run over the whole sheet, so a packed sprite would show its neighbours
    // and a bordered one would repeat its border.
    return !sprite.HasBorder() && !sprite.Packed && sprite.Sheet && sprite.Sheet->Wrap == TextureWrap::Repeat;
}

void AddSimpleImage(UiVertexBuffer& buffer, const ImageShape& shape)
{
    const Rect area = DrawnArea(shape);
    const Rect uv = OuterUv(shape);
    buffer.AddQuad(area.Min(), area.Max(), shape.VertexColor, uv.Min(), uv.Max());
}

void AddSlicedImage(UiVertexBuffer& buffer, const ImageShape& shape)
{
    if (shape.Picture && shape.Picture->HasBorder()) {
        AddGrid(buffer, shape, Slice(shape, 0), Slice(shape, 1));
        return;
    }
    ImageShape stretched = shape;
    // With a border the grid fills the whole area whatever the aspect setting, and this keeps the
    // borderless case the same.
    stretched.PreserveAspect = false;
    AddSimpleImage(buffer, stretched);
}

void AddTiledImage(UiVertexBuffer& buffer, const ImageShape& shape)
{
    if (!shape.Picture) {
        AddSimpleImage(buffer, shape);
        return;
    }
    Slices columns = Slice(shape, 0);
    Slices rows = Slice(shape, 1);
    const Vector2 space{columns[1].To - columns[1].From, rows[1].To - rows[1].From};
    // A negative length without borders makes Slice divide by zero and yields NaN, from which no
    // tile count can be taken.
    if (!std::isfinite(space.x + space.y)) {
        return;
    }
    Vector2 tile = TileSize(shape, space);
    if (TilesByWrapping(*shape.Picture)) {
        // A space of 250 with tiles of 100 turns an end coordinate of 1 into 2.5, and the sampler
        // does the repeating. Without borders only the centre quad has any extent.
        columns[1].UvTo *= space.x / tile.x;
        rows[1].UvTo *= space.y / tile.y;
        AddGrid(buffer, shape, columns, rows);
        return;
    }
    tile = GrowToFitOneMesh(tile, space);
    AddGrid(buffer, shape, Tile(columns, tile.x), Tile(rows, tile.y));
}

void AddFilledImage(UiVertexBuffer& buffer, const ImageShape& shape, const ImageFill& fill)
{
    constexpr float kSmallestVisibleAmount = 0.001f;
    if (fill.Amount < kSmallestVisibleAmount) {
        return;
    }
    // A full fill needs one quad, where a radial sweep would take up to four.
    if (fill.Amount >= 1) {
        AddSimpleImage(buffer, shape);
    } else if (fill.Method == FillMethod::Horizontal || fill.Method == FillMethod::Vertical) {
        AddLinearFill(buffer, shape, fill);
    } else {
        AddRadialFill(buffer, shape, fill);
    }
}

} // namespace engine
