/*
 * Drives the boot's loading screen from the flow's times, the requests that come through
 * `LoginUIProxy`, and the frame clock. `Awake` makes the view transparent and subscribes, and
 * `OnShowLoading` later picks the alpha to fade to. Each `Update` works through the fade, the
 * flow's percentage and the bar, in that order. `ShowVersion` and `UpdateLoading` are static and
 * find the view through `m_Instance`, so they do nothing while it is empty.
 */
#include "boot/loading/BootLoadingView.h"

#include "boot/app/Boot.h"
#include "boot/flow/FlowMgr.h"
#include "core/log/D.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "engine/ui/canvas/Canvas.h"
#include "ui/root/UICamera.h"
#include "ui/startup/LoginUIProxy.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptCore {

using base::Ref;
using engine::Task;
using QEL::UI::LoginUIProxy;

void BootLoadingView::RegisterType()
{
    engine::Reflect<BootLoadingView, engine::Component>("BootLoadingView")
        .Field("FadeTime", &BootLoadingView::m_FadeTime)
        .Field("Background", &BootLoadingView::m_Background)
        .Field("Slider", &BootLoadingView::m_Slider)
        .Field("Label", &BootLoadingView::m_Label)
        .Field("ProgressText", &BootLoadingView::m_ProgressText)
        .Field("VersionText", &BootLoadingView::m_VersionText);
}

void BootLoadingView::Awake()
{
    m_Instance = this;
    if (const Ref<engine::Canvas> canvas = GetNode()->GetComponent<engine::Canvas>()) {
        canvas->SetCamera(QEL::UI::UICamera::Instance());
        canvas->SetMode(engine::CanvasMode::ScreenSpaceCamera);
    }
    m_CanvasGroup = GetNode()->GetComponent<engine::CanvasGroup>();
    if (m_CanvasGroup) {
        m_CanvasGroup->SetAlpha(0);
    }
    // With the target equal to the alpha, `UpdateFade` has nothing to do until `OnShowLoading`
    // asks for a fade. The member's initial 1 would start fading the view in at once.
    m_TargetAlpha = 0;
    LoginUIProxy::OnShowVersion.Add(this, [](const std::string& version) { ShowVersion(version); });
    LoginUIProxy::OnStopUpdate.Add(this, [] { OnStopUpdate(); });
    LoginUIProxy::OnShowLoadingScene.emplace_back(this, &BootLoadingView::OnShowLoading);
}

void BootLoadingView::Start()
{
    if (const Ref<Boot> boot = Boot::I(); boot && boot->Root) {
        LogoAudio = boot->Root->GetComponent<engine::AudioSource>();
        LogoListener = boot->Root->GetComponent<engine::AudioListener>();
    }
    if (LogoAudio) {
        LogoAudio->Play();
    }
    m_LiveFadeTime = 0;
}

void BootLoadingView::OnDestroy()
{
    // A newer view may have taken the place in its own `Awake`; clearing without this check would
    // cut the static functions off from it.
    if (m_Instance == Ref<BootLoadingView>(this)) {
        m_Instance = nullptr;
    }
}

void BootLoadingView::Update()
{
    const float dt = engine::Time::DeltaTime();
    UpdateFade(dt);
    // The target has to be set before the bar is drawn, or the bar would lag a frame behind the
    // flow.
    UpdateProgressLogic();
    UpdateProgressDisplay(dt);
}

Task<> BootLoadingView::OnShowLoading(bool show, bool needFade)
{
    GetNode()->SetActive(show);
    if (!show) {
        OnLoadingSceneHide();
    }
    if (needFade) {
        m_TargetAlpha = show ? 1 : 0;
        m_LiveFadeTime = 0;
        co_await engine::Delay(m_FadeTime);
    }
}

bool BootLoadingView::IsShown()
{
    const Ref<BootLoadingView> view = m_Instance;
    return view && view->GetNode()->ActiveInHierarchy() && view->m_TargetAlpha > 0;
}

void BootLoadingView::OnLoadingSceneHide()
{
    if (LogoAudio && LogoListener) {
        LogoListener->SetEnabled(false);
    }
}

void BootLoadingView::ShowVersion(const std::string& versionInfo)
{
    if (m_Instance && m_Instance->m_VersionText) {
        m_Instance->m_VersionText->SetText(versionInfo);
    }
}

