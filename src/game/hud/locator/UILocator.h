#pragma once

#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "engine/scene/Component.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QEL::UI {
class QELImage;
class QELText;
} // namespace QEL::UI

namespace Q7::ScriptGame {

/// An arrow at the edge of the screen that points at a target out of view, and moves the camera there when tapped.
/// It hides while the target is in view, stands clear of the HUD, and gives way to the buttons of an open ring and to
/// the bubbles over the world. Main thread only.
class UILocatorComponent final : public Component
{
public:
    static void RegisterType();

    /// How far the arrow stands in from the edge that its ray met.
    float Offset = 50;
    int TextUpdateIntervalMs = 200;
    Ref<QELText> Text;
    Ref<QELImage> Icon;
    /// The arrow's image, which takes the taps.
    Ref<QELImage> Cursor;
    /// A target switched off counts as in view.
    bool ShowOnlyTargetActive = true;

    void EnableLocator(const Ref<Node>& target, int displayKey);
    void DisableLocator();
    void SetActive(bool active);
    void UpdateText() {}
    /// Places the arrow for this frame.
    void UpdateLocator(float deltaTime);

    bool Running() const { return m_Running; }
    const Ref<Node>& Target() const { return m_Target; }
    bool TargetInView() const { return m_TargetInView; }

private:
    bool CheckActive();
    void PointAtTarget();
    void UpdateCursor(Vector3 dir);
    /// How far along its ray the arrow stands clear of the parts of the HUD that it would cover, counted as a hit on
    /// the edges is; none when the ray passes them all within its reach.
    std::optional<float> ReachClearOfTheHud(Vector2 from, Vector2 towards) const;
    /// Half the width and height, in the windows' world, of the arrow turned along a direction, as a box that holds
    /// it.
    Vector2 HalfExtentAlong(Vector2 towards) const;
    /// While the arrow stands over a button of an open ring or over a bubble, it fades out and lets the taps through
    /// to them.
    void GiveWayToWidgets();
    void OnCursorClick();

    bool m_Running = false;
    Ref<Node> m_Target;
    bool m_TargetInView = false;
    Vector3 m_LastDir = Vector3::Forward;
    /// The count of the boxes' changes when the arrow was last placed: where the boxes that its ray meets have moved,
    /// come or gone since, as a HUD button that shows under it, it is placed again.
    std::uint64_t m_PlacedAmong = 0;
    /// The parts of the HUD that the arrow stood clear of when it was last placed.
    std::vector<Rect> m_PlacedClearOf;
    bool m_ListenerAdded = false;
};

struct UILocatorView : UIView
{
    UILocatorView() : UIView("Locator/UILocator") {}

    UIBind<Node> GoLocator{this, "Locator", false};
};

/// The layer of the edge arrows. Its edges carry the colliders that the arrows' rays meet. Main thread only.
///
///     const Ref<UILocatorComponent> arrow = UILocator::StartLocator(balloon, displayKey);
///     UILocator::EndLocator(arrow);
class UILocator final : public UIWndOf<UILocatorView>
{
public:
    UILocator();

    /// Opens the layer if need be, and points a free arrow at the target.
    static Ref<UILocatorComponent> StartLocator(const Ref<Node>& target, int displayKey);
    Ref<UILocatorComponent> DoStartLocator(const Ref<Node>& target, int displayKey);
    static void EndLocator(const Ref<UILocatorComponent>& locator);
    static void DoEndLocator(const Ref<UILocatorComponent>& locator);

    const std::vector<Ref<UILocatorComponent>>& Locators() const { return m_Locators; }

protected:
    void OnLoad() override;

private:
    std::vector<Ref<UILocatorComponent>> m_Locators;
};

} // namespace Q7::ScriptGame
