/*
 * Builds the tables that turn a neighbour mask into band geometry, each once on first use. Ten
 * base points are turned into a store of forty, shapes list their triangles by point number, and
 * the mask table maps each of the 256 masks to a canonical shape mask and a number of quarter
 * turns. A caller goes from mask to table entry, from there to the shape, and from its point
 * numbers plus the turns to the store. The order in MakeShapes must follow ShapeMasks, as Shape
 * uses a position in one as the index into the other.
 */
#include "game/city/area/ContourShapes.h"

#include "core/log/D.h"

#include <algorithm>

namespace Q7::ScriptGame::City {

CellInfo::CellInfo(std::vector<std::uint8_t> points) : m_Points(std::move(points))
{
    VerticesRef.reserve((m_Points.size() * 3 + 2) / 4);
    Triangles.reserve(m_Points.size());
    for (const std::uint8_t point : m_Points) {
        auto found = std::ranges::find(VerticesRef, point);
        if (found == VerticesRef.end()) {
            VerticesRef.push_back(point);
            // push_back can move the storage, so the iterator is taken anew. Points 0, 1, 32, 0,
            // 32, 33 end up as vertices 0, 1, 32, 33 and triangles 0, 1, 2, 0, 2, 3.
            found = VerticesRef.end() - 1;
        }
        Triangles.push_back(static_cast<std::uint8_t>(found - VerticesRef.begin()));
    }
}

CellInfo CellInfo::Plus(std::initializer_list<std::uint8_t> points) const
{
    std::vector<std::uint8_t> all = m_Points;
    all.insert(all.end(), points.begin(), points.end());
    return CellInfo(std::move(all));
}

namespace StaticDef {
namespace {

std::array<PointInfo, 40> MakePointStore()
{
    const Vector3 right(1, 0, 0);
    const Vector3 left(-1, 0, 0);
    const Vector3 back(0, 0, -1);
    const std::array<PointInfo, 10> base = {{
        {{0, 0, 1}, {0.5f, 0}, right, false},
        {{0, 0, 1}, {0.5f, 1}, right, true},
        {{1, 0, 1}, {0.5f, 1}, left, true},
        {{1, 0, 1}, {0.5f, 0}, left, false},
        {{0.5f, 0, 1}, {0.5f, 0}, back, false},
        {{0.5f, 0, 1}, {0.5f, 1}, back, true},
        {{0, 0, 1}, {0, 0}, right, false},
        {{0, 0, 1}, {0, 1}, right, true},
        {{1, 0, 1}, {1, 1}, left, true},
        {{1, 0, 1}, {1, 0}, left, false},
    }};
    std::array<PointInfo, 40> store;
    for (std::size_t k = 0; k < base.size(); ++k) {
        PointInfo point = base[k];
        for (std::size_t turn = 0; turn < 4; ++turn) {
            store[k + (turn * PointRotateStep)] = point;
            // A quarter turn clockwise seen from above, about the cell's centre.
            point.Position = Vector3(point.Position.z, 0, 1 - point.Position.x);
            point.OffsetDirection = Vector3(point.OffsetDirection.z, 0, -point.OffsetDirection.x);
        }
    }
    return store;
}

std::array<CellInfo, 15> MakeShapes()
{
    const CellInfo c01{0, 1, 32, 0, 32, 33};
    // A straight strip along the edge at z 1: points 16 and 17 lie on x 1, 38 and 39 on x 0, all
    // pushed towards lower z. The shape before it instead cuts across the corner at x 0, z 1.
    const CellInfo c02{16, 17, 38, 16, 38, 39};
    const CellInfo c05 = c01.Plus({10, 11, 2, 10, 2, 3});
    const CellInfo c15 = c05.Plus({20, 21, 12, 20, 12, 13});
    return {{
        CellInfo{},
        c01,
        c02,
        c05,
        c01.Plus({26, 27, 8, 26, 8, 9}),
        CellInfo{26, 27, 15, 26, 15, 14, 14, 15, 5, 14, 5, 4, 4, 5, 38, 4, 38, 39},
        c01.Plus({20, 21, 12, 20, 12, 13}),
        c02.Plus({20, 21, 12, 20, 12, 13}),
        c15,
        c02.Plus({36, 37, 18, 36, 18, 19}),
        c05.Plus({36, 37, 18, 36, 18, 19}),
        c01.Plus({36, 37, 25, 36, 25, 24, 24, 25, 15, 24, 15, 14, 14, 15, 8, 14, 8, 9}),
        CellInfo{36, 37, 25, 36, 25, 24, 24, 25, 15, 24, 15, 14, 14, 15, 5, 14, 5, 4, 4, 5, 38, 4, 38, 39},
        c15.Plus({30, 31, 22, 30, 22, 23}),
        CellInfo{},
    }};
}

std::array<std::pair<std::uint8_t, std::uint8_t>, 256> MakeMaskTable()
{
    std::array<std::pair<std::uint8_t, std::uint8_t>, 256> table{};
    for (int mask = 0; mask < 256; ++mask) {
        const std::uint8_t reduced = ReduceMask(static_cast<std::uint8_t>(mask));
        bool found = false;
        // Fewer turns are tried first, so a shape that looks the same after a turn is stored with
        // the lowest count.
        for (int turns = 0; turns < 4 && !found; ++turns) {
            for (const std::uint8_t shape : ShapeMasks) {
                if (RotateMask(shape, turns) == reduced) {
                    table[static_cast<std::size_t>(mask)] = {shape, static_cast<std::uint8_t>(turns)};
                    found = true;
                    break;
                }
            }
        }
        D::I().Assert(found, "Contour mask {0} has no shape", mask);
    }
    return table;
}

} // namespace

const std::array<PointInfo, 40>& PointStore()
{
    static const std::array<PointInfo, 40> store = MakePointStore();
    return store;
}

const std::array<CellInfo, 15>& Shapes()
{
    static const std::array<CellInfo, 15> shapes = MakeShapes();
    return shapes;
}

const CellInfo& Shape(std::uint8_t canonicalMask)
{
    const auto found = std::ranges::find(ShapeMasks, canonicalMask);
    return Shapes().at(static_cast<std::size_t>(found - ShapeMasks.begin()));
}

const std::array<std::pair<std::uint8_t, std::uint8_t>, 256>& CellVUTData()
{
    static const std::array<std::pair<std::uint8_t, std::uint8_t>, 256> table = MakeMaskTable();
    return table;
}

std::uint8_t ReduceMask(std::uint8_t mask)
{
    const auto bit = [mask](int i) { return (mask >> (i % 8) & 1) != 0; };
    // Odd bits, the sides, are kept. An even bit, a corner, survives only when both sides next to
    // it are clear, since the strip of a touched side already reaches that corner. So 0x07 reduces
    // to 0x02, while 0x12 stays as it is.
    std::uint8_t reduced = mask & 0xAA;
    for (int corner = 0; corner < 8; corner += 2) {
        if (bit(corner) && !bit(corner + 7) && !bit(corner + 1)) {
            reduced |= static_cast<std::uint8_t>(1 << corner);
        }
    }
    return reduced;
}

std::uint8_t RotateMask(std::uint8_t mask, int turns)
{
    // Eight neighbours make two bits per quarter turn, and bits pushed out at the top come back at
    // the bottom: 0x81 turned once is 0x204 | 0x02 = 0x206, cut to 0x06.
    const int shift = (2 * turns) % 8;
    return static_cast<std::uint8_t>(((mask << shift) | (mask >> (8 - shift))) & 0xFF);
}

} // namespace StaticDef
} // namespace Q7::ScriptGame::City
