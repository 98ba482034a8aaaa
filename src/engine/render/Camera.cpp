/*
 * Derives matrices from the node's pose and the camera's fields, and converts points between
 * world, viewport and pixels with them. No result is cached, so a change to the node or a field
 * shows in the next call. Pixel conversions go through the viewport ones, which rest on Projection
 * and use FlipZ to pass between the node's +z view and the projection's -z view. Main and All read
 * the RenderScene list that OnEnable and OnDisable maintain.
 */
#include "engine/render/Camera.h"

#include "engine/host/Screen.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ViewportPoints.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

using viewport::FlipZ;
using viewport::Unproject;

// TargetTexture, PostImage and the overrides given to SetAspect and SetProjection are not
// registered here, so they exist only at run time.
void Camera::RegisterType()
{
    ReflectEnum<CameraClear>("CameraClear", {{"SolidColor", CameraClear::SolidColor},
                                             {"DepthOnly", CameraClear::DepthOnly},
                                             {"Nothing", CameraClear::Nothing}});
    ReflectEnum<CameraRenderType>("CameraRenderType", {{"Base", CameraRenderType::Base},
                                                       {"Overlay", CameraRenderType::Overlay},
                                                       {"Reflection", CameraRenderType::Reflection}});
    Reflect<Camera, Component>("Camera")
        .Field("Orthographic", &Camera::Orthographic)
        .Field("FieldOfView", &Camera::FieldOfView)
        .Field("OrthographicSize", &Camera::OrthographicSize)
        .Field("NearClipPlane", &Camera::NearClipPlane)
        .Field("FarClipPlane", &Camera::FarClipPlane)
        .Field("CullingMask", &Camera::CullingMask)
        .Field("Depth", &Camera::Depth)
        .Field("Clear", &Camera::Clear)
        .Field("BackgroundColor", &Camera::BackgroundColor)
        .Field("RenderType", &Camera::RenderType)
        .Field("Stack", &Camera::Stack)
        .Field("RenderPostProcessing", &Camera::RenderPostProcessing);
}

// Takes the first match in the order of the scene's list, not by Depth; null when no enabled
// camera has the tag.
Ref<Camera> Camera::Main()
{
    for (Camera* camera : RenderScene::I().Cameras()) {
        if (camera->GetNode()->Tag == "MainCamera") {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Ref<Camera>> Camera::All()
{
    const std::vector<Camera*>& enabled = RenderScene::I().Cameras();
    std::vector<Ref<Camera>> cameras(enabled.begin(), enabled.end());
    // Sorts a copy, so the scene's own list keeps its order. The sort is stable: cameras of equal
    // depth stay in the order of that list.
    std::ranges::stable_sort(cameras, {}, [](const Ref<Camera>& camera) { return camera->Depth; });
    return cameras;
}

int Camera::PixelWidth() const
{
    return TargetTexture ? TargetTexture->Width() : Screen::Width();
}

int Camera::PixelHeight() const
{
    return TargetTexture ? TargetTexture->Height() : Screen::Height();
}

Rect Camera::PixelRect() const
{
    return {0, 0, static_cast<float>(PixelWidth()), static_cast<float>(PixelHeight())};
}

float Camera::Aspect() const
{
    const Rect pixels = PixelRect();
    return m_Aspect.value_or(pixels.width / pixels.height);
}

Matrix4x4 Camera::WorldToCamera() const
{
    const Node& node = *GetNode();
    // Applied from right to left: move the camera to the origin, undo its rotation, then mirror z.
    // A point 5 units ahead ends at z = -5.
    return Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::Rotate(node.Rotation().Inverse()) *
           Matrix4x4::Translate(-node.Position());
}

Matrix4x4 Camera::Projection() const
{
    // The override replaces everything below, so the lens fields and Aspect no longer affect the
    // matrix.
    if (m_Projection) {
        return *m_Projection;
    }
    if (!Orthographic) {
        return Matrix4x4::Perspective(FieldOfView, Aspect(), NearClipPlane, FarClipPlane);
    }
    // A size of 5 at an aspect of 1.6 gives a view 16 units wide and 10 high.
    const float halfWidth = OrthographicSize * Aspect();
    return Matrix4x4::Ortho(-halfWidth, halfWidth, -OrthographicSize, OrthographicSize, NearClipPlane, FarClipPlane);
}

Frustum Camera::ViewFrustum() const
{
    return Frustum(Projection() * WorldToCamera());
}

bool Camera::SeesLayer(int layer) const
{
    // The range test must come first, as shifting a 32-bit value by a negative count or by 32 and
    // more is undefined. A mask of 5 shows layers 0 and 2.
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(CullingMask) >> layer & 1) != 0;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& point) const
{
    const Node& node = *GetNode();
    const Vector3 local = node.InverseTransformDirection(point - node.Position());
    const Vector4 clip = Projection() * Vector4(FlipZ(local), 1);
    // In a perspective view, w is 0 for a point level with the camera, which has no place on the
    // screen; this avoids dividing by it.
    if (clip.w == 0) {
        return Vector3::Zero;
    }
    // Maps clip coordinates from -1..1 to 0..1, so the centre lands on 0.5. The z is taken from
    // before the projection, and is negative behind the camera.
    return {clip.x / clip.w / 2 + 0.5f, clip.y / clip.w / 2 + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& point) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(point));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& point) const
{
    const Node& node = *GetNode();
    return node.Position() + node.TransformDirection(FlipZ(Unproject(Projection(), point)));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& point) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(point));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& point) const
{
    const Rect pixels = PixelRect();
    // On a target of 800 by 600, pixel (400, 150) becomes (0.5, 0.25); z passes through unchanged.
    return {point.x / pixels.width, point.y / pixels.height, point.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& point) const
{
    const Rect pixels = PixelRect();
    return {point.x * pixels.width, point.y * pixels.height, point.z};
}

Ray Camera::ViewportPointToRay(Vector2 point) const
{
    const Node& node = *GetNode();
    const Matrix4x4 projection = Projection();
    // The same viewport point is unprojected at both clip distances, and the ray runs from one
    // result to the other. This serves both kinds of projection: perspective rays spread out,
    // orthographic ones stay parallel.
    const Vector3 nearest = FlipZ(Unproject(projection, Vector3(point, NearClipPlane)));
    const Vector3 furthest = FlipZ(Unproject(projection, Vector3(point, FarClipPlane)));
    return {node.Position() + node.TransformDirection(nearest), node.TransformDirection(furthest - nearest)};
}

Ray Camera::ScreenPointToRay(Vector2 point) const
{
    return ViewportPointToRay(ScreenToViewportPoint(Vector3(point)).XY());
}

void Camera::Render()
{
    RenderPipeline::DrawCamera(*this);
}

void Camera::OnEnable()
{
    RenderScene::I().Add(*this);
}

void Camera::OnDisable()
{
    RenderScene::I().Remove(*this);
}

} // namespace engine
