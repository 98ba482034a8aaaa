#include "map/lines/TerritoryUnionBattleLine.h"

#include "base/text/Format.h"
#include "core/app/GameConfig.h"
#include "core/resource/ResourceMgr.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"

#include <cmath>
#include <numbers>

namespace QEL::Map {
namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180;

/// The buffers of one frame's mesh as it is built.
struct FrameMesh
{
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> triangles;

    /// A band from its four corners (x, z), with its texture length.
    void AddBand(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, float length)
    {
        const auto i = static_cast<uint32_t>(vertices.size());
        for (const Vector2 p : {p0, p1, p2, p3}) {
            vertices.emplace_back(p.x, 0, p.y);
        }
        triangles.insert(triangles.end(), {i, i + 1, i + 2, i + 3, i + 1, i});
        const float offset = TerritoryUnionBattleLine::offSetLine;
        uvs.insert(uvs.end(), {{offset, 0}, {length + offset, 1}, {length + offset, 0}, {offset, 1}});
    }

    /// A quarter fan of `segments` triangles about `centre`, from `startAngle` degrees on (0 towards +z).
    void AddCorner(Vector2 centre, float startAngle, float radius, int segments, float cornerLength)
    {
        const Vector3 c(centre.x, 0, centre.y);
        const auto arc = [&](int j) {
            const float angle =
                (startAngle + 90.0f * static_cast<float>(j) / static_cast<float>(segments)) * kDegreesToRadians;
            return c + Vector3(std::sin(angle) * radius, 0, std::cos(angle) * radius);
        };
        const float s = cornerLength / static_cast<float>(segments);
        const float offset = TerritoryUnionBattleLine::offSetCorner;
        for (int j = 0; j < segments; ++j) {
            const auto i = static_cast<uint32_t>(vertices.size());
            vertices.insert(vertices.end(), {c, arc(j), arc(j + 1)});
            triangles.insert(triangles.end(), {i, i + 1, i + 2});
            const auto fj = static_cast<float>(j);
            uvs.insert(uvs.end(), {{0.5f * s + s * fj + offset, 1}, {s * fj + offset, 0}, {s * (fj + 1) + offset, 0}});
        }
    }
};

const PropertyId& ColorId()
{
    static const PropertyId id("_Color");
    return id;
}

const PropertyId& Color2Id()
{
    static const PropertyId id("_Color2");
    return id;
}

} // namespace

void TerritoryUnionBattleLine::SetRoot(const Ref<Node>& parent)
{
    m_Parent = Node::Create("UnionBattleLine", parent);
    m_Material =
        ResourceMgr::LoadMaterial(GameConfig::MapResOther + "Territory/Material/territory_line_editor_p2_final.mat");
}

void TerritoryUnionBattleLine::DrawLine(Vector3 pos, const RectInt& rect, Color colorSet, float lineHeight,
                                        float density)
{
    if (!m_Parent) {
        return;
    }
    const Ref<Node> node = Node::Create(Format("EditorLine{0}_{1}", pos.x, pos.z), m_Parent);
    node->SetPosition(pos);
    node->SetLocalEulerAngles({0, c_UnionBattleLandAngle, 0});
    m_Territories.push_back(node);

    const Ref<MeshRenderer> renderer = node->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(m_Material);
    if (m_Material) {
        const Ptr<Material> own = renderer->OwnMaterial();
        if (own->HasProperty(ColorId())) {
            own->SetColor(ColorId(), colorSet);
        }
        if (own->HasProperty(Color2Id())) {
            own->SetColor(Color2Id(), colorSet);
        }
    }
    const Ptr<Mesh> mesh = New<Mesh>();
    mesh->Name = " TerritoryUnionBattleLine";
    mesh->Clear();

    const float h = lineHeight;
    const float k = density / 10;
    const auto xMin = static_cast<float>(rect.XMin());
    const auto yMin = static_cast<float>(rect.YMin());
    const auto xMax = static_cast<float>(rect.XMax());
    const auto yMax = static_cast<float>(rect.YMax());
    const float corner = h * 2 * std::numbers::pi_v<float> * 0.25f * k;
    const float across = (xMax - 2 * h - xMin) * k;
    const float along = (yMax - 2 * h - yMin) * k;

    FrameMesh frame;
    frame.AddBand({xMin + h, yMin}, {xMax - h, yMin + h}, {xMax - h, yMin}, {xMin + h, yMin + h}, across);
    frame.AddBand({xMax - h, yMax}, {xMin + h, yMax - h}, {xMin + h, yMax}, {xMax - h, yMax - h}, across);
    frame.AddBand({xMin, yMax - h}, {xMin + h, yMin + h}, {xMin, yMin + h}, {xMin + h, yMax - h}, along);
    frame.AddBand({xMax, yMin + h}, {xMax - h, yMax - h}, {xMax, yMax - h}, {xMax - h, yMin + h}, along);
    const int segments = point_count + 1;
    frame.AddCorner({xMax - h, yMax - h}, 0, h, segments, corner);
    frame.AddCorner({xMax - h, yMin + h}, 90, h, segments, corner);
    frame.AddCorner({xMin + h, yMin + h}, 180, h, segments, corner);
    frame.AddCorner({xMin + h, yMax - h}, 270, h, segments, corner);

    mesh->SetVertices(std::move(frame.vertices));
    mesh->SetTriangles(std::move(frame.triangles));
    mesh->SetUvs(0, std::move(frame.uvs));
    mesh->RecalculateNormals();
    renderer->SharedMesh = mesh;
}

void TerritoryUnionBattleLine::ClearAllLine()
{
    for (const Ref<Node>& node : m_Territories) {
        Destroy(node);
    }
    m_Territories.clear();
}

} // namespace QEL::Map
