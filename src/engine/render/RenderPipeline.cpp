#include "engine/render/RenderPipeline.h"

#include "engine/host/Screen.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/PipelineSettings.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderValues.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine {

namespace {

/// Shader time starts over each hour, before a float gets too coarse for smooth motion.
constexpr double kTimePeriod = 3600;
constexpr float kOverlayDepth = 10000;

FrameStats g_Stats;
bool g_PictureDrawn = true;
int g_Samples = 1;
float g_ShadowDistance = 0;

Ptr<PipelineSettings>& ActiveSettings()
{
    static auto& settings = *new Ptr<PipelineSettings>;
    return settings;
}

void SetLightValues(ShaderValues& values)
{
    // A scene without a light is lit like an early afternoon, rather than left flat.
    const Ref<Light> light = Light::Main();
    const Vector3 direction = light ? light->GetNode()->Forward() : Quaternion::Euler(52, 35, 0) * Vector3::Forward;
    values.SetVector("_LightDirection", Vector4(-direction));
    values.SetColor("_LightColor", light ? light->LightColor * light->Intensity : Color(1, 0.95f, 0.85f));

    const RenderSettings& settings = RenderSettings::Current();
    const float fogRate = settings.Fog ? 1 / std::max(settings.FogEnd - settings.FogStart, 0.001f) : 0;
    values.SetColor("_AmbientColor", settings.AmbientLight);
    values.SetColor("_FogColor", settings.FogColor);
    values.SetVector("_FogRange", {settings.FogStart, fogRate, 0, 0});
}

ShaderValues ViewValues(const Matrix4x4& worldToClip, const Vector3& eye)
{
    ShaderValues values;
    values.SetMatrix("_WorldToClip", worldToClip);
    values.SetVector("_CameraPosition", Vector4(eye));
    values.SetFloat("_Time", static_cast<float>(std::fmod(Time::ScaledTime(), kTimePeriod)));
    values.SetFloat("_ShadowDistance", g_ShadowDistance);
    SetLightValues(values);
    return values;
}

/// Draws into the texture, or else the frame.
void Submit(const Ptr<RenderTexture>& texture, CameraClear clear, const Color& background,
            const std::vector<DrawCall>& calls, const ShaderValues& view)
{
    g_Stats.DrawCalls += static_cast<int>(calls.size());
    GlDevice* device = GlDevice::Current();
    if (device == nullptr) {
        return;
    }
    device->Frame().SetLayout({Screen::Width(), Screen::Height(), true, std::min(g_Samples, device->MostSamples())});
    (texture ? texture->Gpu() : device->Frame()).BindForDrawing();
    if (clear != CameraClear::Nothing) {
        device->Clear(clear == CameraClear::SolidColor ? std::optional(background) : std::nullopt);
    }
    for (const DrawCall& call : calls) {
        g_Stats.Triangles += device->Draw(call, view);
    }
}

/// A pass whose picture a later one covers is not drawn, though the camera's listeners still hear of it.
enum class Picture
{
    Drawn,
    Hidden,
};

/// The camera draws into a picture of its own, which its post-image callback then puts into the target.
void DrawThroughPostImage(const Ptr<RenderTexture>& texture, Camera& camera, CameraClear clear,
                          const ShaderValues& view)
{
    const Ptr<RenderTexture> source = RenderTexture::GetTemporary(texture ? texture->Width() : Screen::Width(),
                                                                  texture ? texture->Height() : Screen::Height(), true);
    if (clear != CameraClear::SolidColor) {
        // What the target held shows through, as it would without the callback.
        if (texture) {
            Graphics::Blit(texture, source);
        } else {
            Graphics::CopyFrame(source);
        }
    }
    const CameraClear own = clear == CameraClear::SolidColor ? clear : CameraClear::DepthOnly;
    Submit(source, own, camera.BackgroundColor, DrawList::ForCamera(camera), view);
    // The target is cleared as the camera would clear it, so that the picture put in meets no stale depth.
    Submit(texture, clear, camera.BackgroundColor, {}, view);
    camera.PostImage(source, texture);
    RenderTexture::ReleaseTemporary(source);
}

void DrawInto(const Ptr<RenderTexture>& texture, const Ref<Camera>& camera, CameraClear clear, Picture picture)
{
    // A listener may draw other cameras, which tell their own listeners.
    const bool outer = std::exchange(g_PictureDrawn, picture == Picture::Drawn);
    RenderPipeline::CameraBegins()(*camera);
    g_PictureDrawn = outer;
    if (!camera) {
        return;
    }
    if (picture == Picture::Drawn) {
        const ShaderValues view =
            ViewValues(camera->Projection() * camera->WorldToCamera(), camera->GetNode()->Position());
        if (camera->PostImage) {
            DrawThroughPostImage(texture, *camera, clear, view);
        } else {
            Submit(texture, clear, camera->BackgroundColor, DrawList::ForCamera(*camera), view);
        }
        if (camera->RenderPostProcessing) {
            PostProcessing::Render(texture);
        }
    }
    RenderPipeline::CameraEnds()(*camera);
}

/// One camera's turn in a frame: a base camera, or an overlay of its stack, which draws into the base's target.
struct Pass
{
    Ref<Camera> View;
    /// Copies, since a listener may change or destroy the base camera.
    Ptr<RenderTexture> Target;
    CameraClear Clear = CameraClear::DepthOnly;

