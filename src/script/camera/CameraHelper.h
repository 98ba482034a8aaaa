#pragma once

#include "engine/input/Touch.h"
#include "script/camera/CameraDef.h"

#include <optional>

/// The steps that the touch modes share. Each works on a proposed state of the camera and leaves it as it was when the
/// view rays of the fingers miss the ground, or when the result would not be a number.
namespace Q7::ScriptCore::CameraHelper {

/// Where the view ray through a screen point meets the ground; none when it misses.
std::optional<Vector3> GroundPoint(Vector2 screenPos);

/// One finger: the ground under it stays under it.
void UpdateMove(Vector2 endScreenPos, Vector2 deltaScreenPos, CameraModifyInfo& camInfo);
/// Two fingers: zoom about the ground between them, with the pan of the one that moved less. False when the step
/// refused the frame (fingers that did not move or lie too close, a ground that the view misses) and left the camera.
bool UpdateMoveScale(const Touch& touch0, const Touch& touch1, CameraModifyInfo& info);

/// After a move: lets the camera be pushed past the scene's range with growing resistance. True when a correction is
/// pending, which `UpdateCorrectionMove` then glides out.
bool UpdateCorrectionResistance(CameraModifyInfo& target, float& correctionTime, Vector3& fixVec);
/// Takes back the share of this frame's move that grows as the camera goes past its range.
void CalcOverLineLimit(const RangeBound& range, CameraModifyInfo& target, Vector3& fixVec);
/// With no finger down: glides the pending correction out over its time.
void UpdateCorrectionMove(float dt, CameraModifyInfo& target, float& fixTime, Vector3& fixVec);

/// The angle in degrees between two screen vectors; 0 when either has no length.
float AngleBetween(Vector2 a, Vector2 b);

} // namespace Q7::ScriptCore::CameraHelper
