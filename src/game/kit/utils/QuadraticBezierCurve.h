#pragma once

#include "base/math/Vector3.h"
#include "game/Fwd.h"

namespace Q7::ScriptGame {

/// An arc from one point to another through a raised control point, such as the path of a thrown item.
class QuadraticBezierCurve
{
public:
    /// The control point stands over the middle, raised by the distance times `height`.
    QuadraticBezierCurve(Vector3 from, Vector3 to, float height);
    /// The control point stands over the share `bezierPct` of the way.
    QuadraticBezierCurve(Vector3 from, Vector3 to, float bezierPct, float height);

    /// t is not clamped.
    Vector3 EvaluatePos(float t) const;
    /// From -angle at the start to +angle at the end, in degrees.
    float EvaluateAngle(float t) const;

    Vector3 From;
    Vector3 To;
    Vector3 ControlPoint() const { return m_BezierPos; }
    float Angle() const { return m_Angle; }

private:
    void Place(float pct, float height);

    Vector3 m_BezierPos;
    float m_Angle = 0;
};

} // namespace Q7::ScriptGame
