/*
 * Describes a footprint placed on the grid by start cell, direction and configuration id, and
 * works out which cells it covers with which values. The configuration is stored unturned;
 * `AreaRect` gives the turned extent and `ValueAt` maps each turned offset back to a stored cell.
 * The configuration and the cell lists are fetched on first use and kept, and changing the
 * position or direction through the setters drops the lists.
 */
#include "game/city/block/PlaceInfo.h"

#include "base/math/Scalar.h"
#include "base/random/Random.h"
#include "base/text/Format.h"
#include "core/log/D.h"
#include "core/math/Geometry.h"
#include "game/city/block/BlockRectConf.h"
#include "game/city/block/CityBlockConfigMgr.h"

namespace Q7::ScriptGame::City {

using base::RectInt;
using base::Vector2Int;
using base::Vector3;

PlaceInfo::PlaceInfo(int32_t startX, int32_t startZ, BlockDirection dir, int32_t confID)
    : StartX(startX), StartZ(startZ), Direction(dir), BlockRectID(confID)
{}

// Carries over just the four describing values, so the copy looks up its own configuration and
// builds its own lists.
PlaceInfo PlaceInfo::CopyOf(const PlaceInfo& source)
{
    return {source.StartX, source.StartZ, source.Direction, source.BlockRectID};
}

void PlaceInfo::Set(int32_t startX, int32_t startZ, BlockDirection dir, int32_t confID)
{
    *this = PlaceInfo(startX, startZ, dir, confID);
}

void PlaceInfo::SetPos(int32_t startX, int32_t startZ)
{
    StartX = startX;
    StartZ = startZ;
    // The kept lists hold grid positions, so they are wrong after a move. The configuration
    // depends only on `BlockRectID` and stays.
    m_QueryBlockCache.reset();
}

void PlaceInfo::SetDirection(BlockDirection dir)
{
    Direction = dir;
    m_QueryBlockCache.reset();
}

Vector3 PlaceInfo::StartPosition() const
{
    return {static_cast<float>(StartX), 0, static_cast<float>(StartZ)};
}

Ptr<BlockRectConf> PlaceInfo::BRConfig() const
{
    // A failed lookup is not remembered: each later call searches, and asserts, again.
    if (!m_BRConfig) {
        m_BRConfig = CityBlockConfigMgr::I().GetBuildingBlock(BlockRectID);
        QEL::D::I().Assert(m_BRConfig != nullptr, "PlaceInfo 无法获取地块数据， ConfIDent = {0}", BlockRectID);
    }
    return m_BRConfig;
}

void PlaceInfo::GetWidthHeightByDirection(BlockDirection dir, int souceWidth, int sourceHeight, int& width, int& height)
{
    // The odd directions, `Positive_X` (1) and `Negative_X` (3), lie a quarter turn off and swap
    // the sides: 2 by 3 becomes 3 by 2.
    const bool odd = (static_cast<int>(dir) & 1) != 0;
    width = odd ? sourceHeight : souceWidth;
    height = odd ? souceWidth : sourceHeight;
}

RectInt PlaceInfo::AreaRect() const
{
    const Ptr<BlockRectConf> conf = BRConfig();
    if (!conf) {
        return {StartX, StartZ, 1, 1};
    }
    return QEL::Common::Rotate(RectInt(StartX, StartZ, conf->Width(), conf->Height()), static_cast<int>(Direction));
}

// The middle of the turned area: 2 by 3 cells from (4, 6) give (5, 0, 7.5).
Vector3 PlaceInfo::CenterPosition() const
{
    const RectInt area = AreaRect();
    return {static_cast<float>(area.x) + static_cast<float>(area.width) / 2, 0,
            static_cast<float>(area.y) + static_cast<float>(area.height) / 2};
}

std::string PlaceInfo::ToString() const
{
    const std::string_view name = DirectionName(Direction);
    return base::Format("({0}-{1} {2}:{3}", StartX, StartZ,
                        name.empty() ? std::to_string(static_cast<int>(Direction)) : std::string(name), BlockRectID);
}

BlockDirection PlaceInfo::RandomDirection()
{
    // Only 0 to 3 are directions, so the 4 has to be an exclusive bound.
    return static_cast<BlockDirection>(base::Random::Range(0, 4));
}

PlaceInfo PlaceInfo::CreatePlaceInfoByPosition(Vector3 center, int32_t blockRectID, BlockDirection dir)
{
    const Ptr<BlockRectConf> conf = CityBlockConfigMgr::I().GetBuildingBlock(blockRectID);
    if (!conf) {
        // Falls back to configuration 0, the single board cell, on the cell that contains the
        // center.
        return {base::FloorToInt(center.x), base::FloorToInt(center.z), dir, 0};
    }
    int width = 0;
    int height = 0;
    // The turned size is needed to find the start: a 2 by 3 footprint facing `Positive_X` around
    // (10, 0, 10) is 3 by 2 and starts at (8, 9), from 8.5 rounded down and 9.
    GetWidthHeightByDirection(dir, conf->Width(), conf->Height(), width, height);
    return {base::FloorToInt(center.x - static_cast<float>(width) * 0.5f),
            base::FloorToInt(center.z - static_cast<float>(height) * 0.5f), dir, blockRectID};
}

// `dx` and `dz` count from the low corner of the turned area. With w = 2 and h = 3, offset (0, 0)
// reads stored cell (0, 0), (1, 0), (1, 2) or (0, 2) for directions 0 to 3. An offset outside the
// turned area makes `At` throw.
CityBlockInfo PlaceInfo::ValueAt(const BlockRectConf& conf, BlockDirection dir, int32_t dx, int32_t dz)
{
    const int w = conf.Width();
    const int h = conf.Height();
    switch (dir) {
    case BlockDirection::Positive_Z:
        return conf.At(dx, dz);
    case BlockDirection::Positive_X:
        return conf.At(w - 1 - dz, dx);
    case BlockDirection::Negative_Z:
        return conf.At(w - 1 - dx, h - 1 - dz);
    case BlockDirection::Negative_X:
        return conf.At(dz, h - 1 - dx);
    }
    return CityBlockInfo::None;
}

CityBlockInfo PlaceInfo::GetBlockInfo(int32_t x, int32_t z, bool inputWorldPos) const
{
    const Ptr<BlockRectConf> conf = BRConfig();
    if (!conf) {
        return CityBlockInfo::None;
    }
    // Grid coordinates are made relative to the start cell; otherwise x and z are taken as offsets
    // already.
    if (inputWorldPos) {
        x -= StartX;
        z -= StartZ;
    }
    return ValueAt(*conf, Direction, x, z);
}

std::vector<PlaceCell> PlaceInfo::AllBlockInfo() const
{
    std::vector<PlaceCell> cells;
    const Ptr<BlockRectConf> conf = BRConfig();
    if (!conf) {
        return cells;
    }
    const RectInt area = AreaRect();
    cells.reserve(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
    // Uses the turned width and height, so `ValueAt` stays within the stored cells.
    for (int32_t dz = 0; dz < area.height; ++dz) {
        for (int32_t dx = 0; dx < area.width; ++dx) {
            cells.push_back({StartX + dx, StartZ + dz, ValueAt(*conf, Direction, dx, dz)});
        }
    }
    return cells;
}

std::vector<Vector2Int> PlaceInfo::AllBlockPosByInfo(CityBlockInfo targetInfo) const
{
    // Uses a list that `GetBlockListByInfo` has kept but never stores one itself; the caller gets
    // a copy.
    if (m_QueryBlockCache) {
        const auto cached = m_QueryBlockCache->find(targetInfo);
        if (cached != m_QueryBlockCache->end()) {
            return cached->second;
        }
    }
    std::vector<Vector2Int> cells;
    for (const PlaceCell& cell : AllBlockInfo()) {
        // Compares the whole value, not single flags: asking for `Building` (8) does not find
        // `BuildingOnWater` (9).
        if (cell.Info == targetInfo) {
            cells.emplace_back(cell.X, cell.Z);
        }
    }
    return cells;
}

// The reference points into the kept lists, so do not hold it across `SetPos`, `SetDirection` or
// `Set`.
const std::vector<Vector2Int>& PlaceInfo::GetBlockListByInfo(CityBlockInfo targetInfo) const
{
    if (!m_QueryBlockCache) {
        m_QueryBlockCache = std::make_shared<QueryCache>();
    }
    const auto cached = m_QueryBlockCache->find(targetInfo);
    if (cached != m_QueryBlockCache->end()) {
        return cached->second;
    }
    // Since C++17 the right side of an assignment is evaluated first, so `AllBlockPosByInfo` runs
    // before the new entry exists. Were the entry made earlier, that call would find it empty and
    // return it.
    return (*m_QueryBlockCache)[targetInfo] = AllBlockPosByInfo(targetInfo);
}

} // namespace Q7::ScriptGame::City
