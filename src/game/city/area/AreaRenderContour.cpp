/*
 * Builds the outline mesh of a cell set in two passes. The first visits the neighbours of each set
 * cell and records, for every outside cell it meets, an eight-bit mask of the set cells touching
 * it. The second looks each mask up in the contour tables, which give a shape and a number of
 * quarter turns, and emits that shape's vertices and triangles. DoRefresh runs them in this order,
 * because the second reads the masks that the first leaves in m_RuntimeGridInfo.
 */
#include "game/city/area/AreaRenderContour.h"

#include "core/log/D.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "game/city/area/AreaDrawingConfig.h"
#include "game/city/area/ContourShapes.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/block/PlaceInfo.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/LCityEntity.h"

namespace Q7::ScriptGame::City {

void AreaRenderContour::RegisterType()
{
    Reflect<AreaRenderContour, AreaRender>("AreaRenderContour");
}

bool AreaRenderContour::SetInfoByEntities(CityBlockInfo filtInfo)
{
    SetDirty();
    m_PosSet.clear();
    m_RuntimeGridInfo.clear();
    const CityBlockMgr& grid = CityBlockMgr::I();
    for (const Ptr<LCityEntity>& entity : CityEntityMgr::I().GetLCityEntities()) {
        const RectInt rect = entity->PlaceInfo.AreaRect();
        for (int y = rect.YMin(); y < rect.YMax(); ++y) {
            for (int x = rect.XMin(); x < rect.XMax(); ++x) {
                // The bounds test comes first, so BlocksData is not asked about footprint cells
                // outside the grid.
                if (grid.IsInBlockArea(x, y) && (Bits(grid.BlocksData(x, y).TypeData) & Bits(filtInfo)) > 0) {
                    m_PosSet.insert(Vector2Int(x, y));
                }
            }
        }
    }
    return true;
}

bool AreaRenderContour::SetInfoByPlaceInfos(std::span<const PlaceInfo> infos)
{
    m_PosSet.clear();
    m_RuntimeGridInfo.clear();
    for (const PlaceInfo& info : infos) {
        SetInfoByRect(info.AreaRect(), false);
    }
    return true;
}

const PointInfo& AreaRenderContour::GetPointInfo(std::uint8_t pointIndex, std::uint8_t clockwiseRotate)
{
    D::I().Assert(clockwiseRotate < 4, "Cell 旋转次数应该 <= 3，而得到了 {0}", clockwiseRotate);
    // Each turn moves on by one block of ten points and wraps after four: point 32 turned once is
    // (32 + 10) % 40 = 2.
    const std::size_t index = (pointIndex + (clockwiseRotate * StaticDef::PointRotateStep)) % 40;
    return StaticDef::PointStore()[index];
}

const Ptr<engine::Mesh>& AreaRenderContour::GetMesh() const
{
    // The method returns a reference, so before DoInit has set the renderer it needs an empty
    // pointer that outlives the call.
    static const Ptr<engine::Mesh> none;
    return m_MeshFilter ? m_MeshFilter->SharedMesh() : none;
}

void AreaRenderContour::DoInit()
{
    m_MeshFilter = GetNode()->GetOrAddComponent<engine::MeshRenderer>();
    m_Renderer = m_MeshFilter;
}

void AreaRenderContour::DoRefresh()
{
    // An empty set skips both passes, so the last mesh stays on the renderer.
    if (!m_PosSet.empty()) {
        DoRefreshPosInfo();
        DoRefreshGrid();
    }
}

void AreaRenderContour::DoRefreshPosInfo()
{
    m_RuntimeGridInfo.clear();
    for (const Vector2Int& cell : m_PosSet) {
        for (std::size_t bit = 0; bit < CityBlockHelper::PosAroundOpposide.size(); ++bit) {
            const Vector2Int outside = cell + CityBlockHelper::PosAroundOpposide[bit];
            if (!m_PosSet.contains(outside)) {
                // The bit belongs to the outside cell and says that the cell at outside minus this
                // offset is in the set. Several set cells can reach one outside cell, so their
                // bits are merged.
                m_RuntimeGridInfo[outside] |= static_cast<std::uint8_t>(1U << bit);
            }
        }
    }
}

void AreaRenderContour::DoRefreshGrid()
{
    if (!m_MeshFilter->SharedMesh()) {
        m_MeshFilter->SetSharedMesh(New<engine::Mesh>());
    }
    const Ptr<engine::Mesh>& mesh = m_MeshFilter->SharedMesh();
    mesh->Name = "AreaRenderContour_Mesh";
    m_MeshFilter->SetSharedMaterial(m_Material);

    const Vector3 origin = BindNode ? BindNode->Position() : Vector3::Zero;
    const Ptr<AreaDrawingConfig> config = SingletonConfig<AreaDrawingConfig>::I();
    const AreaDrawingConfig::Contour contour = config ? config->ContourConfig : AreaDrawingConfig::Contour{};
    const float offset = contour.SegmentOffset;
    const float offsetWidth = contour.SegmentOffset + contour.SegmentWidth;

    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;
    for (const auto& [cell, mask] : m_RuntimeGridInfo) {
        const auto [shapeMask, turns] = StaticDef::CellVUTData()[mask];
        const CellInfo& shape = StaticDef::Shape(shapeMask);
        const auto first = static_cast<std::uint32_t>(vertices.size());
        for (const std::uint8_t ref : shape.VerticesRef) {
            const PointInfo& point = GetPointInfo(ref, turns);
            const float push = point.NeedWidth ? offsetWidth : offset;
            const Vector3 dir = point.OffsetDirection;
            // Near-edge points are pushed by the offset, far-edge points by offset plus width.
            // With the defaults, cell x 12, origin x 10, point x 0 and direction x 1 give 12 - 10
            // + 0 + 0.1 = 2.1 near the set and 2.3 on the far edge.
            vertices.emplace_back(static_cast<float>(cell.x) - origin.x + point.Position.x + (dir.x * push),
                                  -origin.y + (dir.y * push),
                                  static_cast<float>(cell.y) - origin.z + point.Position.z + (dir.z * push));
            uvs.push_back(point.UV);
        }
        for (const std::uint8_t triangle : shape.Triangles) {
            // Shape triangles count from the shape's own first vertex: after a first cell with 4
            // vertices, local index 2 becomes 6.
            indices.push_back(first + triangle);
        }
    }
    mesh->Clear();
    mesh->SetSubMeshCount(1);
    mesh->SetVertices(std::move(vertices));
    mesh->SetUvs(0, std::move(uvs));
    mesh->SetTriangles(std::move(indices), 0);
}

} // namespace Q7::ScriptGame::City
