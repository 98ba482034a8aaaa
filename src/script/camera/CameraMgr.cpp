/*
 * Keeps one camera rig alive across scene loads and lets a single mode at a time steer it. Each
 * frame LateUpdate reads the state of the virtual camera, has the mode change a copy of it, writes
 * the copy back and then updates the brain, whose output camera renders. The focus requests turn
 * heights, times and places into a parameter for SwitchStart, which ends the running mode before
 * the next one begins. State is written to the virtual camera, while the view geometry is measured
 * with the rendering one. The scene's settings supply the pitch, the field of view and the default
 * heights, so a request needs a scene first.
 */
#include "script/camera/CameraMgr.h"

#include "core/quality/GameQuality.h"
#include "core/resource/ResourceMgr.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/Impulse.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraGeometry.h"
#include "script/camera/CameraModeFocusOn.h"
#include "script/camera/CameraModeFrozen.h"
#include "script/camera/ShakeScheme.h"
#include "script/camera/TouchCameraModes.h"

#include <cmath>
#include <numbers>

namespace Q7::ScriptCore {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Brings an angle into 0 to 360. std::fmod keeps the sign of its input, so -30 stays -30 and needs
// the extra turn to become 330.
float Wrap360(float degrees)
{
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0 ? wrapped + 360.0f : wrapped;
}

const CommonCfg& Common()
{
    return SingletonConfig<CameraConfig>::OrDefaults().Common;
}

// A negative value, not just kDefault, selects the fallback. Zero is kept, because a time of 0 is
// a real request to jump.
float OrDefault(float value, float fallback)
{
    return value < 0 ? fallback : value;
}

} // namespace

void CameraMgr::Init()
{
    MainCameraInit();
    m_CameraModeDic[CameraModeType::Frozen] = New<CameraModeFrozen>();
    m_CameraModeDic[CameraModeType::FocusOn] = New<CameraModeFocusOn>();
    // Follow runs the same code as FocusOn but on its own instance, so the two share neither a run
    // state nor finish callbacks.
    m_CameraModeDic[CameraModeType::Follow] = New<CameraModeFocusOn>();
    m_CameraModeDic[CameraModeType::CityMap] = New<CameraModeCityMap>();
    m_CameraModeDic[CameraModeType::Building] = New<CameraModeBuilding>();
    m_CameraModeDic[CameraModeType::StormGame] = New<CameraModeStormGame>();
    m_CameraModeDic[CameraModeType::Exploration] = New<CameraModeExploration>();
}

// The empty mode table is what makes IsCameraValid false from here on; the rig and the scene
// settings are kept. The current mode is dropped without End, so callbacks still waiting on it are
// not run here.
void CameraMgr::DeInit()
{
    m_CameraModeDic.clear();
    m_CurrentMode = nullptr;
}

void CameraMgr::MainCameraInit()
{
    // After a restart the root of the earlier run still lives, with its impulse source: use it again.
    if (!m_RootObject) {
        m_RootObject = ResourceMgr::LoadGameObject(kCameraRootPath);
        if (!m_RootObject) {
            D::Error("Can not load the camera root {0}", kCameraRootPath);
            // Leaves the camera references unset on a first load, so IsCameraValid stays false and
            // the requests that check it do nothing.
            return;
        }
        SceneManager::KeepAcrossLoads(m_RootObject);
        // The table holds node ids of cameras that already have a listener. A newly loaded rig has
        // none recorded, so old ids must not count for it.
        m_CameraImpulseLookupTable.clear();
    }
    m_Brain = m_RootObject->GetComponentInChildren<CameraBrain>(true);
    m_CameraRoot = m_RootObject->GetComponentInChildren<VirtualCamera>(true);
    m_CameraComp = m_Brain ? m_Brain->OutputCamera() : nullptr;
    if (m_CameraComp) {
        // The windows have a camera of their own.
        m_CameraComp->CullingMask &= ~static_cast<int>(Layers::Mask({"UI", "ui_hidden"}));
    }
    if (m_Brain && m_CameraRoot) {
        m_Brain->TakeOver(m_CameraRoot);
    }
    InitShakeNode();
}

// Puts the one impulse source on the brain's node. The early return keeps a reused rig at a single
// source, and leaves it unset when there is no brain, which the LaunchShake overloads check for.
void CameraMgr::InitShakeNode()
{
    if (m_CameraImpulseSource || !m_Brain) {
        return;
    }
    m_CameraImpulseSource = m_Brain->GetNode()->GetOrAddComponent<ImpulseSource>();
    m_CameraImpulseSource->Channel = ShakeImpulseChannel;
    m_CameraImpulseSource->Shape = ImpulseShape::Rumble;
    m_CameraImpulseSource->DefaultVelocity = Vector3::One;
}

