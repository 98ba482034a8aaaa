#pragma once

#include "base/math/Curve.h"
#include "engine/assets/Asset.h"
#include "map/Fwd.h"

namespace QEL::Map {

/// The clip offset of the map camera as a function of its height.
class CameraClipPlaneSetting final : public Asset
{
public:
    Curve clipCurve;
};

/// How the map camera's look-at distance and pitch follow its height.
class CameraZoomCurveSetting final : public Asset
{
public:
    Curve forwardDistanceCurveBelow;
    Curve forwardDistanceCurveAbove;
    float curveMovementSplitHeight = 0;
    float curveMovementMaxHeight = 0;
    Curve focusToTargetCurve;
    Curve horizontalRotationSpeedCurve;
};

} // namespace QEL::Map
