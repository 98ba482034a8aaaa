#pragma once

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

private:
    std::vector<Ref<engine::CanvasGroup>> m_Hidden;
};

} // namespace Q7::ScriptGame
