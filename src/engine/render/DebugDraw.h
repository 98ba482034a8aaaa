#pragma once

#include "base/math/Color.h"
#include "base/math/Vector3.h"
#include "engine/Fwd.h"

namespace engine {

/// Lines for developers to see in the world, for the frame in which they are asked for: every camera draws them as thin
/// bars of plain colour. While the switch is off, which it is at the start, nothing is drawn. Main thread only.
class DebugDraw
{
public:
    /// Across a bar, in world units.
    static constexpr float kWidth = 0.1f;
    /// The segments of a circle.
    static constexpr int kCircleSegments = 32;

    static bool Enabled();
    static void SetEnabled(bool enabled);

    static void Line(Vector3 from, Vector3 to, const Color& color);
    /// Three circles of that radius about the centre, one about each axis.
    static void WireSphere(Vector3 centre, float radius, const Color& color);
    /// A circle of that radius about the centre, flat in the ground's plane.
    static void WireCircle(Vector3 centre, float radius, const Color& color);
};

} // namespace engine
