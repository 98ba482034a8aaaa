/*
 * Finds the hit area under a ground point by testing the registered colliders in order, first by
 * their circle and then by their polygon. Both polygon tests count the edges that lie to the right
 * of the point and differ only in how they treat points on the outline.
 */
#include "ui/widgets/hitareas/PolygonResponseMgr.h"

#include "base/object/Immortal.h"
#include "ui/widgets/hitareas/PolygonResponseCollider.h"

#include <algorithm>

namespace QEL::UI {

namespace {

/// `crosses` is given each edge with its lower end first.
template <class Crosses>
bool CrossesOddly(std::span<const Vector2> polygon, Crosses crosses)
{
    bool isOdd = false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i];
        // The modulo joins the last corner to the first. An empty polygon never gets here and
        // contains nothing.
        const Vector2 b = polygon[(i + 1) % polygon.size()];
        isOdd ^= a.y < b.y ? crosses(a, b) : crosses(b, a);
    }
    return isOdd;
}

/// Positive left of a rising edge, and 0 on its line.
float Side(Vector2 point, Vector2 low, Vector2 high)
{
    return (point.y - low.y) * (high.x - low.x) - (point.x - low.x) * (high.y - low.y);
}

} // namespace

PolygonResponseMgr& PolygonResponseMgr::GetInstance()
{
    return Immortal<PolygonResponseMgr>();
}

bool PolygonResponseMgr::PosInPolygon3(Vector2 point, std::span<const Vector2> polygon)
{
    return CrossesOddly(polygon, [point](Vector2 low, Vector2 high) {
        // The half-open range counts a corner shared by two rising edges once and drops level
        // edges. In a square from 0 to 2, point (0,1) crosses only the right edge and is inside;
        // (2,1) crosses none.
        return low.y <= point.y && point.y < high.y && Side(point, low, high) > 0;
    });
}

bool PolygonResponseMgr::PosInPolygon2(Vector2 point, std::span<const Vector2> polygon)
{
    return CrossesOddly(polygon, [point](Vector2 low, Vector2 high) {
        const bool isUpright = std::abs(low.x - high.x) < 0.001f;
        const bool isInReach = low.y < point.y && point.y <= high.y && point.x <= std::max(low.x, high.x);
        // For an upright edge the reach test has already compared x, so Side is not needed.
        return isInReach && (isUpright || Side(point, low, high) >= 0);
    });
}

void PolygonResponseMgr::RegisterResponseCollider(const Ref<PolygonResponseCollider>& collider)
{
    if (std::ranges::find(m_Colliders, collider) == m_Colliders.end()) {
        m_Colliders.push_back(collider);
    }
}

void PolygonResponseMgr::UnregisterResponseCollider(const Ref<PolygonResponseCollider>& collider)
{
    std::erase(m_Colliders, collider);
}

Ref<PolygonResponseCollider> PolygonResponseMgr::GetResponseCollider(Vector2 point) const
{
    const auto found = std::ranges::find_if(m_Colliders, [point](const Ref<PolygonResponseCollider>& collider) {
        // The circle goes first because it is cheap and spares most points the walk along the
        // edges.
        return collider && collider->FastCheckCollision(point) && PosInPolygon3(point, collider->GetPolygon());
    });
    return found != m_Colliders.end() ? *found : nullptr;
}

} // namespace QEL::UI
