#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "game/Fwd.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Q7::ScriptGame::City {

/// One corner of a quad of the contour band, in the frame of its cell (x and z from 0 to 1). It is pushed along
/// `OffsetDirection` by the band's offset, or by the offset and the width.
struct PointInfo
{
    Vector3 Position;
    Vector2 UV;
    Vector3 OffsetDirection;
    bool NeedWidth = false;
};

/// One shape of the band inside a cell: the points that it uses, each once, and its triangles over them.
class CellInfo
{
public:
    CellInfo() = default;
    /// `points` is a triangle list of point-store indices.
    CellInfo(std::initializer_list<std::uint8_t> points) : CellInfo(std::vector<std::uint8_t>(points)) {}
    explicit CellInfo(std::vector<std::uint8_t> points);
    /// This shape's triangles followed by more.
    CellInfo Plus(std::initializer_list<std::uint8_t> points) const;

    std::vector<std::uint8_t> VerticesRef;
    std::vector<std::uint8_t> Triangles;

private:
    std::vector<std::uint8_t> m_Points;
};

/// The shared tables of the contour: the 40 points (ten base points, turned by quarter turns), the 15 shapes named by
/// their neighbour mask, and the shape and turn that draw each of the 256 masks. Built once, never changed.
namespace StaticDef {

inline constexpr std::uint8_t PointRotateStep = 10;

const std::array<PointInfo, 40>& PointStore();

/// The 15 canonical masks, in the order of `Shapes`.
inline constexpr std::array<std::uint8_t, 15> ShapeMasks = {0x00, 0x01, 0x02, 0x05, 0x09, 0x0A, 0x11, 0x12,
                                                            0x15, 0x22, 0x25, 0x29, 0x2A, 0x55, 0xAA};
const std::array<CellInfo, 15>& Shapes();
/// The shape for a mask, by its canonical mask.
const CellInfo& Shape(std::uint8_t canonicalMask);

/// Mask to (canonical mask, quarter turns clockwise).
const std::array<std::pair<std::uint8_t, std::uint8_t>, 256>& CellVUTData();

/// Drops each corner bit that lies beside a set edge bit.
std::uint8_t ReduceMask(std::uint8_t mask);
/// Bit i moves to bit (i + 2 * turns) mod 8.
std::uint8_t RotateMask(std::uint8_t mask, int turns);

} // namespace StaticDef
} // namespace Q7::ScriptGame::City
