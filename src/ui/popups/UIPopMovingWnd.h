#pragma once

#include "base/math/Vector3.h"
#include "ui/popups/PopupPlacement.h"
#include "ui/window/UIData.h"
#include "ui/window/UIWnd.h"

#include <cstdint>

namespace engine {
class Camera;
} // namespace engine

namespace QEL::UI {

class UIPopMovingBaseData : public UIData
{
public:
    /// What the pop-up is about.
    std::int64_t EntityId = 0;
    TipsArrowDir ArrowDir = TipsArrowDir::Auto;
};

/// The base of a pop-up that points at something on the map, and keeps doing so while the map's camera moves.
///
/// Its template has the panel "centre_other", anchored at the bottom left, and the nodes "arrow_left", "arrow_right",
/// "arrow_top" and "arrow_bottom" in "ContArrows" or "centre_other/cont_arrows". A hook that a subclass overrides calls
/// the one here. Main thread only.
class UIPopMovingWnd : public UIWnd
{
public:
    /// Places the panel if the map's view has moved, and lets the camera follow. It runs by itself in every frame.
    virtual void UpdateMapPos();
    /// The same on any side and without `MapOffset` or the camera.
    void UpdatePVEPos();
    /// Places the panel now, without `MapOffset`.
    void UpdatePopPos();
    /// Points at a position in canvas units.
    void UpdatePopPos(Vector2 uiPos);
    void UpdateWhenContentSizeChanged();
    /// Looks up the panel and its arrows again.
    void InitUI();

    static Ref<Camera> GetCamera();

    // The anchor: a node, else a world position. A screen position that is not zero overrides where either is seen.
    Ref<Node> RefTransform;
    Vector3 RefPosition;
    Vector3 UIPosition;
    /// Added to the node's position.
    Vector3 MapOffset;
    /// The gap between the anchor and the panel, in canvas units.
    float ArrowOffset = 100;
    /// Flies the camera to the anchor once the window has loaded, and has it follow from there.
    bool IsFollowTarget = false;
    float CatchDuration = 0;

protected:
    UIPopMovingWnd();

    void OnSetInitData() override;
    void OnLoad() override;
    void OnShown() override;
    void Update(float deltaTime) override;

    /// Whether the panel is also placed in frames in which the map's view rests.
    virtual bool UpdateWhenViewCenterStop() const { return false; }
    virtual bool NeedControlArrow() const { return true; }

    std::int64_t m_EntityId = 0;

private:
    void InitContentNode();
    void InitArrowNode();
    void MeasureContent();
    void Begin();
    bool HasAnchor() const;
    Vector3 WorldAnchor(Vector3 offset) const;
    /// Whether a placement is due. If so, the present view counts as the last one placed for.
    bool TakeViewChange();
    void PointAtWorld(Vector3 position, TipsArrowDir sides);
    void PointAt(Vector2 uiPos, TipsArrowDir sides);

    Ref<RectTransform> contentTransform;
    Vector2 m_ContentSize;
    PopupArrows m_Arrows;
    TipsArrowDir m_ArrowDir = TipsArrowDir::Auto;
    Vector3 m_LastViewCenter;
    /// The camera has arrived at the anchor.
    bool m_canFollwTarget = false;
};

} // namespace QEL::UI
