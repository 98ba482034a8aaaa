/*
 * Walks the node tree below a canvas depth first and writes one draw item for each visible
 * graphic, parents before children, so that the list runs from back to front. Each node gets its
 * own copy of the inherited transform, alpha, clip and stencil depth, and what it changes reaches
 * its subtree but not its siblings. A stencil mask adds two items, one before and one after its
 * children.
 */
#include "engine/ui/canvas/ListDrawItems.h"

#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasRenderer.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/masks/StencilMask.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {
namespace {

/// The stencil buffer's top bit belongs to the scene.
constexpr std::uint8_t kStencilBits = 0x7f;

/// What a node takes over from those above it.
struct Inherited
{
    Matrix4x4 ToCanvas;
    float Alpha = 1;
    // Empty means unclipped, which differs from a clip without area, where nothing shows.
    std::optional<Rect> Clip;
    /// Each stencil mask counts the buffer up inside its shape, and down again after its children.
    int StencilDepth = 0;
};

StencilState AtDepth(int depth, StencilOp change)
{
    return {CompareFunction::Equal, static_cast<std::uint8_t>(depth), change, kStencilBits, kStencilBits};
}

// The result is upright even if the rectangle is turned: a 10 x 10 square at 45 degrees gives a
// box of about 14.1 x 14.1.
Rect BoundsInCanvas(const RectTransform& rect, const Matrix4x4& toCanvas)
{
    // Starting inside out lets the first corner set both ends.
    Vector2 min{kInfinity, kInfinity};
    Vector2 max = -min;
    for (const Vector3 corner : rect.LocalCorners()) {
        const Vector2 point = toCanvas.MultiplyPoint3x4(corner).XY();
        min = Vector2::Min(min, point);
        max = Vector2::Max(max, point);
    }
    return {min, max - min};
}

DrawItem ItemOf(const Graphic& graphic, const Inherited& inherited)
{
    const CanvasRenderer& renderer = graphic.GetCanvasRenderer();
    DrawItem item;
    item.Geometry = &renderer.GetMesh();
    item.MeshVersion = renderer.MeshVersion();
    item.State.ItemMaterial = renderer.GetMaterial().Get();
    item.State.MainTexture = renderer.GetTexture().Get();
    item.ToCanvas = inherited.ToCanvas;
    item.Tint = renderer.Tint().WithAlpha(renderer.Tint().a * inherited.Alpha);
    // A graphic that is not maskable escapes both the clip rectangle and the stencil test, but
    // still fades with its groups.
    if (graphic.IsMaskable()) {
        item.Clip = inherited.Clip;
        if (inherited.StencilDepth > 0) {
            item.State.Stencil = AtDepth(inherited.StencilDepth, StencilOp::Keep);
        }
    }
    return item;
}

class Lister
{
public:
    explicit Lister(std::vector<DrawItem>& items) : m_Items(items) {}

    void AddNode(const Node& node, Inherited inherited)
    {
        const RectTransform* const rect = RectTransform::Of(node);
        const CanvasParts parts = rect ? rect->Parts() : CanvasParts();
        if (parts.Group) {
            inherited.Alpha *= parts.Group->Alpha();
        }
        // Alphas multiply on the way down, so nothing below could become visible again and the
        // whole subtree is skipped.
        if (inherited.Alpha <= 0) {
            return;
        }
        // Done before the graphic is added, so a clipping node clips its own graphic too. Nested
        // clips can only shrink.
        if (parts.Clip) {
            const Rect bounds = BoundsInCanvas(*rect, inherited.ToCanvas);
            inherited.Clip = inherited.Clip ? inherited.Clip->Intersection(bounds) : bounds;
        }

        // AddMasked lists the children itself, between its two items, so this path must not go on
        // to AddChildren.
        if (parts.OwnGraphic && parts.Stencil) {
            AddMasked(node, *parts.OwnGraphic, *parts.Stencil, inherited);
            return;
        }
        if (parts.OwnGraphic) {
            AddGraphic(*parts.OwnGraphic, inherited);
        }
        AddChildren(node, inherited);
    }

private:
    static bool IsDrawnElsewhere(const Node& node)
    {
        const RectTransform* const rect = RectTransform::Of(node);
        return rect && rect->Parts().OwnCanvas && rect->Parts().OwnCanvas->OverrideSorting();
    }

    void AddChildren(const Node& node, const Inherited& inherited)
    {
        for (const Ptr<Node>& child : node.Children()) {
            // A nested canvas that overrides sorting is left out with everything below it.
            if (child->ActiveSelf() && !IsDrawnElsewhere(*child)) {
                Inherited forChild = inherited;
                forChild.ToCanvas = inherited.ToCanvas *
                                    Matrix4x4::TRS(child->LocalPosition(), child->LocalRotation(), child->LocalScale());
                // A node at infinity hides. Listing it would also make every list differ from the last: NaN is not NaN.
                const Vector3 position = forChild.ToCanvas.Position();
                if (std::isfinite(position.x + position.y + position.z)) {
                    AddNode(*child, forChild);
                }
            }
        }
    }

    void AddGraphic(const Graphic& graphic, const Inherited& inherited)
    {
        const CanvasRenderer& renderer = graphic.GetCanvasRenderer();
        // Skips this graphic only; its children are still visited.
        if (!renderer.IsCulled() && renderer.Tint().a > 0 && renderer.GetMesh().VertexCount() > 0) {
            m_Items.push_back(ItemOf(graphic, inherited));
        }
    }

    void AddMasked(const Node& node, const Graphic& shape, const StencilMask& mask, Inherited inherited)
    {
        DrawItem item = ItemOf(shape, inherited);
        item.State.AlphaClip = true;
        // A hidden or culled shape is listed all the same, without colour, because its children
        // need the stencil count.
        item.State.ColorWrite = mask.ShowGraphic && !shape.GetCanvasRenderer().IsCulled();
        // For an outermost mask, the shape raises 0 to 1, the children draw where the buffer
        // equals 1, and the last item lowers 1 to 0 for the siblings that follow.
        item.State.Stencil = AtDepth(inherited.StencilDepth, StencilOp::Increment);
        m_Items.push_back(item);

        ++inherited.StencilDepth;
        AddChildren(node, inherited);

        // The same shape is drawn again only to undo the count; writing colour here would paint
        // over the children.
        item.State.ColorWrite = false;
        item.State.Stencil = AtDepth(inherited.StencilDepth, StencilOp::Decrement);
        m_Items.push_back(item);
    }

    std::vector<DrawItem>& m_Items;
};

} // namespace

void ListDrawItems(const Canvas& canvas, std::vector<DrawItem>& items)
{
    const Node& node = *canvas.GetNode();
    // The canvas node's own transform is not multiplied in, since the items are in its space and
    // the drawer's placement supplies the way to the world.
    Inherited inherited;
    // Starts from the parent because AddNode multiplies in the canvas node's own group; starting
    // at the node would count that one twice.
    inherited.Alpha = node.Parent() ? CanvasGroup::CombinedAlpha(*node.Parent()) : 1;
    Lister(items).AddNode(node, inherited);
}

} // namespace engine
