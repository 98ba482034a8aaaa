#pragma once

#include "base/math/Color.h"
#include "base/math/Vector3.h"
#include "engine/scene/Component.h"
#include "map/Fwd.h"

namespace engine {
class LineRenderer;
} // namespace engine

namespace QEL::Map {

/// Outlines a box of the world in one colour, for looking at regions while debugging: a thin line along its twelve
/// edges, on a line renderer of the component's node. Main thread.
class DrawRegion final : public Component
{
public:
    static void RegisterType();
    /// Line width in world units.
    static constexpr float kLineWidth = 0.5f;

    void Init(Vector3 center, Vector3 size, Color color);

    Vector3 center() const { return mCenter; }
    Vector3 size() const { return mSize; }
    Color color() const { return mColor; }
    const Ref<engine::LineRenderer>& line() const { return mLine; }

private:
    Color mColor = Color::White;
    Vector3 mCenter;
    Vector3 mSize;
    Ref<engine::LineRenderer> mLine;
};

} // namespace QEL::Map
