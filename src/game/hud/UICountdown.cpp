/*
 * Runs a countdown as a task. `Countdown` opens the window, waits for `Start` and then hides the
 * window. `Start` stores the end time and the text, while `Update` compares that time with the
 * server clock and sets the flag that `Start` waits for.
 */
#include "game/hud/UICountdown.h"

#include "base/text/Format.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "net/time/GameTime.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptGame {

UICountdown::UICountdown()
{
    SyncLoad = true;
}

Task<> UICountdown::Countdown(std::int64_t endTime, std::string desc)
{
    const Ptr<UICountdown> window = UI::WndMgr::Show<UICountdown>();
    co_await window->Start(endTime, std::move(desc));
    UI::WndMgr::Hide<UICountdown>();
}

Task<> UICountdown::Start(std::int64_t endTime, std::string desc)
{
    m_Desc = std::move(desc);
    m_CountdownFinish = false;
    m_EndTime = endTime;
    if (V) {
        Refresh();
    }
    co_await engine::WaitUntil([this] { return m_CountdownFinish; });
}

void UICountdown::OnLoad()
{
    UpdateEnable = true;
}

void UICountdown::OnRefresh()
{
    V->LabDesc->SetText(m_Desc);
    V->GoStartNode->SetActive(false);
    V->GoCountDownNode->SetActive(true);
    UpdateCountdown(true);
}

void UICountdown::Update(float /*deltaTime*/)
{
    UpdateCountdown(false);
}

void UICountdown::UpdateCountdown(bool /*force*/)
{
    const std::int64_t remaining = m_EndTime - GameTime::I().Time();
    // The number counts to one second before the end, which leaves the last second to the start
    // node. With 3500 ms left, `last` is 2500 and the label shows 3; with 800 left it is -200 and
    // the start node shows; once the end is 1 ms past it is -1001 and the wait ends.
    const std::int64_t last = remaining - 1000;
    if (last <= -1001) {
        m_CountdownFinish = true;
    } else if (last <= 0) {
        V->GoStartNode->SetActive(true);
        V->GoCountDownNode->SetActive(false);
    }
    const auto seconds = static_cast<std::int32_t>(std::max(0.0, std::ceil(static_cast<double>(last) / 1000.0)));
    if (seconds == m_RemainSecond) {
        return;
    }
    m_RemainSecond = seconds;
    V->LabCountdown->SetText(Format("{0}", seconds));
    V->AnimationCountdown->Stop();
    V->AnimationCountdown->Play();
}

} // namespace Q7::ScriptGame
