#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/events/PointerData.h"

#include <map>
#include <vector>

namespace engine {

class PointerTracker;
struct Touch;

/// Turns the frame's touches into pointer events for the nodes under them, and keeps the selected node.
/// Of several enabled systems only the current one works. Main thread only.
class EventSystem final : public Component
{
public:
    static void RegisterType();

    /// The system that has been enabled longest, or none.
    static Ref<EventSystem> Current();

    /// Everything that the enabled raycasters find at a screen point, front first.
    std::vector<PointerHit> RaycastAll(Vector2 screenPoint) const;

    /// Whether a finger, or the mouse for the ids -1 to -3, is over something that takes pointer events.
    /// A lifted finger still counts in the frame of its release.
    bool IsPointerOverUi(int pointerId = -1) const;

    Ref<Node> Selected() const { return m_Selected; }
    /// Sends deselect to the old node and select to the new one. Ignored from inside those two events.
    void SetSelected(Ref<Node> node);
    void SetSelected(Ref<Node> node, EventData& cause);

    /// For `seconds` of unscaled time from now, a finger that touches down presses nothing and counts as over the UI
    /// until it lifts, so that neither a node nor the world behind takes it: for what lies under a tap that was meant
    /// for a window that has just gone away by itself.
    void HoldOffPresses(double seconds);

    /// Handles this frame's input. The frame loop calls it.
    void ProcessInput();

    /// How many pixels a press must move to become a drag.
    float DragThreshold = 10;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ProcessTouch(const Touch& touch);
    void ProcessMouse();
    void ProcessKeys();
    PointerHit FrontHit(Vector2 screenPoint) const;

    /// By finger id. A lifted finger stays until the next frame.
    std::map<int, Ptr<PointerTracker>> m_Fingers;
    /// The fingers that touched down while presses were held off, by id, with whether they have lifted. A lifted one
    /// stays until the next frame.
    std::map<int, bool> m_HeldOffFingers;
    double m_HoldOffEnd = 0;
    bool m_IsMouseOverUi = false;
    Ref<Node> m_Selected;
    bool m_IsChangingSelection = false;
};

} // namespace engine
