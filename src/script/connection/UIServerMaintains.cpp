/*
 * Counts down to the announced end of a maintenance and keeps the retry button locked until then.
 * OnLoad finds the nodes, any of which may be missing, OnSetInitData takes the end time, and a
 * timer that runs between OnShown and OnHidden refreshes the window each second. Retry closes the
 * window and logs in again.
 */
#include "script/connection/UIServerMaintains.h"

#include "base/time/Clock.h"
#include "core/app/GameApp.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/log/D.h"
#include "engine/scene/Node.h"
#include "online/support/AIHelpMgr.h"
#include "ui/helpers/Listeners.h"
#include "ui/helpers/TimeTexts.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptCore {

void UIServerMaintains::OnLoad()
{
    m_TimeRemainingTitle = GetChild("time_title");
    const Ref<Node> time = GetChild("time");
    m_TimeRemaining = time ? time->GetComponent<Text>() : nullptr;
    if (!m_TimeRemaining) {
        D::Error("[UIServerMaintains] m_TimeRemaining == null, count down wouldn't run");
    }
    const Ref<Node> retry = GetChild("retry");
    m_RetryButton = retry ? retry->GetComponent<ButtonScale>() : nullptr;
    if (retry) {
        UIHelper::AddListener(retry, EventTriggerType::Click, {this, &UIServerMaintains::OnClickRetry});
    }
    const Ref<Node> service = GetChild("cs");
    m_CustomerServiceButton = service ? service->GetComponent<ButtonScale>() : nullptr;
    if (service) {
        UIHelper::AddListener(service, EventTriggerType::Click, {this, &UIServerMaintains::OnClickCS});
    }
}

void UIServerMaintains::OnSetInitData()
{
    const Ptr<UIServerMaintainsUIData> data = InitData.As<UIServerMaintainsUIData>();
    // Without data the end is 0, long past, so the first tick unlocks retry.
    m_MaintainsEndTs = data ? data->maintainsEndTs : 0;
}

void UIServerMaintains::OnShown()
{
    // Clears the text of an earlier showing, which would otherwise stand there until the first
    // tick.
    if (m_TimeRemaining) {
        m_TimeRemaining->SetText({});
    }
    // Retry starts locked even if the end has passed; the first tick decides.
    ShowTimeRemaining(true);
    // Without a text there is nothing to count down, but retry still has to wait for the end of maintenance.
    FrameUpdateRegistry::I().RegisterPerSecondUpdate(this, [this] { UpdatePerSec(); });
}

void UIServerMaintains::OnHidden()
{
    // The registered callback holds this window, so it has to be taken out when the window hides.
    FrameUpdateRegistry::I().UnregisterPerSecondUpdate(this);
}

void UIServerMaintains::ShowTimeRemaining(bool show)
{
    if (m_RetryButton) {
        m_RetryButton->SetInteractable(!show);
    }
    if (m_TimeRemaining) {
        m_TimeRemaining->GetNode()->SetActive(show);
    }
    if (m_TimeRemainingTitle) {
        m_TimeRemainingTitle->SetActive(show);
    }
}

void UIServerMaintains::UpdatePerSec()
{
    const std::int64_t remaining = m_MaintainsEndTs - Clock::UnixMilliseconds();
    // Less than a whole second counts as over: 999 unlocks retry, 1000 still shows the countdown.
    // The ticks go on afterwards, so if the clock is set back the countdown and the lock return.
    if (remaining < 1000) {
        ShowTimeRemaining(false);
        return;
    }
    ShowTimeRemaining(true);
    if (m_TimeRemaining) {
        m_TimeRemaining->SetText(UIHelper::GetFormatTime(remaining));
    }
}

void UIServerMaintains::OnClickRetry()
{
    // The listener sits on the node, so the button's lock is checked here as well. Without a
    // button component there is no lock and the click goes through.
    if (m_RetryButton && !m_RetryButton->IsInteractable()) {
        return;
    }
    OnCloseClickSelf();
    if (const Ref<GameApp> app = GameApp::I()) {
        app->ReLogin(true);
    }
}

void UIServerMaintains::OnClickCS()
{
    QEL::AIHelpMgr::Instance().ShowConversation();
}

} // namespace Q7::ScriptCore
