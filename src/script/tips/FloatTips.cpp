/*
 * Queues short messages and passes each to the host window after a delay that grows with the
 * number still waiting. FloatMsg counts a message in; AddMsg waits, counts it out and hands it
 * over. The window is opened on first use and remembered until HideHost.
 */
#include "script/tips/FloatTips.h"

#include "core/events/EventMgr.h"
#include "engine/tasks/Wait.h"
#include "script/tips/UIFloatTips.h"
#include "ui/window/WndMgr.h"

#include <algorithm>

namespace Q7::ScriptCore {

void FloatTips::FloatMsg(std::string str, TipsType tipsType, std::int64_t displayKey)
{
    const int queued = m_MsgToShowCount++;
    // Three messages given in one frame wait 0, 0.2 and 0.4 seconds.
    const float delay = queued >= 1 ? static_cast<float>(queued) * UIFloatTips::FloatTipsStayTime : 0.0f;
    static_cast<void>(AddMsg({std::move(str), displayKey, tipsType}, delay));
}

Task<> FloatTips::AddMsg(Msg msg, float delay)
{
    // Even no delay lasts until the next frame, so that the messages of one frame count each other.
    co_await Delay(delay);
    // Destroy may zero the count while messages still wait, so their later decrements are held at
    // zero.
    m_MsgToShowCount = std::max(m_MsgToShowCount - 1, 0);
    const Ptr<UIFloatTips> host = UIInstance();
    if (!host) {
        co_return;
    }
    if (msg.Type == TipsType::Alert) {
        host->FloatAlert(msg);
    } else {
        host->FloatMsg(msg);
    }
}

void FloatTips::Init()
{
    HideHost();
}

void FloatTips::DeInit()
{
    EventMgr::I().UnregisterEvent(this);
    HideHost();
}

void FloatTips::Destroy()
{
    m_MsgToShowCount = 0;
    const Ptr<UIFloatTips> host = UIInstance();
    if (host) {
        WndMgr::Hide(Ptr<UIWnd>(host));
    }
}

void FloatTips::HideHost()
{
    WndMgr::Hide("UIFloatTips");
    m_Host = nullptr;
}

Ptr<UIFloatTips> FloatTips::UIInstance()
{
    if (!m_Host) {
        m_Host = WndMgr::Show<UIFloatTips>();
    }
    return Ptr<UIFloatTips>(m_Host);
}

Ref<Node> FloatTips::GetTipsParent() const
{
    return m_Host ? m_Host->GetTipsParent() : nullptr;
}

} // namespace Q7::ScriptCore
