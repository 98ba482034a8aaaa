/*
 * Drives the fishing scene's virtual camera. Init finds it by node name, remembers its facing and
 * field of view, and has the game's camera show it; DeInit hands the view back. PlayZoomIn and
 * PlayZoomOut both go through Play, which restarts the one stored zoom, and Update advances that
 * zoom while the game is in Play. A scene without the camera leaves VirtualCamera null, which the
 * methods here accept.
 */
#include "game/fishing/FishingGameCameraModule.h"

#include "core/singleton/SingletonConfig.h"
#include "engine/reflect/Reflect.h"
#include "engine/rig/CameraBrain.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/fishing/FishingGameConfig.h"
#include "game/fishing/FishingGameMgr.h"
#include "script/camera/CameraMgr.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptGame::FishingGame {
namespace {

float InRange(float degrees)
{
    // fmod keeps the sign of its input, so a negative remainder needs a full turn added: -10
    // becomes 350, and 370 becomes 10.
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

} // namespace

void CameraBehaviorZoom::Start(const ICameraBehaviorData& data)
{
    m_StartTime = 0;
    // The cast is unchecked, so the caller must pass CameraBehaviorZoomData. It is copied because
    // Play hands over a local that is gone before the first Update.
    m_Data = static_cast<const CameraBehaviorZoomData&>(data);
    m_Camera = FishingGameCameraModule::I().VirtualCamera;
    m_StartFov = m_Camera ? m_Camera->FieldOfView : 0;
}

void CameraBehaviorZoom::Update(float dt)
{
    if (IsFinish()) {
        return;
    }
    m_StartTime += dt;
    // Time that overshoots is held at 1, so the last step lands on the curve's end value; a zero
    // duration jumps there on its first update.
    const float t = m_Data.Time > 0 ? std::clamp(m_StartTime / m_Data.Time, 0.0f, 1.0f) : 1.0f;
    const float along = std::clamp(m_Data.Curve.Evaluate(t), 0.0f, 1.0f);
    if (m_Camera) {
        m_Camera->FieldOfView = m_StartFov + along * (m_Data.Fov - m_StartFov);
    }
}

void FishingGameCameraModule::Init()
{
    InitBehaviors();
    m_CurBehavior = nullptr;
    const Ref<Node> holder = engine::SceneManager::FindActive(CameraName);
    VirtualCamera = holder ? holder->GetComponent<engine::VirtualCamera>() : nullptr;
    if (VirtualCamera) {
        InitForward = holder->Forward();
        m_InitFov = VirtualCamera->FieldOfView;
        // The game's camera shows this scene's virtual camera until the game ends.
        if (const Ref<engine::CameraBrain>& brain = CameraMgr::I().Brain()) {
            m_PreviousCamera = brain->ActiveCamera();
            brain->TakeOver(VirtualCamera);
        }
    }
}

void FishingGameCameraModule::InitBehaviors()
{
    if (m_Behaviors.empty()) {
        m_Behaviors.emplace("Fov", New<CameraBehaviorZoom>());
    }
}

void FishingGameCameraModule::DeInit()
{
    const Ref<engine::CameraBrain>& brain = CameraMgr::I().Brain();
    // Hands back only if this camera is still the one shown, so a camera that took over since is
    // left alone.
    if (brain && VirtualCamera && brain->ActiveCamera() == VirtualCamera) {
        brain->TakeOver(m_PreviousCamera);
    }
    m_PreviousCamera = nullptr;
    VirtualCamera = nullptr;
    m_CurBehavior = nullptr;
    m_Behaviors.clear();
}

void FishingGameCameraModule::Update(float dt)
{
    if (FishingGameMgr::I().GameState != FishingGameState::Play) {
        return;
    }
    if (m_CurBehavior) {
        m_CurBehavior->Update(dt);
        if (m_CurBehavior->IsFinish()) {
            // m_Behaviors still holds the object, so the next Play can start it again.
            m_CurBehavior = nullptr;
        }
    }
}

void FishingGameCameraModule::Play(float time, float fov, const Curve& curve)
{
    const auto found = m_Behaviors.find("Fov");
    if (found == m_Behaviors.end()) {
        return;
    }
    m_CurBehavior = found->second;
    CameraBehaviorZoomData data;
    data.Time = time;
    data.Fov = fov;
    data.Curve = curve;
    m_CurBehavior->Start(data);
}

void FishingGameCameraModule::PlayZoomIn()
{
    const FishingCameraConfig& config = QEL::SingletonConfig<FishingGameConfig>::OrDefaults().CameraCfg;
    Play(config.ZoomInTime, config.ZoomInFov, config.ZoomInCurve);
}

void FishingGameCameraModule::PlayZoomOut()
{
    const FishingCameraConfig& config = QEL::SingletonConfig<FishingGameConfig>::OrDefaults().CameraCfg;
    // m_InitFov was read before any zoom, so a zoom-out that cuts into a zoom-in still ends at the
    // scene's own view.
    Play(config.ZoomOutTime, m_InitFov, config.ZoomOutCurve);
}

void FishingGameCameraModule::LookAt(const Ref<Node>& target) const
{
    if (VirtualCamera) {
        VirtualCamera->LookAt = target;
    }
}

Vector3 FishingGameCameraModule::CameraPos() const
{
    return VirtualCamera ? VirtualCamera->GetNode()->Position() : Vector3::Zero;
}

void CameraPitchExt::RegisterType()
{
    Reflect<CameraPitchExt, Component>("CameraPitchExt")
        .Field("MinPitch", &CameraPitchExt::MinPitch)
        .Field("MaxPitch", &CameraPitchExt::MaxPitch);
}

void CameraPitchExt::OnAfterAim(engine::CameraPose& pose)
{
    const Vector3 euler = pose.Rotation.EulerAngles();
    // The angle is brought into 0 to 360 before the clamp; with the default limits a pitch of 35
    // becomes 30.
    const float pitch = std::clamp(InRange(euler.x), MinPitch, MaxPitch);
    pose.Rotation = Quaternion::Euler(pitch, InRange(euler.y), InRange(euler.z));
}

} // namespace Q7::ScriptGame::FishingGame
