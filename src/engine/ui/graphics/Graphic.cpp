/*
 * Holds the colour and material of a UI element and passes its mesh and material to the
 * CanvasRenderer of its node. Setters and changes of the rectangle or hierarchy just set marks and
 * queue the graphic, and Rebuild does the work in the pre-render phase. A graphic that is off
 * takes no marks, so OnEnable marks everything.
 */
#include "engine/ui/graphics/Graphic.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasRenderer.h"
#include "engine/ui/canvas/RebuildRegistry.h"
#include "engine/ui/graphics/MeshEffect.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/rect/RectTransform.h"

#include <utility>

namespace engine {
namespace {

/// The local point nearest to another that falls on a corner of a screen pixel.
Vector2 SnapToPixel(Vector2 local, const RectTransform& rect, const Camera* camera)
{
    const Vector3 world = rect.GetNode()->LocalToWorld().MultiplyPoint3x4(Vector3(local));
    // Without a camera, world units are taken as screen pixels.
    const Vector2 screen = (camera ? camera->WorldToScreenPoint(world) : world).XY();
    return rect.ScreenToLocal({Round(screen.x), Round(screen.y)}, camera).value_or(local);
}

} // namespace

void Graphic::RegisterType()
{
    Reflect<Graphic, UiComponent>("Graphic")
        .Property("Color", &Graphic::GetColor, &Graphic::SetColor)
        .Field("Material", &Graphic::m_Material)
        .Field("RaycastTarget", &Graphic::RaycastTarget)
        .Requires<CanvasRenderer>();
}

Ptr<Material> Graphic::DefaultMaterial()
{
    return Material::Default(Shader::kUi);
}

void Graphic::SetColor(Color color)
{
    if (Assign(m_Color, color)) {
        NoteChange();
        SetVerticesDirty();
    }
}

Ptr<Material> Graphic::GetMaterial() const
{
    // The field stays empty while the default is in use, so clearing the material brings the
    // default back.
    return m_Material ? m_Material : DefaultMaterial();
}

void Graphic::SetMaterial(Ptr<Material> material)
{
    if (Assign(m_Material, std::move(material))) {
        SetMaterialDirty();
    }
}

Ptr<Texture> Graphic::MainTexture() const
{
    const Ptr<Material> material = GetMaterial();
    if (Ptr<Texture> texture = material ? material->MainTexture() : nullptr) {
        return texture;
    }
    return Texture2D::White();
}

void Graphic::SetVerticesDirty()
{
    NoteChange();
    if (IsActiveAndEnabled()) {
        m_AreVerticesDirty = true;
        QueueIfDirty();
        VerticesDirtied();
    }
}

void Graphic::SetMaterialDirty()
{
    if (IsActiveAndEnabled()) {
        m_IsMaterialDirty = true;
        QueueIfDirty();
    }
}

void Graphic::SetLayoutDirty()
{
    if (IsActiveAndEnabled()) {
        LayoutRebuilder::MarkForRebuild(GetRectTransform());
    }
}

void Graphic::SetAllDirty()
{
    SetLayoutDirty();
    SetMaterialDirty();
    SetVerticesDirty();
}

void Graphic::Rebuild(RebuildPhase phase)
{
    // A culled graphic leaves before its marks are cleared, so the work is still pending for a
    // later call.
    if (phase != RebuildPhase::PreRender || !IsActiveAndEnabled() || GetCanvasRenderer().IsCulled()) {
        return;
    }
    // The marks are cleared first, so that one set during the work asks for another round.
    if (std::exchange(m_IsMaterialDirty, false)) {
        UpdateMaterial();
    }
    if (std::exchange(m_AreVerticesDirty, false)) {
        UpdateGeometry();
    }
}

// Told even while it is off, for what was worked out from what it shows: its colour, its text. A graphic that draws
// nothing has no vertices to dirty, and still tells its colour.
void Graphic::NoteChange() const
{
    if (const Ref<Node>& node = GetNode()) {
        node->NoteChange();
    }
}

Canvas* Graphic::GetCanvas() const
{
    return Canvas::Above(*GetNode());
}

CanvasRenderer& Graphic::GetCanvasRenderer() const
{
    // Looked up on first use and then kept, so a call may add a component to the node.
    if (!m_Renderer) {
        m_Renderer = GetNode()->GetOrAddComponent<CanvasRenderer>();
    }
    return *m_Renderer;
}

Rect Graphic::PixelSnappedRect() const
{
    const RectTransform& rect = GetRectTransform();
    const Canvas* const canvas = GetCanvas();
    // A canvas in world space is seen from changing places, so its corners have no lasting pixels
    // to snap to.
    if (!canvas || !canvas->IsPixelPerfect() || canvas->Mode() == CanvasMode::WorldSpace) {
        return rect.LocalRect();
    }
    const Camera* const camera = canvas->EventCamera().Get();
    const Vector2 min = SnapToPixel(rect.LocalRect().Min(), rect, camera);
    // The corners are snapped separately and the size follows from them. At one unit to a pixel,
    // edges at 10.4 and 20.6 become 10 and 21, and the width grows from 10.2 to 11.
    return {min, SnapToPixel(rect.LocalRect().Max(), rect, camera) - min};
}

void Graphic::OnRectChanged()
{
    SetVerticesDirty();
    // While layout is being rebuilt, the change comes from the layout itself, and marking it again
    // would ask for yet another round. The vertices need the new size either way.
    if (!RebuildRegistry::IsRebuildingLayout()) {
        SetLayoutDirty();
    }
}

void Graphic::OnHierarchyChanged()
{
    // A new place in the hierarchy can mean another canvas and another layout above, so nothing
    // worked out before is relied on.
    SetAllDirty();
}

void Graphic::OnEnable()
{
    UiComponent::OnEnable();
    // The raycast search finds the graphic of a node through this entry, so a graphic that is off
    // takes no hits.
    Parts().OwnGraphic = this;
    // Added now, since a node must not get new components while it is being drawn.
    GetCanvasRenderer();
    SetAllDirty();
}

void Graphic::OnDisable()
{
    // Another graphic enabled later on the same node may have taken the entry. What the renderer
    // shows is then no longer this one's to clear.
    if (Parts().OwnGraphic == this) {
        Parts().OwnGraphic = nullptr;
        if (m_Renderer) {
            m_Renderer->Clear();
        }
    }
    UiComponent::OnDisable();
    // Marked directly, since SetLayoutDirty does nothing for a graphic that is not active and
    // enabled.
    LayoutRebuilder::MarkForRebuild(GetRectTransform());
}

void Graphic::FillMesh(UiVertexBuffer& buffer)
{
    // One quad over the snapped rectangle, with texture coordinates from 0 to 1, shows the whole
    // texture once.
    const Rect area = PixelSnappedRect();
    buffer.AddQuad(area.Min(), area.Max(), m_Color, Vector2::Zero, Vector2::One);
}

void Graphic::UpdateGeometry()
{
    UiVertexBuffer buffer;
    const Vector2 size = GetRectTransform().Size();
    // A negative size leaves the buffer empty, but the steps below still run, so that SetMesh
    // replaces the old mesh. A size of zero is still filled.
    if (size.x >= 0 && size.y >= 0) {
        FillMesh(buffer);
    }
    // Each effect works on what the one before it left in the buffer, so their order on the node
    // matters.
    for (const Ref<MeshEffect>& effect : GetNode()->GetComponents<MeshEffect>()) {
        if (effect && effect->IsActiveAndEnabled()) {
            effect->ModifyMesh(buffer);
        }
    }
    GetCanvasRenderer().SetMesh(std::move(buffer));
}

void Graphic::UpdateMaterial()
{
    GetCanvasRenderer().SetMaterial(GetMaterial(), MainTexture());
}

void Graphic::QueueIfDirty()
{
    if (m_AreVerticesDirty || m_IsMaterialDirty) {
        RebuildRegistry::QueueGraphic(*this, *this);
    }
}

} // namespace engine
