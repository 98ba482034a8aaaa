#pragma once

#include "base/math/Rect.h"
#include "base/math/Vector3.h"
#include "base/object/Ref.h"
#include "game/Fwd.h"
#include "game/kit/widget/ScreenProjector.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class CanvasGroup;
class Node;
} // namespace engine

namespace Q7::ScriptGame {

/// The buttons under a few nodes, for a caller that asks in every frame: which they are is found anew under a node only
/// once something under it has changed (`Node::SubtreeChanges`), where they stand on the screen in every call. Main
/// thread only.
class KeptButtons
{
public:
    /// Where the shown buttons under the active nodes stand on the screen, in pixels, node after node.
    const std::vector<Rect>& Of(const std::vector<Ref<engine::Node>>& nodes, ScreenProjectors* projectors = nullptr);

private:
    struct Under
    {
        Ref<engine::Node> Root;
        std::uint32_t Changes = 0;
        /// The node of each button's listener, as a walk below the root lists them.
        std::vector<Ref<engine::Node>> Buttons;
    };

    std::vector<Under> m_Under;
    std::vector<Rect> m_Rects;
};

/// Keeps the buttons of the open menus, and the screen's covered bands, clear of the bubbles over the world: a bubble
/// that meets one of them on screen fades out and lets taps through, until the menu closes or the bubble moves clear.
/// A bubble that takes taps is moved off a covered band first, as little as it takes and within the screen, so that
/// the way in that it offers stays in sight and in reach; it fades only where no such place is near. Main thread only.
class MenuClearance
{
public:
    /// Called each late frame, once the widgets stand where they belong. `covered` are rectangles of the screen, in
    /// pixels, that bubbles keep out of.
    void Update(const std::vector<Ref<engine::Node>>& menus, const std::vector<Ref<engine::Node>>& bubbles,
                const std::vector<Rect>& covered = {});
    /// Gives every bubble that gave way back.
    void Clear();
    /// Whether a node meets, on screen, a button of the menus that were open at the last update, or a bubble that
    /// showed then.
    bool Crowds(const engine::Node& node) const;
    /// Fades a node out and lets taps through it, or brings it back.
    static void GiveWay(engine::Node& node, bool givingWay);
    /// Where a laid-out node stands on the screen, in pixels, through the camera of its canvas.
    static std::optional<Rect> ScreenRectOf(const engine::Node& node);
    /// The same, through the projectors of one pass, which see the cameras as they stood when each was made.
    static std::optional<Rect> ScreenRectOf(const engine::Node& node, ScreenProjectors& projectors);

private:
    /// A bubble moved off a covered band in the last update, where it was put and by how much in the world.
    struct Moved
    {
        Ref<engine::Node> Bubble;
        Vector3 PlacedAt;
        Vector3 By;
    };

    /// Puts back where the last update moved a bubble from, unless it was placed anew since.
    void PutBack();
    /// Moves a bubble that takes taps off the covered areas, within the screen; its extent where it stands then.
    std::optional<Rect> MoveOff(engine::Node& bubble, const Rect& extent, const std::vector<Rect>& covered);

    /// The cameras' views of one update, which moves widgets but no camera.
    ScreenProjectors m_Projectors;
    KeptButtons m_MenuButtons;
    std::vector<Moved> m_Moved;
    std::vector<Rect> m_Buttons;
    /// Where the bubbles that did not give way stood.
    std::vector<Rect> m_Shown;
    std::vector<Ref<engine::CanvasGroup>> m_Hidden;
};

} // namespace Q7::ScriptGame
