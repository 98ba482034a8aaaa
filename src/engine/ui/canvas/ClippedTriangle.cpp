#include "engine/ui/canvas/ClippedTriangle.h"

#include <utility>

namespace engine {
namespace {

UiVertex Between(const UiVertex& a, const UiVertex& b, float t)
{
    return {Vector3::Lerp(a.Position, b.Position, t), Color::Lerp(a.Color, b.Color, t), Vector2::Lerp(a.Uv, b.Uv, t)};
}

} // namespace

ClippedTriangle::ClippedTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, const Rect& clip)
    : m_Corners{a, b, c}
{
    for (const int axis : {0, 1}) {
        Cut(axis, clip.Min()[axis], 1);
        Cut(axis, clip.Max()[axis], -1);
    }
}

void ClippedTriangle::Cut(int axis, float limit, float side)
{
    const auto corners = m_Corners;
    const std::size_t count = std::exchange(m_Count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const UiVertex& from = corners[i];
        const UiVertex& to = corners[(i + 1) % count];
        const float fromDepth = side * (from.Position[axis] - limit);
        const float toDepth = side * (to.Position[axis] - limit);
        if (fromDepth >= 0) {
            Add(from);
        }
        // Always measured from the inner end, so that two triangles cut their common edge at the very same point.
        if (fromDepth > 0 && toDepth < 0) {
            Add(Between(from, to, fromDepth / (fromDepth - toDepth)));
        } else if (fromDepth < 0 && toDepth > 0) {
            Add(Between(to, from, toDepth / (toDepth - fromDepth)));
        }
    }
}

void ClippedTriangle::Add(const UiVertex& corner)
{
    // Rounding can make a sliver cross a line more than twice.
    if (m_Count < m_Corners.size()) {
        m_Corners[m_Count++] = corner;
    }
}

} // namespace engine
