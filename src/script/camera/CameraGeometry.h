#pragma once

#include "base/object/Ref.h"
#include "script/camera/CameraDef.h"

#include <optional>

namespace engine {
class Camera;
}

/// The geometry of a camera over level ground.
namespace Q7::ScriptCore::CameraGeometry {

/// Where the ray through a viewport point meets the level plane at a height.
std::optional<Vector3> GetPointWithViewRayToPlane(const Ref<Camera>& camera, Vector2 viewport, float xzPlane = 0);

/// The same for the middle of the view of a state that the camera need not be in.
std::optional<Vector3> GetLookAtPointOnXZPlane(const CameraModifyInfo& info, float xzPlane = 0);

/// The displacement that brings a state back into a range. None when it does not look at the ground.
std::optional<Vector3> CalcBoundaryCorrection(const RangeBound& range, const CameraModifyInfo& target);

/// The direction, in the camera's level frame, of the edge that a viewport point is close to. The sides win.
std::optional<Vector3> CheckViewportCloseToViewEdge(Vector2 viewportPos, float viewPercent);

/// The state after an orbit about the vertical through `xzPoint`.
CameraModifyInfo CalcCameraPositionWithRotateMap(CameraModifyInfo info, Vector3 xzPoint, float degree);

} // namespace Q7::ScriptCore::CameraGeometry
