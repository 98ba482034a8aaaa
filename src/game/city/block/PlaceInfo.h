#pragma once

#include "base/math/RectInt.h"
#include "base/math/Vector2Int.h"
#include "base/math/Vector3.h"
#include "base/object/Ptr.h"
#include "game/Fwd.h"
#include "game/city/block/CityBlockTypes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Q7::ScriptGame::City {

class BlockRectConf;

/// One covered cell of a footprint, in grid cells.
struct PlaceCell
{
    int32_t X = 0;
    int32_t Z = 0;
    CityBlockInfo Info = CityBlockInfo::None;
};

/// Where an entity stands on the grid: its lowest cell, the way it faces and the id of its footprint configuration.
/// A copy shares the looked-up configuration and the cells cached per value; the setters drop them. Main thread.
class PlaceInfo
{
public:
    PlaceInfo() = default;
    PlaceInfo(int32_t startX, int32_t startZ, BlockDirection dir, int32_t confID);

    /// The four fields, without the caches of `source`.
    static PlaceInfo CopyOf(const PlaceInfo& source);

    void Set(int32_t startX, int32_t startZ, BlockDirection dir, int32_t confID);
    /// Keeps the configuration.
    void SetPos(int32_t startX, int32_t startZ);
    void SetDirection(BlockDirection dir);

    base::Vector2Int StartPos() const { return {StartX, StartZ}; }
    base::Vector3 StartPosition() const;
    /// Looked up once; a missing configuration is reported at every use.
    Ptr<BlockRectConf> BRConfig() const;
    /// The covered cells: one cell at the start without a configuration.
    base::RectInt AreaRect() const;
    base::Vector3 CenterPosition() const;
    std::string ToString() const;

    static BlockDirection RandomDirection();
    static void GetWidthHeightByDirection(BlockDirection dir, int souceWidth, int sourceHeight, int& width,
                                          int& height);
    /// The footprint centred on `center`; without a configuration the built-in single board at the cell of `center`.
    static PlaceInfo CreatePlaceInfoByPosition(base::Vector3 center, int32_t blockRectID, BlockDirection dir);

    /// The value at a covered cell: local, or a grid cell with `inputWorldPos`.
    CityBlockInfo GetBlockInfo(int32_t x, int32_t z, bool inputWorldPos) const;
    /// Rows of z ascending, x ascending within a row, in grid cells.
    std::vector<PlaceCell> AllBlockInfo() const;
    /// The grid cells that hold exactly `targetInfo`; fills no cache.
    std::vector<base::Vector2Int> AllBlockPosByInfo(CityBlockInfo targetInfo) const;
    /// The same, cached until the footprint moves or turns. The list is shared: callers do not change it.
    const std::vector<base::Vector2Int>& GetBlockListByInfo(CityBlockInfo targetInfo) const;

    int32_t StartX = 0;
    int32_t StartZ = 0;
    BlockDirection Direction = BlockDirection::Positive_Z;
    int32_t BlockRectID = 0;

private:
    using QueryCache = std::map<CityBlockInfo, std::vector<base::Vector2Int>>;

    static CityBlockInfo ValueAt(const BlockRectConf& conf, BlockDirection dir, int32_t dx, int32_t dz);

    mutable Ptr<BlockRectConf> m_BRConfig;
    mutable std::shared_ptr<QueryCache> m_QueryBlockCache;
};

} // namespace Q7::ScriptGame::City