void CameraMgr::LateUpdate(float dt)
{
    // The mode steps before the brain, so that the brain works with this frame's state and not the
    // previous one. The brain is updated even when no mode runs.
    StepCurrentMode(dt);
    if (m_Brain) {
        m_Brain->ManualUpdate();
    }
}

void CameraMgr::StepCurrentMode(float dt)
{
    if (!m_IsActive || !IsCameraValid() || !m_CurrentMode || m_CurrentMode->CurrentState != CameraModeState::Updating) {
        return;
    }
    // Holds the mode for the whole step: a finish callback may call SwitchStart, which replaces
    // m_CurrentMode while this one is still in use.
    const Ptr<CameraMode> mode = m_CurrentMode;
    CameraModifyInfo info = GetCameraInfo();
    const bool finished = mode->Update(dt, info);
    // Applied before the mode ends, so that finish callbacks, and a mode they start, see the final
    // state of the camera.
    DoModifyCamera(info);
    if (finished) {
        mode->EndByItself();
    }
}

// ---- Scene and state

void CameraMgr::SetSceneCamera(Ptr<SceneCfg> sceneConfig)
{
    m_SceneCfg = std::move(sceneConfig);
    if (m_SceneCfg) {
        DoModifyCamera(m_SceneCfg->SceneStarting);
    }
}

CameraModifyInfo CameraMgr::GetCameraInfo() const
{
    if (!IsCameraValid()) {
        return {};
    }
    const Ref<Node> node = m_CameraRoot->GetNode();
    return {node->Position(), node->EulerAngles(), m_CameraRoot->FieldOfView};
}

// Writes a whole state or nothing. The next frame starts from what is stored here, so one value
// that is not a number would otherwise carry over into later frames.
void CameraMgr::DoModifyCamera(const CameraModifyInfo& info)
{
    if (!IsCameraValid()) {
        return;
    }
    const auto finite = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    if (!finite(info.Position) || !finite(info.Rotation) || !std::isfinite(info.Fov)) {
        return;
    }
    const Ref<Node> node = m_CameraRoot->GetNode();
    node->SetPosition(info.Position);
    node->SetEulerAngles(info.Rotation);
    m_CameraRoot->FieldOfView = info.Fov;
    if (m_SceneCfg->Height2ShadowCurve) {
        // Shadows depend on the camera's height alone, so the distance is looked up again with
        // each state that is applied.
        engine::RenderPipeline::SetShadowDistance(m_SceneCfg->Height2ShadowCurve->Evaluate(info.Position.y));
    }
}

void CameraMgr::SetCameraFov(float fov)
{
    if (IsCameraValid()) {
        m_CameraRoot->FieldOfView = fov;
    }
}

void CameraMgr::SetFarClipPlane(float distance)
{
    if (IsCameraValid()) {
        m_CameraRoot->FarClipPlane = distance;
    }
}

// Needs no scene, unlike GetCameraInfo, so the position can still be read while the camera is
// parked.
Vector3 CameraMgr::CameraPosition() const
{
    return m_CameraRoot ? m_CameraRoot->GetNode()->Position() : Vector3::Zero;
}

Quaternion CameraMgr::CameraRotation() const
{
    return m_CameraRoot ? m_CameraRoot->GetNode()->Rotation() : Quaternion::Identity;
}

// Reads the rendering camera, whereas SetCameraFov writes the virtual one.
float CameraMgr::CameraFov() const
{
    return m_CameraComp ? m_CameraComp->FieldOfView : 0.0f;
}

// ---- Modes

void CameraMgr::SwitchStart(CameraModeType modeType, const ICameraModeParam& param)
{
    const auto found = m_CameraModeDic.find(modeType);
    // The lookup comes before anything is ended, so an unknown type leaves the running mode and
    // its callbacks untouched.
    if (found == m_CameraModeDic.end() || !found->second) {
        D::Error("相机操作模式 {0}, 没有找到对象实例.", EnumName(modeType));
        return;
    }
    const Ptr<CameraMode> next = found->second;
    if (const Ptr<CameraMode> running = m_CurrentMode; running && running->CurrentState != CameraModeState::Ended) {
        // Restarting the type that already runs also passes through here, so its callbacks fire
        // before the new run. They may call SwitchStart themselves; the assignments below come
        // afterwards and therefore win.
        running->End();
    }
    m_CurrentModeType = modeType;
    m_CurrentMode = next;
    next->Start(param);
}

