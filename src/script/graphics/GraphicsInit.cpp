#include "script/graphics/GraphicsInit.h"

#include "base/object/Immortal.h"
#include "base/text/Format.h"
#include "core/app/GameApp.h"
#include "core/audio/GameAudio.h"
#include "core/quality/GameQuality.h"
#include "engine/assets/Resources.h"
#include "engine/loop/FrameLoop.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/PipelineSettings.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "engine/render/Volume.h"
#include "engine/scene/Node.h"
#include "script/worldmap/RMapCameraMgr.h"
#include "ui/root/UICamera.h"
#include "ui/window/WndMgr.h"

#include <utility>

namespace Q7::ScriptCore {
namespace {

enum class CameraRenderingMode
{
    None,
    Map,
    UI,
};

/// What the stacking and the quality have decided in this run of the game; the engine's shut-down forgets it, so that
/// the next run decides afresh and logs a missing shader again.
struct RunState
{
    CameraRenderingMode Mode = CameraRenderingMode::None;
    bool IsInSpecialCameraMode = false;
    bool MissingShaderLogged = false;
};

RunState& State()
{
    [[maybe_unused]] static const bool hooked = [] {
        FrameLoop::On(FramePhase::Shutdown).Add([] { State() = {}; });
        return true;
    }();
    return Immortal<RunState>();
}

Ref<GraphicsInit> s_Instance;

struct QualitySettings
{
    /// How the name of the level's pipeline settings ends.
    std::string_view PipelineSuffix;
    /// The global shader keyword of the level.
    std::string_view Keyword;
};

QualitySettings SettingsOf(RenderQuality quality)
{
    switch (quality) {
    case RenderQuality::MediumQuality:
        return {"_Medium", "MEDIUM"};
    case RenderQuality::HighQuality:
    case RenderQuality::VeryHighQuality:
        return {"_High", "HIGH"};
    default:
        return {"_Low", "LOW"};
    }
}

/// The camera that shows the world map; none in the city and the other scenes.
Ref<Camera> WorldMapCamera()
{
    return RMapCameraMgr::Camera();
}

void SetCameraAndVolume(const Ref<Camera>& camera, bool enable)
{
    camera->SetEnabled(enable);
    if (const Ref<engine::Volume> volume = camera->GetNode()->GetComponent<engine::Volume>()) {
        volume->SetEnabled(enable);
    }
}

/// Puts the UI over `camera`, which draws first.
void StackUiOver(const Ref<Camera>& camera)
{
    camera->Stack.clear();
    const Ref<Camera> ui = UICamera::Instance();
    if (ui) {
        camera->Stack.push_back(ui);
        ui->RenderType = CameraRenderType::Overlay;
    }
    SetCameraAndVolume(camera, true);
}

} // namespace

void GraphicsInit::RegisterType()
{
    Reflect<GraphicsInit, Component>("GraphicsInit").Field("ShaderLODList", &GraphicsInit::ShaderLODList);
}

Ref<GraphicsInit> GraphicsInit::I()
{
    return s_Instance;
}

void GraphicsInit::Awake()
{
    s_Instance = this;
    WndMgr::OnStopMapCameraChanged = {this, [](bool) { UpdateCameraRenderingMode(false); }};
    GameQuality::QualityChanged().Add(this, &GraphicsInit::OnQualityChanged);
}

void GraphicsInit::Start()
{
    ApplyQuality(GameQuality::Quality());
}

void GraphicsInit::ApplyQuality(RenderQuality quality)
{
    // 300 at the lowest quality, 600 at the highest.
    const int mostDetail = static_cast<int>(GameQuality::Quality()) * 100 + 300;
    for (const std::string& name : ShaderLODList) {
        if (const Ptr<Shader> shader = Shader::Find(name)) {
            shader->SetMaximumLOD(mostDetail);
        } else if (!std::exchange(State().MissingShaderLogged, true)) {
            // The list does not change while the game runs: once is enough.
            D::Error("[GraphicsInit] shader not found in ShaderLODList!");
        }
    }
    const QualitySettings settings = SettingsOf(quality);
    const std::string path = Concat(PipelineSettingsFolder, "/", PipelineSettingsName, settings.PipelineSuffix);
    if (const Ptr<PipelineSettings> pipeline = engine::Resources::Load<PipelineSettings>(path)) {
        RenderPipeline::SetSettings(pipeline);
    } else {
        D::Error("[GraphicsInit] no pipeline settings {0} among the built-in resources", path);
    }
    for (const std::string_view keyword : {"HIGH", "MEDIUM", "LOW"}) {
        Shader::SetGlobalKeyword(keyword, keyword == settings.Keyword);
    }
}

void GraphicsInit::SetSpecialCameraMode(bool isSpecial)
{
    State().IsInSpecialCameraMode = isSpecial;
    if (!isSpecial) {
        UpdateCameraRenderingMode(true);
    }
}

bool GraphicsInit::IsInSpecialCameraMode()
{
    return State().IsInSpecialCameraMode;
}

void GraphicsInit::UpdateCameraRenderingMode(bool force)
{
    if (State().IsInSpecialCameraMode && !force) {
        return;
    }
    const Ref<GameApp> app = GameApp::I();
    if (!app || !app->IsInGameplayState() || WndMgr::IsStopMapCamera()) {
        SetupUICameraRenderingOnly(force);
    } else if (WorldMapCamera()) {
        SetupMapCameraRendering(force);
    } else {
        // In the city there is no world-map camera: the scene's own camera goes under the UI again, where the world
        // camera's stacking did nothing and the city stayed unseen behind the UI camera after the window closed.
        SetupMainCameraRendering(force);
    }
}

void GraphicsInit::SetupUICameraRenderingOnly(bool force)
{
    if (State().Mode == CameraRenderingMode::UI && !force) {
        return;
    }
    State().Mode = CameraRenderingMode::UI;
    if (const Ref<Camera> map = WorldMapCamera()) {
        map->Stack.clear();
        SetCameraAndVolume(map, false);
    }
    if (const Ref<Camera> ui = UICamera::Instance()) {
        ui->RenderType = CameraRenderType::Base;
    }
    D::I().Log("[GraphicsInit] 已设置为仅UI摄像机渲染!");
}

void GraphicsInit::SetupMapCameraRendering(bool force)
{
    const Ref<Camera> map = WorldMapCamera();
    if (!map || (State().Mode == CameraRenderingMode::Map && !force)) {
        return;
    }
    State().Mode = CameraRenderingMode::Map;
    StackUiOver(map);
    D::I().Log("[GraphicsInit] 已设置为世界加UI摄像机渲染!");
}

void GraphicsInit::SetupMainCameraRendering(bool force)
{
    const Ref<Camera> main = Camera::Main();
    if (!main || (State().Mode == CameraRenderingMode::Map && !force)) {
        return;
    }
    State().Mode = CameraRenderingMode::Map;
    StackUiOver(main);
    GameAudio::SwitchAkAudioListener(main->GetNode());
    D::I().Log("[GraphicsInit] 已设置为世界加UI摄像机渲染!");
}

} // namespace Q7::ScriptCore
