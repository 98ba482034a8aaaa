/*
 * Shows a single rounded frame on one node, which the first draw makes and later draws reuse with
 * a new mesh. The material is loaded once and outlives DeleteDrawEditorLine, which removes just
 * the node. A parent must be set before drawing.
 */
#include "map/lines/TerritoryEditorLine.h"

#include "core/app/GameConfig.h"
#include "core/resource/ResourceMgr.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "map/lines/RoundedFrameMesh.h"

namespace QEL::Map {

TerritoryEditorLine& TerritoryEditorLine::GetInstance()
{
    static TerritoryEditorLine instance;
    return instance;
}

void TerritoryEditorLine::DrawEditorLine(const RectInt& rect, Color colorSet, Color outlineColorSet, float lineHeight,
                                         float density)
{
    if (!editorGameObjectParent) {
        return;
    }
    if (!mEditorGameObject) {
        mEditorGameObject = Node::Create("EditorLine");
        mEditorGameObject->AddComponent<MeshRenderer>();
    }
    // A failed load leaves this null, so the next draw tries again; meanwhile the frame is still
    // built, with a null material.
    if (!objClone) {
        objClone = ResourceMgr::LoadMaterial(GameConfig::MapResOther + "Territory/Material/territory_line_active.mat");
    }
    const Ref<MeshRenderer> renderer = mEditorGameObject->GetComponent<MeshRenderer>();
    if (objClone) {
        if (objClone->HasProperty("_Color")) {
            objClone->SetColor("_Color", colorSet);
        }
        if (objClone->HasProperty("_Color2")) {
            objClone->SetColor("_Color2", outlineColorSet);
        }
    }
    renderer->SetSharedMaterial(objClone);
    // Set on each draw, so a parent changed since the last one takes effect here.
    mEditorGameObject->SetParent(editorGameObjectParent);

    const Ptr<Mesh> mesh = New<Mesh>();
    mesh->Name = " TerritoryEditorLine";
    // The frame is a temporary: its lists move into the mesh, and `point_count` is read afresh, so
    // a change to it shows at the next draw.
    RoundedFrameMesh(rect, lineHeight, density, point_count).ApplyTo(*mesh);
    renderer->SetSharedMesh(mesh);
}

void TerritoryEditorLine::DeleteDrawEditorLine()
{
    if (mEditorGameObject) {
        DestroyImmediate(mEditorGameObject);
    }
    // Without this reset the next draw would depend on how a reference to a destroyed node tests;
    // null makes it create a new node.
    mEditorGameObject = nullptr;
}

} // namespace QEL::Map