    /// A listener of an earlier pass may have switched the camera off.
    bool IsOn() const { return View && View->IsActiveAndEnabled(); }

    /// Whether nothing that the passes before it drew into the frame shows through this one. Every camera covers the
    /// whole of its target.
    bool HidesEarlierPasses() const
    {
        if (Target || !IsOn()) {
            return false;
        }
        return Clear == CameraClear::SolidColor || (Clear == CameraClear::DepthOnly && DrawList::CoversScreen(*View));
    }
};

void DrawOverlay()
{
    const std::vector<DrawCall> calls = DrawList::ForOverlay();
    if (!calls.empty()) {
        const Vector2 size = Screen::Size();
        const Matrix4x4 pixels = Matrix4x4::Ortho(0, size.x, 0, size.y, -kOverlayDepth, kOverlayDepth);
        Submit(nullptr, CameraClear::DepthOnly, {}, calls, ViewValues(pixels, Vector3::Zero));
    }
}

bool IsBase(const Ref<Camera>& camera)
{
    return camera && camera->IsActiveAndEnabled() && camera->RenderType == CameraRenderType::Base;
}

bool ClearsFrame(const Ref<Camera>& camera)
{
    return IsBase(camera) && !camera->TargetTexture && camera->Clear == CameraClear::SolidColor;
}

std::vector<Pass> PassesOf(const std::vector<Ref<Camera>>& cameras)
{
    std::vector<Pass> passes;
    for (const Ref<Camera>& camera : cameras) {
        if (!IsBase(camera)) {
            continue;
        }
        passes.push_back({camera, camera->TargetTexture, camera->Clear});
        for (const Ref<Camera>& overlay : camera->Stack) {
            if (overlay && overlay->RenderType == CameraRenderType::Overlay) {
                passes.push_back({overlay, camera->TargetTexture, CameraClear::DepthOnly});
            }
        }
    }
    return passes;
}

/// The passes before it would draw nothing that can be seen on the screen: on a software renderer that is most of a
/// frame's cost.
std::size_t FirstVisiblePass(const std::vector<Pass>& passes)
{
    if (DrawList::OverlayCoversScreen()) {
        return passes.size();
    }
    for (std::size_t pass = passes.size(); pass-- > 0;) {
        if (passes[pass].HidesEarlierPasses()) {
            return pass;
        }
    }
    return 0;
}

} // namespace

void RenderPipeline::DrawFrame()
{
    g_Stats = {};
    const std::vector<Ref<Camera>> cameras = Camera::All();
    if (std::ranges::none_of(cameras, ClearsFrame)) {
        Submit(nullptr, CameraClear::SolidColor, Color::Black, {}, {});
    }
    const std::vector<Pass> passes = PassesOf(cameras);
    const std::size_t firstVisible = FirstVisiblePass(passes);
    for (std::size_t index = 0; index < passes.size(); ++index) {
        if (const Pass& pass = passes[index]; pass.IsOn()) {
            const bool isHidden = index < firstVisible && !pass.Target;
            DrawInto(pass.Target, pass.View, pass.Clear, isHidden ? Picture::Hidden : Picture::Drawn);
        }
    }
    DrawOverlay();
    RenderPipeline::FrameEnds()();
}

void RenderPipeline::DrawScreen(const std::vector<DrawCall>& calls)
{
    const Vector2 size = Screen::Size();
    const Matrix4x4 pixels = Matrix4x4::Ortho(0, size.x, 0, size.y, -kOverlayDepth, kOverlayDepth);
    Submit(nullptr, CameraClear::Nothing, {}, calls, ViewValues(pixels, Vector3::Zero));
}

void RenderPipeline::DrawCamera(Camera& camera)
{
    DrawInto(Ptr(camera.TargetTexture), &camera, camera.Clear, Picture::Drawn);
}

CallbackList<Camera&>& RenderPipeline::CameraBegins()
{
    static CallbackList<Camera&> listeners;
    return listeners;
}

bool RenderPipeline::IsPictureDrawn()
{
    return g_PictureDrawn;
}

CallbackList<Camera&>& RenderPipeline::CameraEnds()
{
    static CallbackList<Camera&> listeners;
    return listeners;
}

CallbackList<>& RenderPipeline::FrameEnds()
{
    static CallbackList<> listeners;
    return listeners;
}

FrameStats RenderPipeline::Stats()
{
    return g_Stats;
}

void RenderPipeline::SetAntiAliasing(int samples)
{
    g_Samples = std::max(samples, 1);
}

float RenderPipeline::ShadowDistance()
{
    return g_ShadowDistance;
}

void RenderPipeline::SetShadowDistance(float distance)
{
    g_ShadowDistance = std::isfinite(distance) ? std::max(distance, 0.0f) : 0;
}

const Ptr<PipelineSettings>& RenderPipeline::Settings()
{
    return ActiveSettings();
}

void RenderPipeline::SetSettings(Ptr<PipelineSettings> settings)
{
    if (settings) {
        SetShadowDistance(settings->ShadowDistance);
    }
    ActiveSettings() = std::move(settings);
}

} // namespace engine