void CameraMgr::OnFinishedSwitch(CameraModeType modeType, const ICameraModeParam& param)
{
    if (!m_CurrentMode) {
        SwitchStart(modeType, param);
        return;
    }
    // Joins the mode that is current now, so a follow-up must be registered after the SwitchStart
    // it belongs to. Registered before, it would hang on the older mode and fire during that
    // switch. The parameter is captured by value, as it is used long after this call returns.
    m_CurrentMode->OnFinished.Add([modeType, param] { CameraMgr::I().SwitchStart(modeType, param); });
}

void CameraMgr::OnFinishedAction(Action<> action)
{
    if (!m_CurrentMode) {
        if (action) {
            action();
        }
        return;
    }
    m_CurrentMode->OnFinished.Add(std::move(action));
}

// The focus requests move the camera over a scene by its settings. Off the city, as over the fishing game or while a
// reconnect loads the city again, there are none: a request then, such as a guide's or a tap that the city still
// hears, moves nothing, as the camera's own update does nothing without them.
void CameraMgr::SwitchStartFocusOnSceneDefault(float t)
{
    if (!IsCameraValid()) {
        return;
    }
    // The move over the ground takes 70% of the time: with 1 s it ends at 0.7 s, and the last 0.3
    // s change the height above the target.
    const float time = OrDefault(t, Common().DefaultResetTime);
    SwitchStart(CameraModeType::FocusOn, CameraParamMoveFocusOn{
                                             .TimeForHeight = time,
                                             .HeightDistence = m_SceneCfg->DefaultHeight,
                                             .TimeForXZMove = 0.7f * time,
                                             .FocusTargetPos = m_SceneCfg->DefaultSceneCenter,
                                         });
}

void CameraMgr::SwitchStartFocusOnSceneDefault(bool isSceneStarting)
{
    if (!IsCameraValid()) {
        return;
    }
    // Both choices are floats, so this reaches the other overload. A negative starting time there
    // falls back to DefaultResetTime.
    SwitchStartFocusOnSceneDefault(isSceneStarting ? m_SceneCfg->SceneStartingTime : Common().DefaultResetTime);
}

void CameraMgr::SwitchStartFocusOnByPos(Vector3 pos, float t)
{
    if (!IsCameraValid()) {
        return;
    }
    // With no time for the height, the mode is done as soon as its glide over the ground ends.
    SwitchStart(CameraModeType::FocusOn, CameraParamMoveFocusOn{
                                             .TimeForHeight = 0,
                                             .HeightDistence = CameraPosition().y,
                                             .TimeForXZMove = OrDefault(t, Common().DefaultResetTime),
                                             .FocusTargetPos = pos,
                                         });
}

void CameraMgr::SwitchStartFocusOnByHeight(float t, float h)
{
    if (!IsCameraValid()) {
        return;
    }
    // The target is the ground point already in the middle of the view, and there is no glide, so
    // the camera moves along its line of sight while the height changes.
    SwitchStart(CameraModeType::FocusOn, CameraParamMoveFocusOn{
                                             .TimeForHeight = OrDefault(t, Common().DefaultResetTime),
                                             .HeightDistence = OrDefault(h, m_SceneCfg->DefaultHeight),
                                             .TimeForXZMove = 0,
                                             .FocusTargetPos = GetLookAtPos(0),
                                         });
}

void CameraMgr::SwitchStartFocusOnByPosWithScreen(Vector3 pos, float pixelHeight, float t, float h)
{
    if (!IsCameraValid()) {
        return;
    }
    const Ptr<CameraConfig> config = SingletonConfig<CameraConfig>::I();
    const float time = OrDefault(t, Common().DefaultResetTime);
    const float height = OrDefault(h, config ? config->Gather.GatherFocusOn.HeightDistence : 0.0f);
    // The offset is negative along the camera's level heading: the view centres on a spot nearer
    // to the camera, which lifts `pos` into the uncovered part of the screen.
    SwitchStart(CameraModeType::FocusOn, CameraParamMoveFocusOn{
                                             .TimeForHeight = time,
                                             .HeightDistence = height,
                                             .TimeForXZMove = time,
                                             .FocusTargetPos = pos,
                                             .RelativeOffset = {0, 0, -OffsetForUncoveredTop(pixelHeight, height)},
                                         });
}

