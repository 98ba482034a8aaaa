#pragma once

#include "base/math/Matrix4x4.h"
#include "base/math/Quaternion.h"
#include "base/math/Ray.h"
#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "game/Fwd.h"

#include <deque>
#include <optional>

namespace engine {
class Camera;
class Node;
class RectTransform;
} // namespace engine

namespace Q7::ScriptGame {

/// A camera's view as it stands when this is made, for the many points that the widgets project in one frame: the
/// same figures as the camera's own `WorldToScreenPoint` and `ScreenPointToRay`, with what every point shares (the
/// camera's pose, its projection and the target's size) worked out once rather than for each point.
class ScreenProjector
{
public:
    explicit ScreenProjector(const engine::Camera& camera);

    const engine::Camera* Camera() const { return m_Camera; }
    Vector3 WorldToScreenPoint(const Vector3& point) const;
    Ray ScreenPointToRay(Vector2 point) const;

private:
    const engine::Camera* m_Camera;
    Vector3 m_Position;
    Quaternion m_Rotation;
    Quaternion m_ToLocal;
    Matrix4x4 m_Projection;
    Rect m_Pixels;
    float m_Near;
    float m_Far;
};

/// The projectors of the cameras that one pass over the widgets meets, each made at its first use. A pass holds it
/// only while no camera moves.
class ScreenProjectors
{
public:
    /// None for no camera.
    const ScreenProjector* Of(const engine::Camera* camera);
    /// Forgets them, for a pass after the cameras may have moved.
    void Clear() { m_Made.clear(); }

private:
    /// A deque, so that what `Of` gave stays where it is while others are made.
    std::deque<ScreenProjector> m_Made;
};

/// A rectangle's plane as it stands when this is made, for the screen points that one frame maps into it: the same
/// figures as `RectTransform::ScreenToLocal`, with the plane's axes worked out once.
class ScreenToRect
{
public:
    ScreenToRect(const engine::RectTransform& rect, const ScreenProjector* camera);
    std::optional<Vector2> ToLocal(Vector2 screenPoint) const;

private:
    const ScreenProjector* m_Camera;
    bool m_Orthographic = false;
    Vector3 m_XAxis;
    Vector3 m_YAxis;
    Vector3 m_Normal;
    Vector3 m_Pivot;
    float m_Area = 0;
};

} // namespace Q7::ScriptGame
