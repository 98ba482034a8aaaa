/*
 * Casts the node's polygon onto the ground and keeps the result with a circle around it for quick
 * rejection. Enabling registers the collider and marks it stale, and the next Update does the
 * cast; later casts come from AutoApply or a direct call of ApplyWorldPoints.
 */
#include "ui/widgets/hitareas/PolygonResponseCollider.h"

#include "base/math/Plane.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "ui/widgets/hitareas/PolygonResponseMgr.h"

namespace QEL::UI {

void PolygonResponseCollider::RegisterType()
{
    Reflect<PolygonResponseCollider, Component>("PolygonResponseCollider")
        .Field("UVPoints", &PolygonResponseCollider::UVPoints)
        .Field("AutoApply", &PolygonResponseCollider::AutoApply);
}

Vector3 PolygonResponseCollider::GetPlaneProjectionPoint(Vector3 worldPoint)
{
    const Ref<Camera> camera = Camera::Main();
    // Going through the viewport gives a ray that passes through the same spot on the screen as
    // the point.
    const Ray ray = camera->ViewportPointToRay(camera->WorldToViewportPoint(worldPoint).XY());
    const std::optional<float> distance = Plane(Vector3::Up, 0).Raycast(ray);
    return distance ? ray.GetPoint(*distance) : Vector3::Zero;
}

const std::vector<Vector2>& PolygonResponseCollider::GetPolygon()
{
    // Only the counts are compared, so points edited in place need a call of ApplyWorldPoints.
    if (!UVPoints.empty() && m_WorldPoints.size() != UVPoints.size()) {
        ApplyWorldPoints();
    }
    return m_WorldPoints;
}

void PolygonResponseCollider::ApplyWorldPoints()
{
    m_IsStale = false;
    m_AppliedAtPose = GetNode()->PoseVersion();
    m_WorldPoints.clear();
    m_Center = Vector2::Zero;
    m_SqrRadius = 0;
    for (const Vector2 point : UVPoints) {
        m_WorldPoints.push_back(GetPlaneProjectionPoint(GetNode()->TransformPoint(Vector3(point))).XZ());
        m_Center += m_WorldPoints.back() / static_cast<float>(UVPoints.size());
    }
    // Needs the finished centre, hence a second loop. Corners (0,0), (2,0), (2,2) and (0,2) give
    // centre (1,1) and squared radius 2.
    for (const Vector2 point : m_WorldPoints) {
        m_SqrRadius = std::max(m_SqrRadius, (point - m_Center).SqrMagnitude());
    }
}

void PolygonResponseCollider::OnEnable()
{
    m_IsStale = true;
    PolygonResponseMgr::GetInstance().RegisterResponseCollider(this);
}

void PolygonResponseCollider::OnDisable()
{
    PolygonResponseMgr::GetInstance().UnregisterResponseCollider(this);
}

void PolygonResponseCollider::Update()
{
    if (m_IsStale || (AutoApply && m_AppliedAtPose != GetNode()->PoseVersion())) {
        ApplyWorldPoints();
    }
}

} // namespace QEL::UI
