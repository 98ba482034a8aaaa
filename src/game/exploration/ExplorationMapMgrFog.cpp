/*
 * Plays the opening of a fog ring, switches the fog shader, and moves the camera and the
 * tutorial's cyclone. An opening is a chain: SetCameraAnimation keeps the callback and starts
 * OpenFog, which places the camera, waits and lifts it. The end of the lift sets
 * m_ShowOpenFogLevel, and UpdateOpenFogState then moves the fog along the configured curve, lowers
 * the camera and has the callback run at the end. m_ElapsedTime is the curve's clock, and a level
 * of 0 means that no fog is moving.
 */
#include "config/tables/exploration.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Shader.h"
#include "engine/tasks/Wait.h"
#include "game/exploration/ExplorationConfig.h"
#include "game/exploration/ExplorationDef.h"
#include "game/exploration/ExplorationMapMgr.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/exploration/FTECycloneCtrl.h"
#include "game/exploration/UIExplorationHud.h"
#include "protocol/messages/exploration.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraMgr.h"
#include "ui/window/WndMgr.h"

#include <algorithm>

// The fog of the map manager, its camera and the tutorial's cyclone.

namespace Q7::ScriptGame::Exploration {
namespace {

constexpr double kOpeningPause = 0.5;

const ExplorationConfig& Config()
{
    return QEL::SingletonConfig<ExplorationConfig>::OrDefaults();
}

Ptr<ExplorationCfg> CameraSettings()
{
    const Ptr<CameraConfig> camera = QEL::SingletonConfig<CameraConfig>::I();
    return camera ? camera->Exploration : nullptr;
}

/// The entry of a ring in a list by ring, the nearest one for a ring outside it; `fallback` for an empty list.
float ForRing(const std::vector<float>& values, int ring, float fallback)
{
    // An empty list has to leave here, because the clamp below would get an upper bound of -1,
    // under its lower bound of 0.
    if (values.empty()) {
        return fallback;
    }
    // Rings count from 1, the list from 0: with three values, ring 2 takes index 1, ring 5 the
    // last index 2, and ring 0 index 0.
    return values[static_cast<size_t>(std::clamp(ring - 1, 0, static_cast<int>(values.size()) - 1))];
}

} // namespace

void ExplorationMapMgr::EnableFog()
{
    engine::Shader::SetGlobalKeyword("Explored_ON", true);
    engine::Shader::SetGlobalKeyword("Explored_OFF", false);
}

void ExplorationMapMgr::DisableFog()
{
    engine::Shader::SetGlobalKeyword("Explored_ON", false);
    engine::Shader::SetGlobalKeyword("Explored_OFF", true);
    engine::Shader::Globals().SetVector("_ExploredFogChannel02", Vector4(0, 0, 0, 0));
}

void ExplorationMapMgr::SetFogProgress(int level, float progress)
{
    const std::vector<Vector4>& masks = Config().ExplorationFogStage_Channel;
    const Vector4 none = masks.empty() ? Vector4(0, 0, 0, 1) : masks.front();
    const auto mask = [&](int index) {
        return masks.empty() ? none
                             : masks[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(masks.size()) - 1))];
    };
    // No open ring shows the first mask on both sides; a ring beyond the masks shows the last one.
    engine::Shader::Globals().SetVector("_ExploredFogChannel01", level <= 0 ? none : mask(level - 1));
    // With four masks, ring 2 puts mask 1 in channel 01 and mask 2 in channel 02; ring 4 gets mask
    // 3 in both, as index 4 is clamped.
    engine::Shader::Globals().SetVector("_ExploredFogChannel02", level <= 0 ? none : mask(level));
    engine::Shader::Globals().SetFloat("_ExploredFogTime", std::clamp(progress, 0.0F, 1.0F));
}

void ExplorationMapMgr::SetCameraAnimation(int level, std::function<void(int)> onFinishOpenFog)
{
    // The preference goes first, so that an opening that fails on the way never blocks a later entry.
    engine::Preferences::DeleteKey(ExplorationDef::OpenFogLevel);
    engine::Preferences::Save();
    m_ElapsedTime = 0;
    int ring = level;
    // The GM's replay stores ten times its ring. An opening of the hut's own sets the round back to 0, so that a
    // replay earlier in the process neither keeps the camera from its mode nor holds the map at the replayed ring.
    if (level >= 10) {
        ring = level / 10;
        m_UseGmRoundNum = ring;
    } else {
        m_UseGmRoundNum = 0;
    }
    m_OnFinishedOpenFog = std::move(onFinishOpenFog);
    // The task is not awaited, so this returns while the opening is still under way; the token
    // ends it with the visit.
    OpenFog(ring, m_Visit.Token());
}

