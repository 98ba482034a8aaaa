/*
 * Runs a two-phase screen fade from inside the camera's post-image callback, which is installed
 * while the component is enabled. BlitTwoScreenshot loads the first phase's curve, step and
 * ceiling into the working fields, and OnRenderImage swaps in the second phase's set when the
 * first ceiling is reached. Each frame is drawn before the strength advances, so a new strength
 * shows one frame later.
 */
#include "map/terrain/RadialFadingTransitionImpl.h"

#include "engine/host/Screen.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"

namespace QEL::Map {
namespace {

// The strength starts at exactly 0, so a limit of 0 would end the fade on its first frame; a value
// just below lets it begin.
constexpr float kBelowZero = -1e-6f;

} // namespace

void RadialFadingTransitionImpl::RegisterType()
{
    Reflect<RadialFadingTransitionImpl, Component>("RadialFadingTransitionImpl")
        .Field("m_NextCurve", &RadialFadingTransitionImpl::m_NextCurve)
        .Field("m_CurrentCurve", &RadialFadingTransitionImpl::m_CurrentCurve)
        .Field("m_fCurrnetStep", &RadialFadingTransitionImpl::m_fCurrnetStep)
        .Field("m_fCurrentCeiling", &RadialFadingTransitionImpl::m_fCurrentCeiling)
        .Field("m_fNextStep", &RadialFadingTransitionImpl::m_fNextStep)
        .Field("m_fNextCeiling", &RadialFadingTransitionImpl::m_fNextCeiling)
        .Field("m_Material", &RadialFadingTransitionImpl::m_Material);
}

void RadialFadingTransitionImpl::Awake()
{
    mCamera = GetNode()->GetComponent<Camera>();
}

void RadialFadingTransitionImpl::OnEnable()
{
    if (mCamera) {
        mCamera->PostImage = {Ref<const Object>(this),
                              [this](const Ptr<RenderTexture>& source, const Ptr<RenderTexture>& destination) {
                                  OnRenderImage(source, destination);
                              }};
    }
}

void RadialFadingTransitionImpl::OnDisable()
{
    // Another component may have put its own callback in since.
    if (mCamera && mCamera->PostImage.Owner() == Ref<const Object>(this)) {
        mCamera->PostImage = nullptr;
    }
}

void RadialFadingTransitionImpl::OnDestroy()
{
    // Takes the callback, which captures this object, off the camera before the object goes.
    OnDisable();
    RenderTexture::ReleaseTemporary(m_RenderTexture);
    m_RenderTexture = nullptr;
}

void RadialFadingTransitionImpl::BlitTwoScreenshot()
{
    SetEnabled(true);
    if (mCamera) {
        const Ptr<RenderTexture> capture = RenderTexture::GetTemporary(Screen::Width(), Screen::Height(), true);
        mCamera->TargetTexture = capture;
        mCamera->Render();
        capture->Wrap = TextureWrap::Clamp;
        mCamera->TargetTexture = nullptr;
        RenderTexture::ReleaseTemporary(m_RenderTexture);
        m_RenderTexture = capture;
    }
    m_Curve = m_CurrentCurve;
    m_fStep = m_fCurrnetStep;
    m_fCeiling = m_fCurrentCeiling;
    if (m_Material) {
        m_Material->SetTexture("_Tex", m_RenderTexture);
    }
    // Set only after the capture, so that on a start from rest any pass through OnRenderImage
    // during Render is a plain copy.
    m_bStart = true;
    m_fStrength = 0;
}

void RadialFadingTransitionImpl::OnRenderImage(const Ptr<RenderTexture>& source, const Ptr<RenderTexture>& destination)
{
    source->Wrap = TextureWrap::Clamp;
    if (m_bStart && m_Material) {
        Graphics::Blit(source, destination, m_Material);
    } else {
        Graphics::Blit(source, destination);
    }
    if (!m_bStart) {
        return;
    }
    if (m_fStrength <= kBelowZero) {
        m_bStart = false;
        // The fade is closed before the listeners hear of it, so one that calls BlitTwoScreenshot
        // starts a new fade that nothing here undoes.
        SetEnabled(false);
        Raise(OnFinish);
        return;
    }
    // With a step of 1 and frames of 0.02 s, a ceiling of 0.15 is reached on the eighth frame, at
    // about 0.16.
    m_fStrength += m_fStep * Time::DeltaTime();
    if (m_Material) {
        m_Material->SetFloat("_Strength", m_Curve.Evaluate(m_fStrength));
    }
    if (m_fStrength >= m_fCeiling) {
        Raise(OnChangeTexture);
        m_fStep = -m_fNextStep;
        if (m_Material) {
            // The live picture of this frame stands for the old state while the fade runs back.
            const Ptr<RenderTexture> held = RenderTexture::GetTemporary(source->Width(), source->Height());
            Graphics::Blit(source, held);
            // The material moves to the new picture before the old one goes back to the pool.
            m_Material->SetTexture("_Tex", held);
            RenderTexture::ReleaseTemporary(m_RenderTexture);
            m_RenderTexture = held;
        }
        if (mCamera) {
            mCamera->TargetTexture = nullptr;
        }
        // This must lie above the strength reached, since the ceiling is also tested on the way
        // down; a lower one would raise OnChangeTexture again.
        m_fCeiling = m_fNextCeiling;
        m_Curve = m_NextCurve;
    }
}

CallbackId RadialFadingTransitionImpl::AddChangeTextureListener(Action<> listener)
{
    std::lock_guard lock(mEventsLock);
    return OnChangeTexture.Add(std::move(listener));
}

CallbackId RadialFadingTransitionImpl::AddFinishListener(Action<> listener)
{
    std::lock_guard lock(mEventsLock);
    return OnFinish.Add(std::move(listener));
}

void RadialFadingTransitionImpl::Raise(CallbackList<>& event)
{
    // The lock is recursive, so a listener may subscribe from within its call, while other threads
    // wait until the listeners return.
    std::lock_guard lock(mEventsLock);
    event.Invoke();
}

} // namespace QEL::Map