void BootLoadingView::UpdateFade(float dt)
{
    if (!m_CanvasGroup || std::abs(m_CanvasGroup->Alpha() - m_TargetAlpha) < 0.0001f) {
        return;
    }
    m_LiveFadeTime += dt;
    // The step starts from the alpha already reached, not from the one at the fade's start, so the
    // curve is not a straight line. With a fade time of 0.5 and frames of 0.1, going from 0 to 1,
    // `t` runs 0.2, 0.4, 0.6 and the alpha 0.2, 0.52, 0.808; at `t` = 1 it lands on the target.
    const float t = std::clamp(m_LiveFadeTime / m_FadeTime, 0.0f, 1.0f);
    const float alpha = m_CanvasGroup->Alpha();
    m_CanvasGroup->SetAlpha(alpha + ((m_TargetAlpha - alpha) * t));
}

void BootLoadingView::UpdateProgressLogic()
{
    int progress = 0;
    // The progress stays 0 without a context or with a full time of 0, which cannot be a divisor.
    // The cast cuts the fraction: 1500 passed and 1000 current of 7000 give 35.7, so 35.
    if (const base::Ptr<BootFlow::FlowContext>& context = BootFlow::FlowMgr::FlowContextOb();
        context && context->FullFlowTime() > 0) {
        progress = static_cast<int>(static_cast<float>(context->PassFlowTime() + context->CurrFlowTime()) /
                                    static_cast<float>(context->FullFlowTime()) * 100.0f);
    }
    UpdateLoading(static_cast<float>(progress));
}

void BootLoadingView::UpdateLoading(float progress, const std::string* labelTxt)
{
    const Ref<BootLoadingView> view = m_Instance;
    if (!view) {
        return;
    }
    m_IsStopUpdate = false;
    // `Update` comes through here every frame, so the log line is written only when the target
    // moves.
    if (std::abs(view->m_TargetProgress - progress) > 0.0001f) {
        QEL::D::I().Log("progress = {0}", progress);
        view->m_TargetProgress = progress;
    }
    view->m_CurrentProgress = progress;
    view->m_SpeedUpdateTimer = SpeedUpdateTime;
    view->m_CurrentSpeed = std::max(view->m_TargetProgress - view->m_CurrentProgress, MinUpdateSpeed);
    if (view->m_Label) {
        view->m_Label->SetText(labelTxt ? *labelTxt : std::string());
    }
    if (view->m_Slider && !view->m_Slider->GetNode()->ActiveSelf()) {
        view->m_Slider->GetNode()->SetActive(true);
    }
}

void BootLoadingView::UpdateSpeedPreSec(bool forceUpdate, float dt)
{
    m_SpeedUpdateTimer -= dt;
    if (m_SpeedUpdateTimer <= 0 || forceUpdate) {
        m_SpeedUpdateTimer = SpeedUpdateTime;
        // Percent per second, equal to the distance left: 20 on the way to 60 gives 40. With no
        // distance left it is still `MinUpdateSpeed`.
        m_CurrentSpeed = std::max(m_TargetProgress - m_CurrentProgress, MinUpdateSpeed);
    }
}

void BootLoadingView::UpdateProgressDisplay(float dt)
{
    if (!m_Slider) {
        return;
    }
    UpdateSpeedPreSec(false, dt);
    if (m_TargetProgress >= 100) {
        m_CurrentProgress = m_TargetProgress;
    } else {
        if (m_TargetProgress < 0.1f || m_CurrentProgress <= m_TargetProgress) {
            m_CurrentProgress += m_CurrentSpeed * dt;
        } else if (!m_IsStopUpdate) {
            m_CurrentProgress += dt;
        }
        m_CurrentProgress = std::min(m_CurrentProgress, 100.0f);
    }
    m_Slider->SetValueWithoutNotify(m_CurrentProgress);
    if (m_ProgressText) {
        // In the default rounding mode `nearbyint` takes halves to the even number: 42.5 reads 42%
        // and 43.5 reads 44%.
        m_ProgressText->SetText(std::to_string(static_cast<int>(std::nearbyint(m_CurrentProgress))) + "%");
    }
}

} // namespace Q7::ScriptCore
