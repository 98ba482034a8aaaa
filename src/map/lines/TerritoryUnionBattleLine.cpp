/*
 * Draws any number of rounded frames, each on a new node with its own mesh and colour. SetRoot
 * comes first, as it supplies the parent and the material that DrawLine uses; ClearAllLine removes
 * the frames but keeps both, so drawing can go on.
 */
#include "map/lines/TerritoryUnionBattleLine.h"

#include "base/text/Format.h"
#include "core/app/GameConfig.h"
#include "core/resource/ResourceMgr.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "map/lines/RoundedFrameMesh.h"

namespace QEL::Map {
namespace {

// The property ids are made once, at first use, and then reused for every frame.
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
    // The mesh lies in the node's own space, so the frame turns about `pos`: a rectangle from -10
    // to 10 on both axes turns about its centre.
    node->SetLocalEulerAngles({0, c_UnionBattleLandAngle, 0});
    // ClearAllLine destroys exactly the nodes in this list, so each new frame has to be entered.
    m_Territories.push_back(node);

    const Ref<MeshRenderer> renderer = node->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(m_Material);
    if (m_Material) {
        // The colours go to the renderer's own material and not to `m_Material`, which is handed
        // to every frame. It has to be fetched after the shared one is set.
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

    RoundedFrameMesh(rect, lineHeight, density, point_count).ApplyTo(*mesh);
    renderer->SetSharedMesh(mesh);
}

void TerritoryUnionBattleLine::ClearAllLine()
{
    for (const Ref<Node>& node : m_Territories) {
        Destroy(node);
    }
    m_Territories.clear();
}

} // namespace QEL::Map
