#pragma once

#include "base/math/Vector3.h"
#include "engine/ui/canvas/Canvas.h"
#include "game/Fwd.h"
#include "game/kit/widget/MenuClearance.h"
#include "game/kit/widget/UnifyWidgetTypes.h"
#include "ui/view/UIView.h"

#include <functional>
#include <map>
#include <vector>

namespace engine {
class RectTransform;
} // namespace engine

namespace Q7::ScriptGame {

/// The canvas of the screen-space widgets, behind the windows: the bubbles under `GoMiddle`, the menus in front of
/// them under `GoTop`.
struct UIWidgetsRootView : UIView
{
    UIWidgetsRootView() : UIView("Widget/ui_widgets_roots") {}

    UIBind<engine::Canvas> Canvas{this, ""};
    UIBind<engine::Node> GoMiddle{this, "GoMiddle"};
    UIBind<engine::Node> GoTop{this, "GoTop"};
};

/// Owns the two canvases of the widgets and places the shown ones each late frame: world-space widgets face the
/// camera, screen-space ones follow the screen point of their world position and scale with the camera's height.
/// Main thread only.
class UnifyWidgetRoot final : public Object
{
public:
    using FollowTarget = std::function<Vector3()>;

    void Init();
    void DeInit();

    /// Puts a new view object under the canvas of its space, in its layer.
    void SetChild(const Ref<engine::Node>& go, bool isWorldSpace, WidgetLayer layer = WidgetLayer::Middle);
    void InitPos(const Ref<engine::Node>& go, Vector3 position, bool isWorldSpace);
    void SetPos(const Ref<engine::Node>& go, Vector3 position, bool isWorldSpace);
    void SetFollowTarget(const Ref<engine::Node>& go, FollowTarget target) { m_ViewFollowTarget[go.Get()] = target; }
    void RemoveFollowTarget(const Ref<engine::Node>& go) { m_ViewFollowTarget.erase(go.Get()); }
    void SetSurroundTarget(const Ref<engine::Node>& go, Vector3 centre, bool isWorldSpace);
    void RemoveSurroundTarget(const Ref<engine::Node>& go) { m_ViewSurroundTarget.erase(go.Get()); }
    /// Drops the position, follow target and surround centre of a view object.
    void Forget(const Ref<engine::Node>& go);

    bool IsShown(const Ref<engine::Node>& go) const;
    void AddShown(const Ref<engine::Node>& go, bool isWorldSpace);
    void RemoveShown(const Ref<engine::Node>& go);
    /// The screen's rectangles, in pixels, that the HUD's bands take and that bubbles give way to; empty for none.
    void SetCoveredAreas(std::vector<Rect> areas) { m_CoveredAreas = std::move(areas); }

    float UICurScale() const { return m_UICurScale; }
    const Ref<engine::Node>& WorldSpaceRoot() const { return m_WorldSpaceRoot; }
    const Ptr<UIWidgetsRootView>& UIRoot() const { return m_UIRoot; }
    /// What keeps the buttons of the open menus clear; a screen element over them can ask it whether to give way.
    const MenuClearance& Clearance() const { return m_MenuClearance; }

    /// Where a widget stands around a centre: as far from it as before, on the side of the camera.
    static Vector3 PosToSurroundPos(Vector3 position, Vector3 centre, Vector3 cameraPosition);

private:
    void LateTick(float dt);
    bool GetFinalPosByView(const Ref<engine::Node>& go, Vector3& position, bool isChange);
    /// The cameras and the screen widgets' plane as they stand in one frame, worked out once for all its widgets.
    struct ScreenView;
    void UIWidgetSyncPos(const Ref<engine::Node>& go);
    void UIWidgetSyncPos(const Ref<engine::Node>& go, const ScreenView& view);
    void UIWidgetSyncScale(float height);
    void PlaceOnce(const Ref<engine::Node>& go, bool isWorldSpace);
    void ClearMenus();

    std::map<const engine::Node*, Vector3> m_ViewPos;
    std::map<const engine::Node*, FollowTarget> m_ViewFollowTarget;
    std::map<const engine::Node*, Vector3> m_ViewSurroundTarget;
    std::vector<Ref<engine::Node>> m_WorldSpaceChildren;
    std::vector<Ref<engine::Node>> m_UIChildren;
    std::vector<Rect> m_CoveredAreas;
    Ref<engine::Node> m_Root;
    Ref<engine::Node> m_WorldSpaceRoot;
    Ref<engine::Canvas> m_WorldSpaceCanvas;
    Ptr<UIWidgetsRootView> m_UIRoot;
    Ref<engine::RectTransform> m_UIRootRect;
    MenuClearance m_MenuClearance;
    float m_CameraHeight = 0;
    float m_UICurScale = 0;
    bool IsCameraChange = false;
};

} // namespace Q7::ScriptGame
