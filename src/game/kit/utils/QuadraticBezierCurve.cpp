/*
 * Evaluates a quadratic Bezier curve whose control point and angle are worked out once, in the
 * constructors. A later change to From or To bends the path but leaves both as they were.
 */
#include "game/kit/utils/QuadraticBezierCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Q7::ScriptGame {

QuadraticBezierCurve::QuadraticBezierCurve(Vector3 from, Vector3 to, float height) : From(from), To(to)
{
    Place(0.5f, height);
}

QuadraticBezierCurve::QuadraticBezierCurve(Vector3 from, Vector3 to, float bezierPct, float height) : From(from), To(to)
{
    Place(std::clamp(bezierPct, 0.0f, 1.0f), height);
}

void QuadraticBezierCurve::Place(float pct, float height)
{
    m_BezierPos = From + (To - From) * pct;
    // For ends 10 apart and a height of 0.5, the point rises by 5.
    m_BezierPos.y += Vector3::Distance(From, To) * height;
    const Vector3 along = To - From;
    const Vector3 up = m_BezierPos - From;
    const float lengths = along.Magnitude() * up.Magnitude();
    if (lengths < 1e-15f) {
        m_Angle = 0;
        return;
    }
    // Rounding could push the cosine past 1, where acos gives NaN.
    const float cosine = std::clamp(Vector3::Dot(along, up) / lengths, -1.0f, 1.0f);
    m_Angle = std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
}

Vector3 QuadraticBezierCurve::EvaluatePos(float t) const
{
    const float u = 1 - t;
    return From * (u * u) + m_BezierPos * (2 * u * t) + To * (t * t);
}

float QuadraticBezierCurve::EvaluateAngle(float t) const
{
    // With an angle of 30: t = 0 gives -30, 0.5 gives 0, 1 gives 30.
    return std::clamp(t, 0.0f, 1.0f) * 2 * m_Angle - m_Angle;
}

} // namespace Q7::ScriptGame
