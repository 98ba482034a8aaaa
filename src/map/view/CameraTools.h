#pragma once

#include "base/math/Plane.h"
#include "base/math/Ray.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <array>

namespace engine {
class Camera;
} // namespace engine

namespace QEL::Map {

/// Where a camera looks on a plane. Main thread only.
class CameraTools
{
public:
    /// The corners of the view, bottom left, bottom right, top right, top left, and its centre.
    using Corners = std::array<Vector3, 5>;

    /// In front of the camera and inside its viewport rectangle; the depth is not tested.
    static bool IsInCameraView(Vector3 worldPos, const Camera& camera);
    /// Writes where the viewport's corners and centre meet the plane, in that order; stops at the first ray that
    /// misses it, whose entry becomes the zero vector, and then answers false.
    static bool GetPlaneCorners(const Plane& plane, const Camera& camera, Corners& corners);
    static bool GetPlaneCorners(Vector3 normal, Vector3 planePoint, const Camera& camera, Corners& corners);
    /// The zero vector and false when the ray runs parallel to the plane or away from it.
    static bool GetRayPlaneIntersection(const Plane& plane, const Ray& ray, Vector3& intersection);
    static bool GetRayPlaneIntersection(Vector3 normal, Vector3 planePoint, const Ray& ray, Vector3& intersection);
};

} // namespace QEL::Map
