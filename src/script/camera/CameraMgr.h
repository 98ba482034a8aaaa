#pragma once

#include "base/math/Quaternion.h"
#include "base/object/Callback.h"
#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "script/camera/CameraDef.h"

#include <map>
#include <optional>
#include <set>

namespace base {
struct Curve;
}

namespace engine {
class Camera;
class CameraBrain;
class ImpulseSource;
class VirtualCamera;
enum class ImpulseShape;
} // namespace engine

namespace Q7::ScriptCore {

class CameraMode;
class ShakeScheme;
struct SceneCfg;
enum class CurveShape;

/// Owns the one camera of the city, the exploration map and the storm game, and lets the current mode move it after
/// each frame's updates. docs/camera.md explains the modes. Main thread only.
///
///     CameraMgr::I().SwitchStartFocusOnByPos(hut->Position());
///     CameraMgr::I().OnFinishedSwitch(CameraModeType::CityMap);
class CameraMgr final : public SingletonActivableModule<CameraMgr>, public IFrameLateUpdateEvent
{
public:
    /// Where the corners of the view meet a plane. One that misses it is zero.
    struct ViewCorners
    {
        Vector3 BottomLeft;
        Vector3 BottomRight;
        Vector3 TopLeft;
        Vector3 TopRight;
        bool AllHit = false;
    };

    struct Placement
    {
        Vector3 Position;
        float Pitch = 0;

        void ApplyTo(CameraModifyInfo& info) const
        {
            info.Position = Position;
            info.Rotation.x = Pitch;
        }
    };

    static constexpr int ShakeImpulseChannel = 1;
    static constexpr const char* kCameraRootPath = "Assets/Q7/Res/MapArt/MainCity/Camera/CameraRoot.prefab";
    /// For a time, a height or a pixel height: take the one from the settings.
    static constexpr float kDefault = -1;

    void Init() override;
    void DeInit() override;
    void SetActive(bool active) override { m_IsActive = active; }
    void LateUpdate(float dt) override;

    // ---- Scene and state

    /// Puts the camera at the scene's start. None parks it: no mode runs until a scene is set again.
    void SetSceneCamera(Ptr<SceneCfg> sceneConfig);
    const Ptr<SceneCfg>& CurrentSceneCfg() const { return m_SceneCfg; }
    /// A camera with a scene to move over, between `Init` and `DeInit`: a log-out ends the camera before the city's
    /// windows and pieces let go of what they focused on, and those then move nothing.
    bool IsCameraValid() const { return m_CameraRoot && m_CameraComp && m_SceneCfg && !m_CameraModeDic.empty(); }
    /// The camera that renders.
    const Ref<Camera>& BindCamera() const { return m_CameraComp; }
    const Ref<CameraBrain>& Brain() const { return m_Brain; }

    // Zero, or without effect, while the camera is not valid.
    CameraModifyInfo GetCameraInfo() const;
    void DoModifyCamera(const CameraModifyInfo& info);
    void SetCameraFov(float fov);
    void SetFarClipPlane(float distance);

    // Zero while there is no camera.
    Vector3 CameraPosition() const;
    Quaternion CameraRotation() const;
    Vector3 CameraEulerAngles() const { return CameraRotation().EulerAngles(); }
    Vector3 CameraForward() const { return CameraRotation() * Vector3::Forward; }
    float CameraFov() const;

    // ---- Modes

    CameraModeType CurrentModeType() const { return m_CurrentModeType; }
    /// Ends the running mode, whose finish callbacks run first; this call wins over any switch that they make.
    void SwitchStart(CameraModeType modeType, const ICameraModeParam& param = {});
    // Once the current mode ends, by itself or by a switch; at once when there is none.
    void OnFinishedSwitch(CameraModeType modeType, const ICameraModeParam& param = {});
    void OnFinishedAction(Action<> action);

    // These need a scene, and move nothing while the camera is not valid.
    void SwitchStartFocusOnSceneDefault(float t = kDefault);
    void SwitchStartFocusOnSceneDefault(bool isSceneStarting);
    /// Keeps the height.
    void SwitchStartFocusOnByPos(Vector3 pos, float t = kDefault);
    /// Keeps the place.
    void SwitchStartFocusOnByHeight(float t = kDefault, float h = kDefault);
    /// Shows `pos` in the middle of the top `pixelHeight` pixels, for when a window covers the rest.
    void SwitchStartFocusOnByPosWithScreen(Vector3 pos, float pixelHeight = kDefault, float t = kDefault,
                                           float h = kDefault);
    void SwitchStartFrozenForTime(float t);

    // ---- Geometry; what needs no camera is in CameraGeometry.h

    /// The point in the middle of the view. Zero, with an error in the log, when there is none.
    Vector3 GetLookAtPos(float xzPlane = 0) const;
    ViewCorners GetViewportIntersection(float xzPlane = 0) const;
    /// The width and depth of what is seen of a plane; by default, by the camera that renders.
    Vector2 GetViewportXZPlaneSize(const Ref<Camera>& camera = {}, float xzPlane = 0) const;
    /// The direction of the screen's edge that a point is close to.
    std::optional<Vector3> CheckWorldPosCloseToViewEdge(Vector3 position, float viewPercent) const;

    // These need a scene, and move nothing while the camera is not valid.
    float GetPitchByHeight(float height) const;
    float GetFovByHeight(float height) const;
    Vector3 GetRotationByHeigt(float height) const;
    /// Where the camera must be to look at a point from a height, at the scene's pitch and the given yaw and roll.
    std::optional<Placement> CalcFocusPositionByHeight(float distanceHeight, Vector3 camEuler, Vector3 focusPos) const;

    // ---- Shakes

    /// `vec` is in the camera's own frame.
    void LaunchShake(float time, const Curve& curve, Vector3 vec);
    void LaunchShake(float time, const ShakeScheme& scheme, float force);
    void LaunchShake(const ShakeScheme& scheme, float force);
    static ImpulseShape ConvertShakeShapeToImpulseShape(CurveShape shape);
    /// Lets a virtual camera feel the shakes. Repeating is harmless.
    static void AddVCameraShakeComponents(const Ref<VirtualCamera>& camera);
    /// The same for the one that is active.
    void CheckCameraImpulseListener();

private:
    void MainCameraInit();
    void InitShakeNode();
    void StepCurrentMode(float dt);
    void Shake(float time, ImpulseShape shape, const Curve& curve, Vector3 velocity);
    float OffsetForUncoveredTop(float pixelHeight, float height) const;

    /// The loaded template, kept across scenes and reused by a later `Init`.
    Ref<Node> m_RootObject;
    Ref<VirtualCamera> m_CameraRoot;
    Ref<Camera> m_CameraComp;
    Ref<CameraBrain> m_Brain;
    Ref<ImpulseSource> m_CameraImpulseSource;
    std::map<CameraModeType, Ptr<CameraMode>> m_CameraModeDic;
    Ptr<CameraMode> m_CurrentMode;
    CameraModeType m_CurrentModeType = CameraModeType::Frozen;
    Ptr<SceneCfg> m_SceneCfg;
    std::set<int> m_CameraImpulseLookupTable;
};

} // namespace Q7::ScriptCore
