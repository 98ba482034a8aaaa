#pragma once

#include "base/containers/OrderedMap.h"
#include "game/city/area/AreaRender.h"
#include "game/city/block/CityBlockTypes.h"

#include <cstdint>
#include <span>

namespace engine {
class Mesh;
} // namespace engine

namespace Q7::ScriptGame::City {

struct PointInfo;

/// Outlines a set of cells with a band of constant width outside it. Every outside cell that touches the set, also at
/// a corner only, gets the shape that the pattern of its eight neighbours calls for, so that straight runs and corners
/// join into one closed outline. v runs across the band, from 0 near the set to 1. Main thread only.
class AreaRenderContour final : public AreaRender
{
public:
    static void RegisterType();

    /// The footprint cells of every city entity whose grid value shares a flag with `filtInfo`.
    bool SetInfoByEntities(CityBlockInfo filtInfo);
    /// The union of the footprints; none leaves the set empty and the render unchanged.
    bool SetInfoByPlaceInfos(std::span<const PlaceInfo> infos);

    /// The point-store entry turned `clockwiseRotate` quarter turns.
    static const PointInfo& GetPointInfo(std::uint8_t pointIndex, std::uint8_t clockwiseRotate);

    const OrderedMap<Vector2Int, std::uint8_t>& RuntimeGridInfo() const { return m_RuntimeGridInfo; }
    const Ptr<engine::Mesh>& GetMesh() const;

protected:
    void DoInit() override;
    void DoRefresh() override;

private:
    void DoRefreshPosInfo();
    void DoRefreshGrid();

    Ref<engine::MeshRenderer> m_MeshFilter;
    OrderedMap<Vector2Int, std::uint8_t> m_RuntimeGridInfo;
};

} // namespace Q7::ScriptGame::City
