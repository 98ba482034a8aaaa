/*
 * Copies the frame around the drawing of one named camera and lends the copy to all shaders.
 * SetGrabPass raises a flag for one frame; the pipeline's camera callbacks test it in OnCamera,
 * which makes the copy and leaves its release to PublishUntilEndOfFrame.
 */
#include "ui/blur/UIGrabPassFeature.h"

#include "base/object/Immortal.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderValues.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"

namespace QEL::UI {
namespace {

// The pointer is taken by value, so the coroutine keeps its own hold on the texture across the
// wait.
Task<> PublishUntilEndOfFrame(Ptr<RenderTexture> copy)
{
    const PropertyId name("_UIGrabPassCacheRT");
    Shader::Globals().SetTexture(name, copy);
    co_await EndOfFrame();
    // The global is cleared before the release, so that no shader is left sampling a texture that
    // may be handed out again.
    Shader::Globals().SetTexture(name, nullptr);
    RenderTexture::ReleaseTemporary(copy);
}

} // namespace

void UIGrabPassFeature::RegisterType()
{
    Reflect<UIGrabPassFeature, Component>("UIGrabPassFeature")
        .Field("uiCameraName", &UIGrabPassFeature::uiCameraName)
        .Field("renderPassEvent", &UIGrabPassFeature::renderPassEvent);
}

Ref<UIGrabPassFeature> UIGrabPassFeature::Instance()
{
    return Immortal<Ref<UIGrabPassFeature>>();
}

void UIGrabPassFeature::Awake()
{
    // A later instance replaces an earlier one here, though the callbacks of both stay registered.
    Immortal<Ref<UIGrabPassFeature>>() = this;
    // Both moments are subscribed and OnCamera picks one, so `renderPassEvent` may change after
    // Awake.
    RenderPipeline::CameraBegins().Add(this,
                                       [this](Camera& camera) { OnCamera(camera, RenderPassEvent::BeforeRendering); });
    RenderPipeline::CameraEnds().Add(this,
                                     [this](Camera& camera) { OnCamera(camera, RenderPassEvent::AfterRendering); });
}

Task<> UIGrabPassFeature::SetGrabPass()
{
    m_IsGrabbing = true;
    co_await NextFrame();
    m_IsGrabbing = false;
}

void UIGrabPassFeature::OnCamera(const Camera& camera, RenderPassEvent event) const
{
    // Cameras are told apart by the name of their node alone, which must equal `uiCameraName`
    // exactly.
    if (m_IsGrabbing && event == renderPassEvent && camera.GetNode()->Name == uiCameraName) {
        const Ptr<RenderTexture> copy = RenderTexture::GetTemporary(camera.PixelWidth(), camera.PixelHeight());
        Graphics::CopyFrame(copy);
        // Not awaited: this callback returns while the task waits for the end of the frame to
        // clean up.
        PublishUntilEndOfFrame(copy);
    }
}

} // namespace QEL::UI
