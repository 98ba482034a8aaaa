/*
 * Fades renderers or UI graphics in and out when their detail level turns on or off. The base
 * class sends a change either to an immediate switch or to a routine that sets one alpha value a
 * frame, and the derived classes supply both for their own lists. `isFading` and `fadingCoroutine`
 * describe the running routine, and `m_Active` says whether the objects count as shown. A fade
 * that starts stops the running one first, and its length shrinks with the manager's speed factor.
 */
#include "map/lod/LodFading.h"

#include "core/log/D.h"
#include "core/scene/RendererUtility.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "engine/ui/canvas/CanvasRenderer.h"
#include "engine/ui/graphics/Graphic.h"

#include <algorithm>

namespace QEL::LOD {
namespace {

void SetCanvasAlpha(const Ref<Graphic>& graphic, float alpha)
{
    // The tint is read back first, so that its colour is kept and the alpha alone changes.
    CanvasRenderer& canvas = graphic->GetCanvasRenderer();
    Color tint = canvas.Tint();
    tint.a = alpha;
    canvas.SetTint(tint);
}

} // namespace

// ---- Settings

void LodFadingConfig::RegisterType()
{
    Reflect<LodFadingConfig, Asset>("LodFadingConfig")
        .Field("fadeInFrameCount", &LodFadingConfig::fadeInFrameCount)
        .Field("fadeInAlphaCurve", &LodFadingConfig::fadeInAlphaCurve)
        .Field("fadeOutFrameCount", &LodFadingConfig::fadeOutFrameCount)
        .Field("fadeOutAlphaCurve", &LodFadingConfig::fadeOutAlphaCurve);
    Reflect<FadingSwitch>("FadingSwitch")
        .Field("fadeInZoomUp", &FadingSwitch::fadeInZoomUp)
        .Field("fadeInZoomDown", &FadingSwitch::fadeInZoomDown)
        .Field("fadeOutZoomUp", &FadingSwitch::fadeOutZoomUp)
        .Field("fadeOutZoomDown", &FadingSwitch::fadeOutZoomDown);
    Reflect<LODTransition, Asset>("LODTransition")
        .Field("fadeInCurve", &LODTransition::fadeInCurve)
        .Field("fadeOutCurve", &LODTransition::fadeOutCurve)
        .Field("offset", &LODTransition::offset)
        .Field("duration", &LODTransition::duration);
    Reflect<LODItem, Component>("LODItem")
        .Field("fadeTransitionDuration", &LODItem::fadeTransitionDuration)
        .Field("renderers", &LODItem::renderers)
        .Field("colliders", &LODItem::colliders);
    Reflect<LODControl, Component>("LODControl")
        .Field("fadeType", &LODControl::fadeType)
        .Field("fadeMode", &LODControl::fadeMode)
        .Field("transition", &LODControl::transition)
        .Field("lodItems", &LODControl::lodItems);
}

bool FadingSwitch::IsFadingOn(bool isFadeIn, ZoomType zoomType) const
{
    switch (zoomType) {
    case ZoomType::Down:
        return isFadeIn ? fadeInZoomDown : fadeOutZoomDown;
    case ZoomType::Up:
        return isFadeIn ? fadeInZoomUp : fadeOutZoomUp;
    }
    // Reached for a value outside the enum, which then counts as no fade.
    return false;
}

// ---- LodFading

int LodFading::FadeFrameCount(int frameCount)
{
    const int factor = LODGroupManager::I().LODFadingSpeedScaleFactor();
    const int quotient = factor != 0 ? frameCount / factor : 0;
    // The lower bound is tested first, so that a fade takes a frame at least.
    return quotient < 1 ? 1 : std::min(quotient, frameCount);
}

void LodFading::OnLodActiveChange(bool active, bool sync)
{
    if (sync) {
        FadingSynchronously(active);
    } else {
        StartFading(active);
    }
}

// Stops the routine alone. Alpha and enabled states stay as the last step left them, perhaps half
// faded, so whoever calls this has to set them or start another fade.
void LodFading::StopFading()
{
    if (fadingCoroutine) {
        StopRoutine(fadingCoroutine);
    }
    fadingCoroutine = nullptr;
    isFading = false;
}

void LodFading::StartFading(bool active)
{
    // On a node that is not active the call ends before `StopFading`, and the flags stay as they
    // were.
    if (!GetNode() || !GetNode()->ActiveInHierarchy()) {
        return;
    }
    StopFading();
    // Raised before the start, so that it cannot overwrite the false that the routine writes at
    // its end.
    isFading = true;
    fadingCoroutine = StartRoutine(active ? FadeIn() : FadeOut());
}

Routine LodFading::FadeIn()
{
    // The base fade has nothing to change and just holds `isFading` for a frame; derived classes
    // replace it.
    co_await NextFrame();
    isFading = false;
}

Routine LodFading::FadeOut()
{
    co_await NextFrame();
    isFading = false;
}

// ---- RendererLodFading

void RendererLodFading::RegisterType()
{
    Reflect<RendererLodFading, Component>("RendererLodFading")
        .Field("fadingConfig", &RendererLodFading::fadingConfig)
        .Field("fadingSwitch", &RendererLodFading::fadingSwitch)
        .Field("renderers", &RendererLodFading::renderers)
        .Field("colliders", &RendererLodFading::colliders);
}

void RendererLodFading::OnEnable()
{
    D::I().Assert(fadingConfig != nullptr, "Null Fading Config");
    // Enabling shows everything, whatever level applied before. `m_Active` is set along with it,
    // or the next change to hidden could be taken for no change.
    ResetState();
}

void RendererLodFading::ResetState()
{
    EnableRenderersAndColliders(true);
    m_Active = true;
}

void RendererLodFading::OnLodActiveChange(bool active, bool sync)
{
    // With an empty list no routine starts and `m_Active` is left alone.
    if (!renderers.empty()) {
        LodFading::OnLodActiveChange(active, sync);
    }
}

void RendererLodFading::StartFading(bool active)
{
    // A running fade gets past this test even if the states are equal. `m_Active` stays true until
    // a fade-out ends, so a return to shown in the middle of one finds equal states and still has
    // to bring the renderers back.
    if (active == m_Active && !isFading) {
        return;
    }
    // Without a provider the way of the zoom is unknown, and the renderers switch at once. Without a fade config they
    // switch at once too: a fade would read its frame counts and curves through a null config and throw, leaving the
    // renderers in the state they had.
    const ILODCameraProvider* provider = LODGroupManager::I().CameraProvider();
    if (fadingConfig && provider && fadingSwitch.IsFadingOn(active, provider->ZoomType())) {
        LodFading::StartFading(active);
        return;
    }
    // The routine has to end before the switch, or its next step would write a faded alpha over
    // it.
    StopFading();
    EnableRenderersAndColliders(active);
    m_Active = active;
}

void RendererLodFading::FadingSynchronously(bool active)
{
    // An interrupted fade can leave any alpha, so the state is applied here without a look at
    // `m_Active`.
    if (isFading) {
        StopFading();
        EnableRenderersAndColliders(active);
        m_Active = active;
        return;
    }
    if (active != m_Active) {
        EnableRenderersAndColliders(active);
        m_Active = active;
    }
}

void RendererLodFading::SetAlpha(float alpha)
{
    for (const Ref<Renderer>& renderer : renderers) {
        if (renderer) {
            RendererUtility::SetFloat(renderer, FadeAlphaShaderProperty, alpha);
        }
    }
}

void RendererLodFading::EnableRenderersAndColliders(bool enable)
{
    for (const Ref<Renderer>& renderer : renderers) {
        if (renderer) {
            // Alpha is set together with the enabled state, because a finished fade-out leaves the
            // alpha of its last step, and a renderer that was merely enabled would keep it.
            RendererUtility::SetFloat(renderer, FadeAlphaShaderProperty, enable ? 1.0f : 0.0f);
            renderer->SetEnabled(enable);
        }
    }
    for (const Ref<Collider>& collider : colliders) {
        if (collider) {
            collider->SetEnabled(enable);
        }
    }
}

Routine RendererLodFading::FadeIn()
{
    m_Active = true;
    // This sets full alpha, but the first step below replaces it before the routine waits, so no
    // frame shows the renderers at full strength ahead of the fade.
    EnableRenderersAndColliders(true);
    const int n = FadeFrameCount(fadingConfig->fadeInFrameCount);
    for (int i = 0; i < n; ++i) {
        // The progress runs from 1 / n to 1: with four frames the curve is read at 0.25, 0.5, 0.75
        // and 1. The start of the curve, 0, is not read.
        SetAlpha(fadingConfig->GetFadeInAlpha(static_cast<float>(i + 1) / static_cast<float>(n)));
        co_await NextFrame();
    }
    isFading = false;
}

Routine RendererLodFading::FadeOut()
{
    const int n = FadeFrameCount(fadingConfig->fadeOutFrameCount);
    for (int i = 0; i < n; ++i) {
        SetAlpha(fadingConfig->GetFadeOutAlpha(static_cast<float>(i + 1) / static_cast<float>(n)));
        co_await NextFrame();
    }
    // Colliders stay on through the whole fade-out and go off here with the renderers. The wait in
    // the last step lets its alpha stand for a frame first.
    EnableRenderersAndColliders(false);
    m_Active = false;
    isFading = false;
}

// ---- GraphicLodFading

void GraphicLodFading::RegisterType()
{
    Reflect<GraphicLodFading, Component>("GraphicLodFading")
        .Field("fadingConfig", &GraphicLodFading::fadingConfig)
        .Field("fadingSwitch", &GraphicLodFading::fadingSwitch)
        .Field("graphics", &GraphicLodFading::graphics)
        .Field("eventTriggerListeners", &GraphicLodFading::eventTriggerListeners);
}

void GraphicLodFading::OnLodActiveChange(bool active, bool sync)
{
    if (!graphics.empty()) {
        LodFading::OnLodActiveChange(active, sync);
    }
}

void GraphicLodFading::StartFading(bool active)
{
    // As with the renderers, a running fade passes even with equal states, so that a fade-out can
    // be turned back.
    if (active == m_Active && !isFading) {
        return;
    }
    // A graphic without a fade config switches at once: a fade would read its frame counts and curves through a null
    // config and throw, and the graphic would stay shown, or hidden, on the wrong level.
    if (!fadingConfig) {
        StopFading();
        EnableRenderersAndEventTriggerListeners(active);
        m_Active = active;
        return;
    }
    LodFading::StartFading(active);
}

void GraphicLodFading::FadingSynchronously(bool active)
{
    if (isFading) {
        StopFading();
    } else if (active == m_Active) {
        return;
    }
    EnableRenderersAndEventTriggerListeners(active);
    m_Active = active;
}

void GraphicLodFading::EnableRenderersAndEventTriggerListeners(bool enable)
{
    for (const Ref<Graphic>& graphic : graphics) {
        if (graphic) {
            SetCanvasAlpha(graphic, enable ? 1.0f : 0.0f);
            // Graphics are hidden through alpha and culling and stay enabled as components; the
            // listeners below are switched off themselves.
            graphic->GetCanvasRenderer().SetCulled(!enable);
            graphic->SetMaterialDirty();
        }
    }
    for (const Ref<Component>& listener : eventTriggerListeners) {
        if (listener) {
            listener->SetEnabled(enable);
        }
    }
}

void GraphicLodFading::SetGraphicsAlpha(float alpha)
{
    for (const Ref<Graphic>& graphic : graphics) {
        if (graphic) {
            SetCanvasAlpha(graphic, alpha);
        }
    }
}

Routine GraphicLodFading::FadeIn()
{
    // True from the first frame of a fade-in, whereas `FadeOut` clears it at its end: graphics
    // that are still partly visible count as shown.
    m_Active = true;
    EnableRenderersAndEventTriggerListeners(true);
    const int n = FadeFrameCount(fadingConfig->fadeInFrameCount);
    for (int i = 0; i < n; ++i) {
        // The first value is set before any wait, so the full alpha from the line that enabled the
        // graphics does not show.
        SetGraphicsAlpha(fadingConfig->GetFadeInAlpha(static_cast<float>(i + 1) / static_cast<float>(n)));
        co_await NextFrame();
    }
    isFading = false;
}

Routine GraphicLodFading::FadeOut()
{
    const int n = FadeFrameCount(fadingConfig->fadeOutFrameCount);
    for (int i = 0; i < n; ++i) {
        SetGraphicsAlpha(fadingConfig->GetFadeOutAlpha(static_cast<float>(i + 1) / static_cast<float>(n)));
        co_await NextFrame();
    }
    // Until this point the listeners stay enabled, so graphics that are fading out still have
    // theirs on.
    EnableRenderersAndEventTriggerListeners(false);
    m_Active = false;
    isFading = false;
}

} // namespace QEL::LOD
