/*
 * Turns world points into screen pixels and screen points into rays, then meets those rays with a
 * rectangle's plane to get coordinates in that rectangle. A projector copies the camera's pose and
 * projection when it is made, so later camera moves do not reach it. The projectors are cached by
 * camera address until the cache is cleared. The rectangle mapper holds a plain pointer to a
 * projector, so it must not be used after that.
 */
#include "game/kit/widget/ScreenProjector.h"

#include "base/math/Vector4.h"
#include "engine/render/Camera.h"
#include "engine/render/ViewportPoints.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"

#include <cmath>

namespace Q7::ScriptGame {

using engine::viewport::FlipZ;
using engine::viewport::Unproject;

// Members are initialised in the order the class declares them, so `m_Rotation` must stay declared
// before `m_ToLocal`, which is built from it.
ScreenProjector::ScreenProjector(const engine::Camera& camera)
    : m_Camera(&camera),
      m_Position(camera.GetNode()->Position()),
      m_Rotation(camera.GetNode()->Rotation()),
      m_ToLocal(m_Rotation.Inverse()),
      m_Projection(camera.Projection()),
      m_Pixels(camera.PixelRect()),
      m_Near(camera.NearClipPlane),
      m_Far(camera.FarClipPlane)
{}

Vector3 ScreenProjector::WorldToScreenPoint(const Vector3& point) const
{
    const Vector3 local = m_ToLocal * (point - m_Position);
    const Vector4 clip = m_Projection * Vector4(FlipZ(local), 1);
    // The result's z is the distance along the camera's forward axis, not a clip depth. A clip x/w
    // of 0.5 gives 0.5 / 2 + 0.5 = 0.75, or pixel 1440 at a width of 1920. With w 0 the division
    // has no result, and the point becomes all zeros.
    const Vector3 viewport =
        clip.w == 0 ? Vector3::Zero : Vector3{clip.x / clip.w / 2 + 0.5f, clip.y / clip.w / 2 + 0.5f, local.z};
    return {viewport.x * m_Pixels.width, viewport.y * m_Pixels.height, viewport.z};
}

Ray ScreenProjector::ScreenPointToRay(Vector2 point) const
{
    const Vector2 viewport(point.x / m_Pixels.width, point.y / m_Pixels.height);
    // Unprojecting the same point at both clip distances serves perspective and orthographic
    // cameras alike. The ray starts on the near plane and points towards the far one.
    const Vector3 nearest = FlipZ(Unproject(m_Projection, Vector3(viewport, m_Near)));
    const Vector3 furthest = FlipZ(Unproject(m_Projection, Vector3(viewport, m_Far)));
    return {m_Position + m_Rotation * nearest, m_Rotation * (furthest - nearest)};
}

const ScreenProjector* ScreenProjectors::Of(const engine::Camera* camera)
{
    if (!camera) {
        return nullptr;
    }
    for (const ScreenProjector& made : m_Made) {
        if (made.Camera() == camera) {
            return &made;
        }
    }
    return &m_Made.emplace_back(*camera);
}

ScreenToRect::ScreenToRect(const engine::RectTransform& rect, const ScreenProjector* camera)
    : m_Camera(camera), m_Orthographic(camera && camera->Camera()->Orthographic)
{
    const Matrix4x4& toWorld = rect.GetNode()->LocalToWorld();
    m_XAxis = toWorld.MultiplyVector(Vector3::Right);
    m_YAxis = toWorld.MultiplyVector(Vector3::Up);
    // The normal keeps its full length, so `m_Area` is the square of the area the two axes span.
    // `ToLocal` divides by it, which also takes out the rectangle's scale.
    m_Normal = Vector3::Cross(m_XAxis, m_YAxis);
    m_Area = m_Normal.SqrMagnitude();
    m_Pivot = toWorld.Position();
}

std::optional<Vector2> ScreenToRect::ToLocal(Vector2 screenPoint) const
{
    // The steps of RectTransform::ScreenToLocal, in its order.
    const Ray ray = m_Camera ? m_Camera->ScreenPointToRay(screenPoint) : Ray(Vector3(screenPoint), Vector3::Forward);
    const float approach = Vector3::Dot(ray.direction, m_Normal);
    // A ray parallel to the plane never meets it, and a rectangle scaled to nothing has no
    // coordinates. Both would divide by zero below.
    if (approach == 0 || m_Area == 0) {
        return std::nullopt;
    }
    const Vector3 fromPivot = ray.origin - m_Pivot;
    const float distance = -Vector3::Dot(fromPivot, m_Normal) / approach;
    const Vector3 inPlane = fromPivot + ray.direction * distance;
    // Solves inPlane = x * m_XAxis + y * m_YAxis, also for skewed axes. With axes (2,0,0) and
    // (0,3,0) the normal is (0,0,6) and the area 36, so (4,3,0) gives x = 12 * 6 / 36 = 2 and y =
    // 6 * 6 / 36 = 1.
    const Vector2 local{Vector3::Dot(Vector3::Cross(inPlane, m_YAxis), m_Normal) / m_Area,
                        Vector3::Dot(Vector3::Cross(m_XAxis, inPlane), m_Normal) / m_Area};
    // Only a perspective camera rejects a plane behind the ray's start. Without a camera, or with
    // an orthographic one, a negative distance still gives a point.
    const bool isBehindEye = m_Camera && !m_Orthographic && distance < 0;
    if (isBehindEye || !std::isfinite(local.x + local.y)) {
        return std::nullopt;
    }
    return local;
}

} // namespace Q7::ScriptGame
