#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "core/Fwd.h"

/// Headings and turns, in degrees.
namespace QEL::AngleTool {

/// 0 along +z, 90 along +x.
float DirToAngle(const Vector3& direction);

/// 0 along +y, 90 along +x.
float DirToAngle(Vector2 direction);

/// The shortest turn, in (-180, 180].
float AngleOffset(float from, float to);

/// Turns towards `to` by at most `step`.
float AngleStep(float from, float to, float step);

/// Turns by `referStep` for every `referOffset` that is left, so the turn slows as it ends.
float AngleStepSmoothly(float from, float to, float referStep, float referOffset);

} // namespace QEL::AngleTool
