/*
 * Keeps a panel pointing at an anchor on the map. Each frame compares the map's look-at point with
 * the one last placed for. If a placement is due, the anchor is projected through the map's
 * camera, scaled to canvas units and handed to `CalcPopupPos` with the panel's stored size. That
 * size is measured on loading and on showing, so a later change of the content takes effect only
 * through `UpdateWhenContentSizeChanged` or another measurement.
 */
#include "ui/popups/UIPopMovingWnd.h"

#include "core/scene/Hierarchy.h"
#include "engine/render/Camera.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/rect/RectTransform.h"
#include "map/view/IMapView.h"
#include "ui/helpers/Geometry.h"

namespace QEL::UI {

using Map::IMapView;

UIPopMovingWnd::UIPopMovingWnd()
{
    m_BlockDrag = false;
}

Ref<Camera> UIPopMovingWnd::GetCamera()
{
    return IMapView::Current().MapCamera();
}

void UIPopMovingWnd::OnSetInitData()
{
    m_MaskClickThrough = true;
    // Without data of this type the id stays 0 and the arrow may go on any side.
    if (const Ptr<UIPopMovingBaseData> data = InitData.As<UIPopMovingBaseData>()) {
        m_EntityId = data->EntityId;
        m_ArrowDir = data->ArrowDir;
    }
}

void UIPopMovingWnd::OnLoad()
{
    InitUI();
    UpdateEnable = true;
    // After the load hooks of the subclass, which may be what sets the anchor.
    UILoaded = {this, [this, earlier = UILoaded] {
                    // `earlier` is a copy taken before the assignment. Calling `UILoaded` itself
                    // here would run this same function again without end.
                    earlier();
                    Begin();
                }};
}

void UIPopMovingWnd::OnShown()
{
    // The content may have changed its size since loading. This only stores the new size, which
    // the next placement uses.
    MeasureContent();
}

void UIPopMovingWnd::Update(float /*deltaTime*/)
{
    if (gameObject) {
        UpdateMapPos();
    }
}

void UIPopMovingWnd::InitUI()
{
    InitContentNode();
    InitArrowNode();
}

void UIPopMovingWnd::InitContentNode()
{
    // The template must have this node, since measuring and placing both dereference it.
    contentTransform = GetComponent<RectTransform>("centre_other");
    MeasureContent();
}

void UIPopMovingWnd::InitArrowNode()
{
    const auto find = [](const Ref<Node>& root, std::string_view name) {
        return root ? Common::FindTransformInChild(root, name) : nullptr;
    };
    Ref<Node> arrows = find(gameObject, "ContArrows");
    // The second name is searched for only inside the panel. If neither is found, all four arrows
    // stay null and the placement skips them.
    if (!arrows) {
        arrows = find(contentTransform->GetNode(), "cont_arrows");
    }
    m_Arrows = {.Left = find(arrows, "arrow_left"),
                .Right = find(arrows, "arrow_right"),
                .Top = find(arrows, "arrow_top"),
                .Bottom = find(arrows, "arrow_bottom")};
}

void UIPopMovingWnd::MeasureContent()
{
    // A fitter inside a fitter needs a second round.
    LayoutRebuilder::RebuildNow(*contentTransform);
    LayoutRebuilder::RebuildNow(*contentTransform);
    m_ContentSize = contentTransform->Size();
}

void UIPopMovingWnd::Begin()
{
    constexpr float kFlightSeconds = 0.3f;
    if (IsFollowTarget && HasAnchor()) {
        const Vector3 anchor = WorldAnchor(MapOffset);
        // Until the flight reports its arrival, `UpdateMapPos` places the panel but leaves the
        // camera alone, so that following does not compete with the flight.
        IMapView::Current().MoveCameraToTarget(anchor.x, anchor.z, kFlightSeconds,
                                               {this, [this] { m_canFollwTarget = true; }});
    }
    UpdateMapPos();
}

void UIPopMovingWnd::UpdateMapPos()
{
    if (!TakeViewChange()) {
        return;
    }
    const Vector3 anchor = WorldAnchor(MapOffset);
    PointAtWorld(anchor, m_ArrowDir);
    if (m_canFollwTarget) {
        IMapView::Current().StartFollowTarget(anchor.x, anchor.z, CatchDuration);
    }
}

void UIPopMovingWnd::UpdatePVEPos()
{
    if (TakeViewChange()) {
        PointAtWorld(WorldAnchor({}), TipsArrowDir::Auto);
    }
}

void UIPopMovingWnd::UpdatePopPos()
{
    if (HasAnchor()) {
        // Recorded so that the next frame does not place the panel again, with `MapOffset` this
        // time, while the view rests.
        m_LastViewCenter = IMapView::Current().GetLookAtPosition();
        PointAtWorld(WorldAnchor({}), m_ArrowDir);
    }
}

void UIPopMovingWnd::UpdatePopPos(Vector2 uiPos)
{
    PointAt(uiPos, m_ArrowDir);
}

void UIPopMovingWnd::UpdateWhenContentSizeChanged()
{
    // Reads the size as it stands, without forcing a layout. It is stored before the placement,
    // which works from the stored value.
    const Vector2 size = contentTransform->Size();
    if (!Approximately(size.x, m_ContentSize.x) || !Approximately(size.y, m_ContentSize.y)) {
        m_ContentSize = size;
        UpdatePopPos();
    }
}

bool UIPopMovingWnd::HasAnchor() const
{
    // A position of exactly zero counts as not set, so an anchor at the world's origin has to be
    // given as a node.
    return RefTransform || RefPosition != Vector3::Zero || UIPosition != Vector3::Zero;
}

Vector3 UIPopMovingWnd::WorldAnchor(Vector3 offset) const
{
    return RefTransform ? RefTransform->Position() + offset : RefPosition;
}

bool UIPopMovingWnd::TakeViewChange()
{
    const Vector3 centre = IMapView::Current().GetLookAtPosition();
    // Asking uses the change up: a second call at the same view returns false unless
    // `UpdateWhenViewCenterStop` says otherwise. Without an anchor nothing is recorded, so a move
    // of the view made meanwhile still counts once there is one.
    if (!HasAnchor() || (centre == m_LastViewCenter && !UpdateWhenViewCenterStop())) {
        return false;
    }
    m_LastViewCenter = centre;
    return true;
}

void UIPopMovingWnd::PointAtWorld(Vector3 position, TipsArrowDir sides)
{
    // A screen position needs neither the world position nor a camera. Without either a screen
    // position or a camera, the panel stays where it is.
    const bool isOnScreen = UIPosition != Vector3::Zero;
    if (isOnScreen || GetCamera()) {
        const Vector3 screenPoint = isOnScreen ? UIPosition : GetCamera()->WorldToScreenPoint(position);
        PointAt(Vector2::Scale(screenPoint.XY(), UIHelper::GetCanvasScreenScale(gameObject)), sides);
    }
}

void UIPopMovingWnd::PointAt(Vector2 uiPos, TipsArrowDir sides)
{
    // An empty set of arrows leaves the nodes in the template as they are, neither shown nor
    // hidden.
    UIHelper::CalcPopupPos(*contentTransform, NeedControlArrow() ? m_Arrows : PopupArrows(),
                           {.Anchor = uiPos,
                            .PanelSize = m_ContentSize,
                            .WindowSize = rectTransform->Size(),
                            .ArrowOffset = ArrowOffset,
                            .ArrowDir = sides});
}

} // namespace QEL::UI
