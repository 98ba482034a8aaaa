/*
 * Finds which canvas governs a node and keeps screen-space roots fitted to their display. Lookups
 * climb the parents through the OwnCanvas entry that OnEnable sets and OnDisable clears, and most
 * settings are then read from the root found that way. FitToScreen is the centre of placement: a
 * screen-space root stores its own placement and takes one worked out from the display and camera,
 * and any other canvas gets the stored one back. It runs in the frame's layout phase, after
 * setting changes and after hierarchy changes. A new scale is broadcast to the UI components.
 */
#include "engine/ui/canvas/Canvas.h"

#include "base/object/Immortal.h"
#include "engine/host/Screen.h"
#include "engine/loop/FrameLoop.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/CanvasDrawer.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/RebuildRegistry.h"
#include "engine/ui/rect/RectTransform.h"

#include <cmath>
#include <cstring>

namespace engine {
namespace {

std::vector<Ref<Canvas>>& EnabledCanvases()
{
    return Immortal<std::vector<Ref<Canvas>>>();
}

void FitAllToScreen()
{
    // A copy, because fitting can broadcast to components, and a canvas enabled or disabled
    // meanwhile would change the list under the loop.
    const std::vector<Ref<Canvas>> canvases = EnabledCanvases();
    for (const Ref<Canvas>& canvas : canvases) {
        if (canvas) {
            canvas->FitToScreen();
        }
    }
}

Canvas* CanvasOverParentOf(const Node& node)
{
    // Starts at the parent, so a canvas on the node itself is not found. Together with Above this
    // climbs until a canvas turns up or the parents run out.
    const Node* const parent = node.ParentPointer();
    return parent ? Canvas::Above(*parent) : nullptr;
}

template <typename T>
bool HaveSameBits(const T& a, const T& b)
{
    // Stricter than comparing numbers: 0 and -0 count as different, while a NaN with the same bits
    // counts as equal.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

/// The height of a camera's view at a distance, in world units.
float ViewHeight(const Camera& camera, float distance)
{
    if (camera.Orthographic) {
        return 2 * camera.OrthographicSize;
    }
    // The field of view is the full vertical angle in degrees: 60 at a distance of 100 gives 200 *
    // tan(30°), about 115.5.
    return 2 * std::abs(distance) * std::tan(camera.FieldOfView * kDegToRad / 2);
}

} // namespace

/// A rectangle and its node's pose, relative to the parent.
struct Canvas::Placement
{
    // ScreenPlacement leaves this default in place, which puts the rectangle's middle on the
    // centre it computes.
    Vector2 Pivot{0.5f, 0.5f};
    Vector2 AnchorMin;
    Vector2 AnchorMax;
    Vector2 SizeDelta;
    Vector3 AnchoredPosition;
    Quaternion Rotation;
    Vector3 Scale;
};

// Defined here because the unique_ptr members need CanvasDrawer and Placement to be complete
// types.
Canvas::Canvas() = default;
Canvas::~Canvas() = default;

void Canvas::RegisterType()
{
    ReflectEnum<CanvasMode>("CanvasMode", {{"ScreenSpaceOverlay", CanvasMode::ScreenSpaceOverlay},
                                           {"ScreenSpaceCamera", CanvasMode::ScreenSpaceCamera},
                                           {"WorldSpace", CanvasMode::WorldSpace}});
    Reflect<Canvas, UiComponent>("Canvas")
        .Field("Mode", &Canvas::m_Mode)
        .Field("Camera", &Canvas::m_Camera)
        .Field("PlaneDistance", &Canvas::m_PlaneDistance)
        .Field("SortingOrder", &Canvas::m_SortingOrder)
        .Field("OverrideSorting", &Canvas::m_OverrideSorting)
        .Field("PixelPerfect", &Canvas::m_IsPixelPerfect)
        .Field("DrawsOverScene", &Canvas::m_DrawsOverScene)
        .Field("ReferencePixelsPerUnit", &Canvas::m_ReferencePixelsPerUnit);
}

void Canvas::ForceUpdateAll()
{
    // Fitting comes first, so that rebuilds it causes are still caught by the flush.
    FitAllToScreen();
    RebuildRegistry::Flush();
}

Canvas* Canvas::Above(const Node& node)
{
    const RectTransform* const rect = RectTransform::Of(node);
    // A disabled canvas has no OwnCanvas entry, so the search passes over it to the next one
    // above.
    return rect && rect->Parts().OwnCanvas ? rect->Parts().OwnCanvas : CanvasOverParentOf(node);
}

bool Canvas::IsRoot() const
{
    return !CanvasOverParentOf(*GetNode());
}

const Canvas& Canvas::Root() const
{
    const Canvas* const parent = CanvasOverParentOf(*GetNode());
    return parent ? parent->Root() : *this;
}

const Canvas& Canvas::SortingCanvas() const
{
    // With a root A, a nested B that overrides sorting and a C inside B, C sorts by B and B by
    // itself.
    const Canvas* const parent = m_OverrideSorting ? nullptr : CanvasOverParentOf(*GetNode());
    return parent ? parent->SortingCanvas() : *this;
}

CanvasMode Canvas::Mode() const
{
    return Root().m_Mode;
}

void Canvas::SetMode(CanvasMode mode)
{
    // Written to this canvas even when it is nested. Mode keeps answering with the root's value
    // until this canvas becomes a root itself.
    m_Mode = mode;
    FitToScreen();
}

Ref<Camera> Canvas::GetCamera() const
{
    return Root().m_Camera;
}

void Canvas::SetCamera(Ref<Camera> camera)
{
    m_Camera = std::move(camera);
    FitToScreen();
}

float Canvas::PlaneDistance() const
{
    return Root().m_PlaneDistance;
}

void Canvas::SetPlaneDistance(float distance)
{
    m_PlaneDistance = distance;
    FitToScreen();
}

float Canvas::ScaleFactor() const
{
    return Root().m_ScaleFactor;
}

float Canvas::ReferencePixelsPerUnit() const
{
    return Root().m_ReferencePixelsPerUnit;
}

bool Canvas::IsPixelPerfect() const
{
    return Root().m_IsPixelPerfect;
}

bool Canvas::DrawsOverScene() const
{
    const Canvas& root = Root();
    return root.m_Mode == CanvasMode::WorldSpace && root.m_DrawsOverScene;
}

void Canvas::SetPixelPerfect(bool pixelPerfect)
{
    if (Assign(m_IsPixelPerfect, pixelPerfect)) {
        AnnounceChange();
    }
}

int Canvas::SortingOrder() const
{
    return SortingCanvas().m_SortingOrder;
}

void Canvas::SetSortingOrder(int order)
{
    // 40000, for example, becomes -25536.
    m_SortingOrder = static_cast<std::int16_t>(order);
}

Ref<Camera> Canvas::EventCamera() const
{
    const Canvas& root = Root();
    // An overlay ignores a camera that was set. Only a world-space root falls back on the main
    // camera; a camera-mode root without one gets null and so counts as an overlay.
    if (root.m_Mode == CanvasMode::ScreenSpaceOverlay) {
        return nullptr;
    }
    return root.m_Mode == CanvasMode::WorldSpace && !root.m_Camera ? Camera::Main() : root.m_Camera;
}

bool Canvas::IsOverlay() const
{
    return Mode() != CanvasMode::WorldSpace && !EventCamera();
}

Vector2 Canvas::DisplaySize() const
{
    const Ref<Camera> camera = EventCamera();
    return camera ? camera->PixelRect().Size() : Screen::Size();
}

bool Canvas::IsShown() const
{
    const Ref<Camera> camera = EventCamera();
    // Without a camera only an overlay is shown, so a world-space canvas stays hidden when there
    // is no main camera either.
    return camera ? camera->SeesLayer(Root().GetNode()->Layer()) : IsOverlay();
}

void Canvas::FitToScreen()
{
    if (!IsActiveAndEnabled()) {
        return;
    }
    const float scaleBefore = m_ScaleFactor;
    if (m_Mode != CanvasMode::WorldSpace && IsRoot()) {
        FillDisplay();
    } else if (const std::unique_ptr<Placement> own = std::move(m_OwnPlacement)) {
        m_ScaleFactor = 1;
        Place(*own);
    }
    // If the broadcast comes back to this canvas through OnHierarchyChanged, the second fit finds
    // the scale unchanged and announces nothing, which ends the recursion.
    if (m_ScaleFactor != scaleBefore) {
        AnnounceChange();
    }
}

void Canvas::OnHierarchyChanged()
{
    FitToScreen();
}

void Canvas::OnEnable()
{
    // Hooks the fitting into the layout phase once, when the first canvas is enabled.
    [[maybe_unused]] static const CallbackId joined = FrameLoop::On(FramePhase::Layout).Add(FitAllToScreen);
    static int lastSequence = 0;
    UiComponent::OnEnable();
    Parts().OwnCanvas = this;
    EnabledCanvases().emplace_back(this);
    m_Sequence = ++lastSequence;
    m_Drawer = std::make_unique<CanvasDrawer>(*this);
    // Comes last, because components that react look up their canvas and must find this one
    // registered, with its drawer.
    AnnounceChange();
}

void Canvas::OnDisable()
{
    m_Drawer.reset();
    std::erase(EnabledCanvases(), Ref<Canvas>(this));
    // Cleared before the announcement, so that components below already find the next canvas
    // above, or none.
    Parts().OwnCanvas = nullptr;
    UiComponent::OnDisable();
    AnnounceChange();
}

void Canvas::AnnounceChange()
{
    RectTransform::Broadcast(*GetNode(), &UiComponent::OnHierarchyChanged);
}

void Canvas::FillDisplay()
{
    const Vector2 display = DisplaySize();
    // With no area there is nothing to fit, and a height of 0 would end up as a divisor. The
    // previous placement stays.
    if (display.x <= 0 || display.y <= 0) {
        return;
    }
    // Stored only on the first fit; later the current placement is already the fitted one.
    if (!m_OwnPlacement) {
        m_OwnPlacement = std::make_unique<Placement>(CurrentPlacement());
    }
    const Ref<CanvasScaler> scaler = GetNode()->GetComponent<CanvasScaler>();
    // Must be set before ScreenPlacement, which divides the display by it.
    m_ScaleFactor = scaler && scaler->Enabled() ? scaler->ScaleFor(display) : 1;
    Place(ScreenPlacement(display));
}

Canvas::Placement Canvas::CurrentPlacement() const
{
    const RectTransform& rect = GetRectTransform();
    // Rotation and scale are local, so restoring them later is relative to whichever parent the
    // node then has.
    return {rect.Pivot(),           rect.AnchorMin(),          rect.AnchorMax(),
            rect.SizeDelta(),       rect.AnchoredPosition3D(), GetNode()->LocalRotation(),
            GetNode()->LocalScale()};
}

Canvas::Placement Canvas::ScreenPlacement(Vector2 display) const
{
    Placement placement;
    // A display of 1920 x 1080 at a scale factor of 2 gives a rectangle of 960 x 540. As an
    // overlay it is scaled by 2 about (960, 540) and covers the display again.
    placement.SizeDelta = display / m_ScaleFactor;

    Vector3 centre(display / 2);
    float scale = m_ScaleFactor;
    if (const Ref<Camera> camera = EventCamera()) {
        placement.Rotation = camera->GetNode()->Rotation();
        centre = camera->GetNode()->Position() + placement.Rotation * Vector3::Forward * m_PlaneDistance;
        // World units for one canvas unit: an orthographic size of 5 shows a height of 10, so a
        // canvas 500 units high gets 0.02.
        scale = ViewHeight(*camera, m_PlaneDistance) / placement.SizeDelta.y;
    }
    placement.Scale = Vector3::One * scale;

    // Everything so far is in world space, while the node stores values relative to its parent. A
    // parent scale of 0 on an axis cannot be divided out, so that axis becomes 0.
    if (const Ref<Node> parent = GetNode()->Parent()) {
        centre = parent->InverseTransformPoint(centre);
        placement.Rotation = parent->Rotation().Inverse() * placement.Rotation;
        const Vector3 parentScale = parent->LossyScale();
        for (const int axis : {0, 1, 2}) {
            placement.Scale[axis] = parentScale[axis] != 0 ? scale / parentScale[axis] : 0;
        }
    }
    const RectTransform* const parentRect = GetRectTransform().ParentRect();
    // The anchored position counts from the parent rectangle's minimum corner: with that corner at
    // (-100, -50), a centre of (0, 0) becomes (100, 50).
    placement.AnchoredPosition = centre - Vector3(parentRect ? parentRect->LocalRect().Min() : Vector2::Zero);
    return placement;
}

void Canvas::Place(const Placement& placement)
{
    RectTransform& rect = GetRectTransform();
    Node& node = *GetNode();
    // Writing an unchanged pose would still have the whole window work out its matrices again.
    if (!HaveSameBits(node.LocalRotation(), placement.Rotation)) {
        node.SetLocalRotation(placement.Rotation);
    }
    if (!HaveSameBits(node.LocalScale(), placement.Scale)) {
        node.SetLocalScale(placement.Scale);
    }
    rect.SetAnchors(placement.AnchorMin, placement.AnchorMax);
    rect.SetPivot(placement.Pivot);
    rect.SetSizeDelta(placement.SizeDelta);
    rect.SetAnchoredPosition3D(placement.AnchoredPosition);
}

} // namespace engine
