/*
 * Tests world points against a camera's view and finds where its viewport rays meet a plane. The
 * overloads that take a normal and a point build a Plane and forward to the others, and the corner
 * search runs each ray through the single-ray test, which writes straight into the caller's array.
 */
#include "map/view/CameraTools.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace QEL::Map {

bool CameraTools::IsInCameraView(Vector3 worldPos, const Camera& camera)
{
    const Vector3 toPoint = worldPos - camera.GetNode()->Position();
    const float length = toPoint.Magnitude();
    // A point at the camera itself has no direction; the zero vector gives a dot product of 0,
    // which the next test refuses.
    const Vector3 direction = length < 0.00001f ? Vector3::Zero : toPoint / length;
    // A perspective projection can also map points behind the camera into the 0..1 square, so the
    // viewport test alone would accept them.
    if (Vector3::Dot(camera.GetNode()->Forward(), direction) <= 0) {
        return false;
    }
    const Vector3 v = camera.WorldToViewportPoint(worldPos);
    return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

bool CameraTools::GetPlaneCorners(const Plane& plane, const Camera& camera, Corners& corners)
{
    static constexpr std::array<Vector2, 5> kViewportPoints = {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1},
                                                               Vector2{0, 1}, Vector2{0.5f, 0.5f}};
    for (size_t i = 0; i < kViewportPoints.size(); ++i) {
        // Entries after a miss keep what they held before the call: if the third ray misses, the
        // last two are untouched.
        if (!GetRayPlaneIntersection(plane, camera.ViewportPointToRay(kViewportPoints[i]), corners[i])) {
            return false;
        }
    }
    return true;
}

bool CameraTools::GetPlaneCorners(Vector3 normal, Vector3 planePoint, const Camera& camera, Corners& corners)
{
    return GetPlaneCorners(Plane(normal, planePoint), camera, corners);
}

bool CameraTools::GetRayPlaneIntersection(const Plane& plane, const Ray& ray, Vector3& intersection)
{
    if (const std::optional<float> distance = plane.Raycast(ray); distance && *distance >= 0) {
        intersection = ray.origin + ray.direction.Normalized() * *distance;
        return true;
    }
    intersection = Vector3::Zero;
    return false;
}

bool CameraTools::GetRayPlaneIntersection(Vector3 normal, Vector3 planePoint, const Ray& ray, Vector3& intersection)
{
    return GetRayPlaneIntersection(Plane(normal, planePoint), ray, intersection);
}

} // namespace QEL::Map
