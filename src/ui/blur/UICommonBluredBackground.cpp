#include "ui/blur/UICommonBluredBackground.h"

#include "engine/host/Screen.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RawImage.h"
#include "map/view/IMapView.h"
#include "ui/blur/ScreenBlur.h"
#include "ui/pointer/EventTriggerListener.h"

namespace QEL::UI {
namespace {

constexpr int kDownSample = 4;

Ref<Camera> WorldCamera()
{
    const Ref<Camera> camera = Map::IMapView::Current().MapCamera();
    return camera ? camera : Camera::Main();
}

} // namespace

CallbackId UICommonBluredBackground::Announcement::Add(Action<> callback)
{
    const std::scoped_lock lock(m_Lock);
    return m_Callbacks.Add(std::move(callback));
}

void UICommonBluredBackground::Announcement::Remove(CallbackId id)
{
    const std::scoped_lock lock(m_Lock);
    m_Callbacks.Remove(id);
}

void UICommonBluredBackground::Announcement::Invoke()
{
    CallbackList<> callbacks;
    {
        const std::scoped_lock lock(m_Lock);
        callbacks = m_Callbacks;
    }
    callbacks.Invoke();
}

UICommonBluredBackground::Announcement& UICommonBluredBackground::OnShowUIBluredBackground()
{
    static auto* const announcement = new Announcement;
    return *announcement;
}

UICommonBluredBackground::Announcement& UICommonBluredBackground::OnHideUIBluredBackground()
{
    static auto* const announcement = new Announcement;
    return *announcement;
}

void UICommonBluredBackground::RegisterType()
{
    Reflect<UICommonBluredBackground, Component>("UICommonBluredBackground")
        .Field("ImageBluredBackground", &UICommonBluredBackground::m_ImageBluredBackground)
        .Field("ImageMask", &UICommonBluredBackground::m_ImageMask);
}

void UICommonBluredBackground::Awake()
{
    // The backdrop takes the taps that would reach the world behind the window, and does nothing with them: closing
    // the topmost window would close one that may not stand on this backdrop at all.
    if (const auto listener = GetNode()->GetComponentInChildren<EventTriggerListener>()) {
        listener->AddListener(EventTriggerType::Click, this, [] {});
    }
}

void UICommonBluredBackground::OnDestroy()
{
    RenderTexture::ReleaseTemporary(m_RenderTexture);
}

void UICommonBluredBackground::Show(bool reblur, Action<> onShown)
{
    if (std::exchange(m_IsShow, true)) {
        ShowImages(true);
        onShown();
        return;
    }
    if (reblur) {
        ShowImages(false);
        StartRoutine(Reblur(std::move(onShown)));
        return;
    }
    Reveal();
    onShown();
}

Routine UICommonBluredBackground::Reblur(Action<> onShown)
{
    co_await EndOfFrame();
    if (!m_IsShow) {
        co_return;
    }
    RenderBlurredWorld();
    Reveal();
    onShown();
}

void UICommonBluredBackground::Reveal()
{
    if (m_RenderTexture) {
        m_ImageBluredBackground->SetTexture(m_RenderTexture);
    }
    ShowImages(true);
    OnShowUIBluredBackground().Invoke();
}

void UICommonBluredBackground::Hide()
{
    if (!std::exchange(m_IsShow, false)) {
        return;
    }
    // A picture still waiting for the end of the frame is not taken: a show and a hide within one frame show nothing.
    StopAllRoutines();
    ShowImages(false);
    if (m_RenderTexture) {
        m_ImageBluredBackground->SetTexture(nullptr);
        RenderTexture::ReleaseTemporary(std::exchange(m_RenderTexture, nullptr));
    }
    if (const Ref<Camera> camera = WorldCamera()) {
        camera->SetEnabled(true);
    }
    OnHideUIBluredBackground().Invoke();
}

void UICommonBluredBackground::RenderBlurredWorld()
{
    if (!m_RenderTexture) {
        // With a depth buffer: without one the world is drawn with no depth test, and what stands behind shows over
        // what is nearer wherever it is drawn later.
        const int heightRoundedUp = (Screen::Height() + kDownSample - 1) / kDownSample;
        m_RenderTexture = RenderTexture::GetTemporary(Screen::Width() / kDownSample, heightRoundedUp, true);
    }
    if (const Ref<Camera> camera = WorldCamera()) {
        const Ptr<RenderTexture> ownTarget = std::exchange(camera->TargetTexture, m_RenderTexture);
        camera->Render();
        camera->TargetTexture = ownTarget;
        ScreenBlur::Apply(m_RenderTexture, ScreenBlur::kGaussian, 2.5f);
    }
}

void UICommonBluredBackground::ShowImages(bool show) const
{
    m_ImageBluredBackground->SetEnabled(show);
    m_ImageMask->SetEnabled(show);
}

} // namespace QEL::UI
