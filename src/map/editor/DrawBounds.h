#pragma once

#include "base/math/Bounds.h"
#include "base/math/Color.h"
#include "engine/scene/Component.h"
#include "map/Fwd.h"

namespace QEL::Map {

/// A box that an editor outlines for a map object: the map's layer viewports and its view hang one on their debug
/// objects. The game never draws it. Main thread.
class DrawBounds final : public Component
{
public:
    static void RegisterType();

    /// The box in world space: `bounds` as it stands, or carried by the node's transform when it is local.
    Bounds OutlinedBounds() const;

    Bounds bounds;
    Color color = Color::White;
    bool worldSpace = true;
};

/// Outlines its node's renderer and, on request, the whole object, in an editor. Main thread.
class DrawRendererBounds final : public Component
{
public:
    static void RegisterType();

    /// Measures the whole object where it stands into `wholeBounds`; nothing while `calculateBounds` is off.
    void CalculateBounds();

    Bounds wholeBounds;
    bool calculateBounds = false;
};

} // namespace QEL::Map
