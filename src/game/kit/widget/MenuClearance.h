#pragma once

#include "base/math/Rect.h"
#include "base/object/Ref.h"
#include "game/Fwd.h"

#include <vector>

namespace engine {
class CanvasGroup;
class Node;
} // namespace engine

namespace Q7::ScriptGame {

/// Keeps the buttons of the open menus clear of the bubbles over the world: a bubble that meets one of them on screen
/// fades out and lets taps through, until the menu closes or the bubble moves clear. Main thread only.
class MenuClearance
{
public:
    /// Called each late frame, once the widgets stand where they belong.
    void Update(const std::vector<Ref<engine::Node>>& menus, const std::vector<Ref<engine::Node>>& bubbles);
    /// Gives every bubble that gave way back.
    void Clear();
    /// Whether a node meets, on screen, a button of the menus that were open at the last update.
    bool Crowds(const engine::Node& node) const;
    /// Fades a node out and lets taps through it, or brings it back.
    static void GiveWay(engine::Node& node, bool givingWay);

private:
    std::vector<Rect> m_Buttons;
    std::vector<Ref<engine::CanvasGroup>> m_Hidden;
};

} // namespace Q7::ScriptGame
