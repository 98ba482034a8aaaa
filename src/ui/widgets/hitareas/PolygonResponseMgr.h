#pragma once

#include "base/math/Vector2.h"
#include "core/Fwd.h"

#include <span>
#include <vector>

namespace QEL::UI {

class PolygonResponseCollider;

/// Knows the enabled polygon hit areas, and which of them covers a point of the ground. Main thread only.
class PolygonResponseMgr
{
public:
    static PolygonResponseMgr& GetInstance();

    /// The even-odd rule. Of the outline, the left and lower edges count as inside.
    static bool PosInPolygon3(Vector2 point, std::span<const Vector2> polygon);
    static bool PosInPolygon(Vector2 point, std::span<const Vector2> polygon) { return PosInPolygon3(point, polygon); }
    /// The same, but the right and upper edges count as inside.
    static bool PosInPolygon2(Vector2 point, std::span<const Vector2> polygon);

    void RegisterResponseCollider(const Ref<PolygonResponseCollider>& collider);
    void UnregisterResponseCollider(const Ref<PolygonResponseCollider>& collider);
    /// Of those that contain the point, the one that was registered first.
    Ref<PolygonResponseCollider> GetResponseCollider(Vector2 point) const;

private:
    std::vector<Ref<PolygonResponseCollider>> m_Colliders;
};

} // namespace QEL::UI