engine::Task<> ExplorationMapMgr::OpenFog(int level, engine::CancellationToken visit)
{
    const Ptr<ExplorationCfg> camera = CameraSettings();
    const float height = camera ? ForRing(camera->ViewLevelHeight, level, camera->DefaultHeight) : 140;
    const Vector3 centre = camera ? camera->DefaultSceneCenter : ExplorationDef::ExplorationMap_Center();
    EnableFog();
    const float progress = level == 1 ? Config().ExplorationFogStage_FirstCircleInitValue : 0;
    // The start value of ring 1 serves both as progress and as clock, so the curve is entered at
    // that time: with 0.2, the first step evaluates 0.2 + dt.
    m_ElapsedTime = progress;
    SetFogProgress(level, progress);
    CameraMgr::I().SetSceneCamera(camera);
    CameraMgr::I().SwitchStart(CameraModeType::FocusOn,
                               CameraParamMoveFocusOn{.HeightDistence = height, .FocusTargetPos = centre});
    co_await engine::Delay(kOpeningPause, visit);
    // The visit may have ended during the pause, and a camera move started now would outlast it.
    if (visit.IsCancelled()) {
        co_return;
    }
    const float risen = camera ? ForRing(camera->OpenFogLevelHeight, level, height) : height;
    CameraMgr::I().SwitchStartFocusOnByHeight(Config().ExplorationFogStage_CameraUpDuration, risen);
    CameraMgr::I().OnFinishedAction([this, visit, level] {
        if (!visit.IsCancelled()) {
            // This is what sets UpdateOpenFogState going. A level of 0 is raised to 1, because 0
            // means idle there and the callback would never be reached.
            m_ShowOpenFogLevel = std::max(level, 1);
        }
    });
}

void ExplorationMapMgr::UpdateOpenFogState(float dt)
{
    if (m_ShowOpenFogLevel < 1) {
        return;
    }
    const int ring = m_ShowOpenFogLevel;
    const Curve& curve = Config().ExplorationFogStage_Curve;
    // The clock advances before the curve is read, so the last step may lie past the end: from
    // 1.99, with an end of 2 and a dt of 0.03, it reads 2.02, and the next call goes on to the
    // camera.
    if (m_ElapsedTime < curve.EndTime()) {
        m_ElapsedTime += dt;
        SetFogProgress(ring, std::clamp(curve.Evaluate(m_ElapsedTime), 0.0F, 1.0F));
        return;
    }
    const Ptr<ExplorationCfg> camera = CameraSettings();
    const float height = camera ? ForRing(camera->ViewLevelHeight, ring, camera->DefaultHeight) : 140;
    CameraMgr::I().SwitchStartFocusOnByHeight(Config().ExplorationFogStage_CameraDownDuration, height);
    const engine::CancellationToken visit = m_Visit.Token();
    CameraMgr::I().OnFinishedAction([this, visit] {
        if (!visit.IsCancelled() && m_OnFinishedOpenFog) {
            // The callback is taken out of the member before it runs, so one that starts another
            // opening does not have its newly stored callback cleared afterwards.
            const std::function<void(int)> finished = std::move(m_OnFinishedOpenFog);
            m_OnFinishedOpenFog = nullptr;
            // The argument is the replayed ring, not the opened one: 3 after a level of 30, but 0
            // after a level of 3.
            finished(m_UseGmRoundNum);
        }
    });
    m_ElapsedTime = 0;
    // Back to idle without waiting for the camera; otherwise the next call would play the fog
    // again from time 0.
    m_ShowOpenFogLevel = 0;
}

void ExplorationMapMgr::SetCameraHeight(float height)
{
    CameraMgr::I().SwitchStartFocusOnByHeight(0, height);
}

void ExplorationMapMgr::CameraFocusOnExplorationTeam(int teamIndex)
{
    if (teamIndex < 1) {
        return;
    }
    FocusOnTeamBoat(teamIndex, true);
    CameraMgr::I().SwitchStartFocusOnByPos(GetExplorationTeamPos(teamIndex));
    CameraMgr::I().OnFinishedSwitch(CameraModeType::Exploration);
}

// Following needs a team in Goto or Return that has march data. For other teams the flag stays as
// it was, so this call never ends a follow; FreeCameraFollow does that on a press.
void ExplorationMapMgr::CameraFollowTeam(int teamIndex)
{
    const auto& teams = ExplorationMgr::I().GetAllExplorationTeamDict();
    const auto team = teams.find(teamIndex);
    const XCfg::ExplorationTroopState& states = XCfg::ExplorationTroopState::I();
    if (team != teams.end() && (team->second->state == states.Goto() || team->second->state == states.Return()) &&
        m_MarchData.contains(teamIndex)) {
        m_IsCameraFollowing = true;
    }
}

void ExplorationMapMgr::FreeCameraFollow()
{
    if (m_IsCameraFollowing && IsPressedThisFrame()) {
        m_IsCameraFollowing = false;
        CameraMgr::I().SwitchStart(CameraModeType::Exploration);
    }
}

void ExplorationMapMgr::ShowFTECyclone(int stage)
{
    if (stage >= 1 && stage <= FTECycloneCtrl::kStageCount && m_FteCycloneCtrl) {
        m_FteCycloneCtrl->SetCyclone(stage);
    }
}

void ExplorationMapMgr::HideFTECyclone()
{
    if (m_FteCycloneCtrl) {
        m_FteCycloneCtrl->HideCyclone();
    }
}

void ExplorationMapMgr::ShowHudStormCyclone(int stormCfgId)
{
    if (const Ptr<UIExplorationHud> hud = QEL::UI::WndMgr::Get<UIExplorationHud>(); hud && hud->IsLogicShown()) {
        hud->ShowStormComing(stormCfgId);
    }
}

void ExplorationMapMgr::HideHudStormCyclone()
{
    // The HUD's warning and the cyclone on the sea are hidden separately, so the cyclone goes even
    // when the HUD is not shown.
    if (const Ptr<UIExplorationHud> hud = QEL::UI::WndMgr::Get<UIExplorationHud>(); hud && hud->IsLogicShown()) {
        hud->HideStormComing();
    }
    if (m_FteCycloneCtrl) {
        m_FteCycloneCtrl->HideCyclone();
    }
}

} // namespace Q7::ScriptGame::Exploration
