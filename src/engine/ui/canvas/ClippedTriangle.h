#pragma once

#include "base/math/Rect.h"
#include "engine/ui/graphics/UiVertex.h"

#include <array>
#include <span>

namespace engine {

/// What is left of a triangle inside a rectangle: a convex polygon, or nothing.
class ClippedTriangle
{
public:
    ClippedTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, const Rect& clip);

    std::span<const UiVertex> Corners() const { return {m_Corners.data(), m_Count}; }

private:
    /// Keeps the side of an upright line on which `side` x (position - limit) is not negative.
    void Cut(int axis, float limit, float side);
    void Add(const UiVertex& corner);

    /// Each of the four cuts adds at most one corner.
    std::array<UiVertex, 7> m_Corners;
    std::size_t m_Count = 3;
};

} // namespace engine