// Finds how far on the ground the view centre must shift. The middle of the uncovered top lies
// half the covered height above the screen's middle, which is taken as the same share of the field
// of view. A ray at angle a from the vertical lands height * tan(a) away. With 382 of 1000 pixels
// covered, pitch 45, field of view 30 and height 20, the angle goes from 45 to 50.73 degrees and
// the shift is about 4.46. Nothing covered gives 0.
float CameraMgr::OffsetForUncoveredTop(float pixelHeight, float height) const
{
    const auto screen = static_cast<float>(GameQuality::ScreenHeight());
    const float uncovered = pixelHeight == kDefault ? 0.618f * screen : pixelHeight;
    const float covered = screen - uncovered;
    if (covered <= 0 || screen <= 0) {
        return 0;
    }
    const float pitch = GetPitchByHeight(height);
    const float fov = m_SceneCfg->FovCurve;
    const float lifted = 90 - pitch + fov * (covered / screen) * 0.5f;
    return height * (std::tan(lifted * kDegToRad) - std::tan((90 - pitch) * kDegToRad));
}

void CameraMgr::SwitchStartFrozenForTime(float t)
{
    SwitchStart(CameraModeType::Frozen, CameraParamFrozen{.Time = t});
}

// ---- Geometry

Vector3 CameraMgr::GetLookAtPos(float xzPlane) const
{
    if (!m_CameraComp) {
        D::Error("尚未绑定相机组件 m_CameraComp = null.");
        return Vector3::Zero;
    }
    const auto point = CameraGeometry::GetPointWithViewRayToPlane(m_CameraComp, {0.5f, 0.5f}, xzPlane);
    if (!point) {
        D::Error("相机朝向不是朝向地面的，无法计算 x-z 平面交点.");
        return Vector3::Zero;
    }
    return *point;
}

// A corner that misses is stored as zero, which could also be a real hit at the origin; AllHit is
// what tells them apart.
CameraMgr::ViewCorners CameraMgr::GetViewportIntersection(float xzPlane) const
{
    ViewCorners corners;
    if (!m_CameraComp) {
        return corners;
    }
    bool allHit = true;
    const auto corner = [&](Vector2 viewport, Vector3& point) {
        const auto hit = CameraGeometry::GetPointWithViewRayToPlane(m_CameraComp, viewport, xzPlane);
        point = hit.value_or(Vector3::Zero);
        allHit = allHit && hit.has_value();
    };
    corner({0, 0}, corners.BottomLeft);
    corner({1, 0}, corners.BottomRight);
    corner({0, 1}, corners.TopLeft);
    corner({1, 1}, corners.TopRight);
    corners.AllHit = allHit;
    return corners;
}

Vector2 CameraMgr::GetViewportXZPlaneSize(const Ref<Camera>& camera, float xzPlane) const
{
    const Ref<Camera> viewer = camera ? camera : m_CameraComp;
    if (!viewer || !m_CameraComp) {
        return Vector2::Zero;
    }
    // Wrapping turns a camera that looks up by 10 degrees from -10 into 350, so one comparison
    // with 90 rejects it.
    const float pitch = Wrap360(viewer->GetNode()->EulerAngles().x);
    if (pitch > 90) {
        return Vector2::Zero;
    }
    const float h = viewer->GetNode()->Position().y - xzPlane;
    const float half = viewer->FieldOfView / 2 * kDegToRad;
    const float alpha = (90 - pitch) * kDegToRad;
    const float width = h * std::tan(alpha) * 2 * std::tan(half) * m_CameraComp->Aspect();
    // The distance on the plane between the far and near edges of the view, with alpha measured
    // from the vertical. At pitch 60, field of view 40 and h 10, that is 10 * (tan 50 - tan 10),
    // about 10.2.
    const float depth = h * (std::tan(alpha + half) - std::tan(alpha - half));
    return {width, depth};
}

std::optional<Vector3> CameraMgr::CheckWorldPosCloseToViewEdge(Vector3 position, float viewPercent) const
{
    if (!m_CameraComp) {
        return std::nullopt;
    }
    const Vector3 viewport = m_CameraComp->WorldToViewportPoint(position);
    return CameraGeometry::CheckViewportCloseToViewEdge({viewport.x, viewport.y}, viewPercent);
}

float CameraMgr::GetPitchByHeight(float height) const
{
    return m_SceneCfg->PitchCurve.Evaluate(height);
}

