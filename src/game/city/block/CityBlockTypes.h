#pragma once

#include "base/math/Vector2Int.h"
#include "game/Fwd.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Q7::ScriptGame::City {

/// What stands on a grid cell: single flags and the combinations that footprints write.
enum class CityBlockInfo : int32_t
{
    None = 0,
    Water = 1,
    Ground = 2,
    Board = 4,
    Building = 8,
    Collection = 16,
    Fence = 32,
    Occupy = 64,
    BuildingOnWater = 9,
    BuildingOnGround = 10,
    CollectionOnWater = 17,
    CollectionOnGround = 18,
    FenceOnWater = 33,
    CheckMovable = 71,
    CheckEmpty = 1,
    All = -1,
};

constexpr int32_t Bits(CityBlockInfo info)
{
    return static_cast<int32_t>(info);
}

/// May be built on: nothing but water, or nothing at all.
constexpr bool IsEmptyInfo(CityBlockInfo info)
{
    return static_cast<uint32_t>(info) < 2U;
}

/// A walker may stand on it.
constexpr bool IsMovableInfo(CityBlockInfo info)
{
    return (Bits(info) & ~Bits(CityBlockInfo::CheckMovable)) == 0;
}

/// A plain deck, or a cell with nothing on it.
constexpr bool IsBoardInfo(CityBlockInfo info)
{
    return (Bits(info) & ~Bits(CityBlockInfo::Board)) == 0;
}

/// A footprint beside this cell is docked.
constexpr bool IsDockingInfo(CityBlockInfo info)
{
    return (Bits(info) & Bits(CityBlockInfo::Board)) != 0;
}

/// One cell of the grid.
struct CityBlock
{
    CityBlockInfo TypeData = CityBlockInfo::Water;

    CityBlock() = default;
    explicit CityBlock(CityBlockInfo data) : TypeData(data) {}
    void SetBlockData(CityBlockInfo data) { TypeData = data; }
};

/// The way a footprint faces; each step is a quarter turn clockwise seen from above.
enum class BlockDirection : int32_t
{
    Positive_Z = 0,
    Positive_X = 1,
    Negative_Z = 2,
    Negative_X = 3,
};

std::string_view DirectionName(BlockDirection dir);

/// Turning and the neighbour rings of a cell.
class CityBlockHelper
{
public:
    static BlockDirection Rotate(BlockDirection dir, int clockWise90);
    static float GetDegree(BlockDirection dir);

    /// The eight neighbours, clockwise from the top-left corner.
    static constexpr std::array<base::Vector2Int, 8> PosAround = {
        {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}}};
    /// The same ring from the opposite corner; the contour mesh numbers its bits by this order.
    static constexpr std::array<base::Vector2Int, 8> PosAroundOpposide = {
        {{1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}}};
};

} // namespace Q7::ScriptGame::City
