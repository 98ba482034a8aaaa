#pragma once

#include "base/math/Color.h"
#include "base/math/Matrix4x4.h"
#include "base/math/Ray.h"
#include "base/math/Rect.h"
#include "base/math/Vector3.h"
#include "base/object/Callback.h"
#include "engine/render/Frustum.h"
#include "engine/scene/Component.h"

#include <optional>
#include <vector>

namespace engine {

class RenderTexture;

enum class CameraClear
{
    SolidColor,
    /// Keeps the picture of the cameras before it.
    DepthOnly,
    Nothing,
};

enum class CameraRenderType
{
    Base,
    /// Draws only as part of a base camera's stack, over that camera's picture.
    Overlay,
    /// Draws only when asked, what another camera's surfaces mirror; never in a frame of its own.
    Reflection,
};

/// Looks along its node's +z. Conversions always use the current pose and settings; their z is the distance in front of
/// the camera, in world units. Viewport points run from (0, 0) at the bottom left to (1, 1). Main thread only.
class Camera : public Component
{
public:
    static void RegisterType();

    /// The first enabled camera whose node is tagged "MainCamera".
    static Ref<Camera> Main();
    /// The enabled cameras, by rising depth.
    static std::vector<Ref<Camera>> All();

    int PixelWidth() const;
    int PixelHeight() const;
    Rect PixelRect() const;
    float Aspect() const;
    /// None follows the target's shape again.
    void SetAspect(std::optional<float> aspect) { m_Aspect = aspect; }

    /// Into a space in which the camera looks along -z. The node's scale plays no part.
    Matrix4x4 WorldToCamera() const;
    Matrix4x4 Projection() const;
    /// None goes back to the projection that the fields describe.
    void SetProjection(const std::optional<Matrix4x4>& projection) { m_Projection = projection; }
    Frustum ViewFrustum() const;
    bool SeesLayer(int layer) const;

    Vector3 WorldToViewportPoint(const Vector3& point) const;
    Vector3 WorldToScreenPoint(const Vector3& point) const;
    Vector3 ViewportToWorldPoint(const Vector3& point) const;
    Vector3 ScreenToWorldPoint(const Vector3& point) const;
    Vector3 ScreenToViewportPoint(const Vector3& point) const;
    Vector3 ViewportToScreenPoint(const Vector3& point) const;
    /// The ray starts on the near plane.
    Ray ViewportPointToRay(Vector2 point) const;
    Ray ScreenPointToRay(Vector2 point) const;

    /// Draws now, without its stack, into its target texture or else the frame. It need not be enabled.
    void Render();

    bool Orthographic = false;
    /// Vertical, in degrees.
    float FieldOfView = 60;
    /// Half the height of the view, in world units.
    float OrthographicSize = 5;
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000;
    /// One bit for each layer.
    int CullingMask = -1;
    /// Base cameras draw by rising depth.
    float Depth = 0;
    CameraClear Clear = CameraClear::SolidColor;
    Color BackgroundColor{0, 0, 0, 1};
    CameraRenderType RenderType = CameraRenderType::Base;
    /// The overlay cameras that draw after this one.
    std::vector<Ref<Camera>> Stack;
    /// Empty for the screen.
    Ptr<RenderTexture> TargetTexture;
    /// Draws the full-screen effects of the enabled volumes over its picture, before the cameras of its stack.
    bool RenderPostProcessing = false;
    /// When set, the camera draws into a temporary texture of its target's size, over what the target held unless
    /// it clears to its colour; then this gets that picture and the target (none for the frame), into which it puts
    /// the picture, changed or not, with `Graphics::Blit`.
    Callback<void(const Ptr<RenderTexture>& source, const Ptr<RenderTexture>& destination)> PostImage;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<float> m_Aspect;
    std::optional<Matrix4x4> m_Projection;
};

} // namespace engine