// FovCurve is a single number here, so the result is the same at each height.
float CameraMgr::GetFovByHeight(float /*height*/) const
{
    return m_SceneCfg->FovCurve;
}

// Takes only the pitch from the height; yaw and roll are the camera's present ones, brought into 0
// to 360.
Vector3 CameraMgr::GetRotationByHeigt(float height) const
{
    const Vector3 euler = CameraEulerAngles();
    return {GetPitchByHeight(height), Wrap360(euler.y), Wrap360(euler.z)};
}

std::optional<CameraMgr::Placement> CameraMgr::CalcFocusPositionByHeight(float distanceHeight, Vector3 camEuler,
                                                                         Vector3 focusPos) const
{
    if (distanceHeight <= 0) {
        return std::nullopt;
    }
    const float pitch = GetPitchByHeight(focusPos.y + distanceHeight);
    // The distance below divides by the sine of the pitch, which is 0 at both angles: a level view
    // never comes down to the target.
    if (pitch == 0 || pitch == 180) {
        return std::nullopt;
    }
    const Vector3 back = Quaternion::Euler(pitch, camEuler.y, camEuler.z) * Vector3::Back;
    // The height is one side of a right triangle and the line of sight its long side. For a target
    // at y 0, a height of 20 and pitch 30, the distance is 20 / 0.5 = 40, and going back 40 along
    // the view rises by 20.
    const float distance = (focusPos.y + distanceHeight) / std::sin(pitch * kDegToRad);
    return Placement{focusPos + back * distance, pitch};
}

// ---- Shakes

void CameraMgr::LaunchShake(float time, const Curve& curve, Vector3 vec)
{
    if (!m_CameraImpulseSource) {
        return;
    }
    const Ref<Node> controller = m_Brain ? m_Brain->GetNode() : m_CameraImpulseSource->GetNode();
    // Turns the vector out of the camera's frame, so that a sideways shake stays sideways on
    // screen whatever the yaw. The scheme overload passes its vector on without this turn.
    Shake(time, ImpulseShape::Custom, curve, controller->TransformVector(vec));
}

void CameraMgr::LaunchShake(float time, const ShakeScheme& scheme, float force)
{
    if (!m_CameraImpulseSource) {
        return;
    }
    Shake(time, ConvertShakeShapeToImpulseShape(scheme.Shape()), scheme.ShakeCurve(), scheme.ShakeVec() * force);
}

void CameraMgr::LaunchShake(const ShakeScheme& scheme, float force)
{
    LaunchShake(scheme.DefaultDuration(), scheme, force);
}

void CameraMgr::Shake(float time, ImpulseShape shape, const Curve& curve, Vector3 velocity)
{
    // Must come before the impulse, so that the active virtual camera already has a listener when
    // it is raised. The source is shared, so each shake overwrites the settings of the one before.
    CheckCameraImpulseListener();
    m_CameraImpulseSource->Duration = time;
    m_CameraImpulseSource->Shape = shape;
    m_CameraImpulseSource->CustomCurve = curve;
    m_CameraImpulseSource->GenerateImpulse(velocity);
}

ImpulseShape CameraMgr::ConvertShakeShapeToImpulseShape(CurveShape shape)
{
    switch (shape) {
    case CurveShape::Recoil:
        return ImpulseShape::Recoil;
    case CurveShape::Bump:
        return ImpulseShape::Bump;
    case CurveShape::Explosion:
        return ImpulseShape::Explosion;
    case CurveShape::Rumble:
        return ImpulseShape::Rumble;
    // A shape without a counterpart is played from the scheme's own curve, which Shake sets in any
    // case.
    default:
        return ImpulseShape::Custom;
    }
}

void CameraMgr::AddVCameraShakeComponents(const Ref<VirtualCamera>& camera)
{
    if (!camera) {
        return;
    }
    const Ref<ImpulseListener> listener = camera->GetNode()->AddComponent<ImpulseListener>();
    listener->ChannelMask = 0x0FFFFFFF;
    listener->Gain = 1;
}

void CameraMgr::CheckCameraImpulseListener()
{
    const Ref<VirtualCamera> active = m_Brain ? m_Brain->ActiveCamera() : nullptr;
    // The insert both tests and records: it fails for an id that is already there, so this path
    // adds one listener per camera however often it shakes.
    if (!active || !m_CameraImpulseLookupTable.insert(active->GetNode()->InstanceId()).second) {
        return;
    }
    AddVCameraShakeComponents(active);
}

} // namespace Q7::ScriptCore
