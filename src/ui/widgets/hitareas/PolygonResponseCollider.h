#pragma once

#include "base/math/Vector3.h"
#include "core/Fwd.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace QEL::UI {

/// A hit area of free shape: a polygon on its node, cast from the main camera onto the ground, where it covers what
/// the player sees under it. Ground points are (x, z). It does not follow the camera. Main thread only.
class PolygonResponseCollider : public Component
{
public:
    static void RegisterType();

    /// Where the main camera's ray through a point meets the ground; the origin if it does not.
    static Vector3 GetPlaneProjectionPoint(Vector3 worldPoint);

    /// The polygon on the ground.
    const std::vector<Vector2>& GetPolygon();
    void ApplyWorldPoints();
    /// Whether a ground point lies strictly inside the circle around the polygon.
    bool FastCheckCollision(Vector2 point) const { return (point - m_Center).SqrMagnitude() < m_SqrRadius; }

    /// The polygon in the node's own space.
    std::vector<Vector2> UVPoints;
    /// Whether it is cast anew whenever the node has moved.
    bool AutoApply = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Update() override;

    std::vector<Vector2> m_WorldPoints;
    Vector2 m_Center;
    float m_SqrRadius = 0;
    bool m_IsStale = false;
    std::uint32_t m_AppliedAtPose = 0;
};

} // namespace QEL::UI
