#pragma once

#include "base/math/Rect.h"
#include "engine/scene/Component.h"
#include "game/Fwd.h"

#include <vector>

namespace Q7::ScriptGame {

/// Lets the edge arrows stand over its node and everything below it, which they otherwise keep clear of. Its template
/// says why beside it.
class LocatorMayCover final : public Component
{
public:
    static void RegisterType();
};

/// What the edge arrows keep clear of: every part of a shown window of the HUD's order that takes taps or draws
/// something, so that a button, alert, badge or countdown added to a HUD is kept clear with nothing to list. A part
/// under `LocatorMayCover`, or faded out by its canvas group, is left out. Main thread only.
class LocatorKeepOut
{
public:
    /// The parts as they stand now, as rectangles of the plane of the windows' world, window after window. Each
    /// window's are kept until something in it changes or it moves (`Node::SubtreeChanges`, `Node::PoseVersion`),
    /// since the arrows ask in every frame and a HUD changes seldom.
    static const std::vector<Rect>& Areas();
    /// The parts of the window under `root`, as `Areas` finds them.
    static void AddAreas(const Node& root, std::vector<Rect>& areas);
};

} // namespace Q7::ScriptGame
