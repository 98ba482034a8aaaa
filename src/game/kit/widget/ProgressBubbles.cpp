/*
 * Drives the progress bars of bubbles from a late-frame callback that is registered on opening and
 * removed on closing. One family reads current and maximum values from a model for a target id,
 * and its variants add a number, a lock or both by overriding LateTick and calling their base. The
 * auto-increment bubbles have no model and count frame time up to MaxTime instead. Both families
 * turn their values into a bar through UnifyProgressBubble::Fill.
 */
#include "game/kit/widget/ProgressBubbles.h"

#include "core/frame/FrameUpdateRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Q7::ScriptGame {

namespace {

// The smallest positive float, which makes the comparisons below practically exact: even slight
// progress counts as movement.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

/// Whether the progress stands still before its end.
bool Stalled(float current, float max, float last)
{
    // At 30 of 100 with 30 last time it is stalled; at 100 of 100 it is not, so a finished bar
    // shows no lock.
    return std::abs(current - max) > kEpsilon && std::abs(current - last) <= kEpsilon;
}

} // namespace

float UnifyProgressBubble::Fill(float current, float max)
{
    const float fill = current / max;
    // Zero over zero is NaN, which clamp would pass through. A positive value over zero is
    // infinite and becomes 1.
    return std::isnan(fill) ? 0.0f : std::clamp(fill, 0.0f, 1.0f);
}

void UnifyProgressBubble::RegisterLateTick()
{
    // LateTick is virtual, so this one registration also runs the overrides of derived bubbles,
    // which need none of their own.
    FrameUpdateRegistry::I().RegisterLateUpdate(this, [this](float dt) { LateTick(dt); });
}

void UnifyProgressBubble::UnregisterLateTick()
{
    FrameUpdateRegistry::I().UnregisterLateUpdate(this);
}

void UnifyProgressBubble::OnOpen(const Ptr<IUnifyWidgetPara>& para)
{
    RegisterLateTick();
    UnifyIconBubble::OnOpen(para);
    m_ProgressPara = ParaAs<Para>(para);
    m_ProgressView->SetFillAmount(m_ProgressModel->GetStartFillAmount(), false);
}

void UnifyProgressBubble::OnClose()
{
    UnregisterLateTick();
    m_ProgressPara = nullptr;
    UnifyIconBubble::OnClose();
}

void UnifyProgressBubble::DeInit()
{
    // The tick uses the view and model without a check, so it must be gone before they are set to
    // null below.
    UnregisterLateTick();
    UnifyIconBubble::DeInit();
    m_ProgressView = nullptr;
    m_ProgressModel = nullptr;
}

void UnifyProgressBubble::LateTick(float /*dt*/)
{
    const std::int64_t target = TargetId();
    m_ProgressView->SetFillAmount(
        Fill(m_ProgressModel->GetCurrentProgressValue(target), m_ProgressModel->GetMaxProgressValue(target)), true);
}

void UnifyProgressBubbleLock::LateTick(float dt)
{
    const float current = m_Model->GetCurrentProgressValue(TargetId());
    if (Stalled(current, m_Model->GetMaxProgressValue(TargetId()), lastV)) {
        m_LockView->SetLockState(true);
        // Leaves before the base tick, so the bar stays at its last fill while locked.
        return;
    }
    m_LockView->SetLockState(false);
    lastV = current;
    UnifyProgressBubble::LateTick(dt);
}

void UnifyProgressBubbleNumTxt::OnOpen(const Ptr<IUnifyWidgetPara>& para)
{
    UnifyProgressBubble::OnOpen(para);
    // Set before RefreshNum, which formats through it; the target id comes from the base's OnOpen
    // above.
    m_NumPara = ParaAs<Para>(para);
    // Written at every open: for a number equal to what the bubble held, a new bubble kept its template's empty label
    // for a number of 0, and a pooled one the text of its last record's format.
    RefreshNum(true);
}

void UnifyProgressBubbleNumTxt::RefreshNum(bool always)
{
    const std::int64_t num = m_NumModel->GetNum(TargetId());
    // Spares the formatting and the text write in frames where the number stands still.
    if (num == m_curNum && !always) {
        return;
    }
    m_curNum = num;
    std::string text;
    if (m_NumPara && m_NumPara->FormatFunc) {
        text = m_NumPara->FormatFunc(num);
    }
    // An empty result from the format function also falls back to the plain number.
    m_TxtView->SetTxt(text.empty() ? std::to_string(num) : text);
}

void UnifyProgressBubbleNumTxt::LateTick(float dt)
{
    UnifyProgressBubble::LateTick(dt);
    RefreshNum(false);
}

void UnifyProgressBubbleNumTxtLock::LateTick(float dt)
{
    const float current = m_NumModel->GetCurrentProgressValue(TargetId());
    if (Stalled(current, m_NumModel->GetMaxProgressValue(TargetId()), lastV)) {
        m_LockView->SetLockState(true);
        // Skips the number's refresh too, so the label holds still along with the bar.
        return;
    }
    m_LockView->SetLockState(false);
    lastV = current;
    UnifyProgressBubbleNumTxt::LateTick(dt);
}

void UnifyProgressBubbleAutoIncrement::OnOpen(const Ptr<IUnifyWidgetPara>& para)
{
    UnifyIconBubble::OnOpen(para);
    FrameUpdateRegistry::I().RegisterLateUpdate(this, [this](float dt) { LateTick(dt); });
    m_AutoPara = ParaAs<Para>(para);
    // A pooled bubble starts empty too: its bar stands for the time left of what it is opened for, such as a rescue
    // under way, which a fill carried over from its last use would misstate.
    m_CurTime = 0;
    m_ProgressView->SetFillAmount(0, true);
}

void UnifyProgressBubbleAutoIncrement::OnClose()
{
    FrameUpdateRegistry::I().UnregisterLateUpdate(this);
    m_AutoPara = nullptr;
    UnifyIconBubble::OnClose();
}

void UnifyProgressBubbleAutoIncrement::Advance(float dt, float maxTime)
{
    // The restart waits for the tick after the end, so the full bar is seen. With a MaxTime of 1
    // and steps of 0.4 the time runs 0.4, 0.8, 1.2 (shown as full), 0, 0.4.
    if (m_CurTime >= maxTime) {
        m_CurTime = 0;
    } else {
        m_CurTime += dt;
    }
}

void UnifyProgressBubbleAutoIncrement::LateTick(float dt)
{
    // Without a parameter the maximum is 0: the time stays at 0 and Fill gives an empty bar.
    const float maxTime = m_AutoPara ? m_AutoPara->MaxTime : 0;
    Advance(dt, maxTime);
    m_ProgressView->SetFillAmount(UnifyProgressBubble::Fill(m_CurTime, maxTime), true);
}

void UnitfyProgressIconTxtBubbleAutoIncrement::OnOpen(const Ptr<IUnifyWidgetPara>& para)
{
    UnifyIconBubble::OnOpen(para);
    FrameUpdateRegistry::I().RegisterLateUpdate(this, &UnitfyProgressIconTxtBubbleAutoIncrement::LateTick);
    m_AutoPara = ParaAs<Para>(para);
    // As the bar without text, with the seconds left beside it.
    m_CurTime = 0;
    m_View->SetFillAmount(0, true);
    if (m_AutoPara) {
        // Shows the whole time at once, before the first tick.
        m_View->SetProgressTxt(static_cast<std::int64_t>(m_AutoPara->MaxTime));
        m_View->SetTxt(m_AutoPara->Txt);
    }
}

void UnitfyProgressIconTxtBubbleAutoIncrement::OnClose()
{
    FrameUpdateRegistry::I().UnregisterLateUpdate(this);
    m_AutoPara = nullptr;
    UnifyIconBubble::OnClose();
}

void UnitfyProgressIconTxtBubbleAutoIncrement::LateTick(float dt)
{
    const float maxTime = m_AutoPara ? m_AutoPara->MaxTime : 0;
    if (m_CurTime >= maxTime) {
        m_CurTime = 0;
    } else {
        m_CurTime += dt;
    }
    m_View->SetFillAmount(UnifyProgressBubble::Fill(m_CurTime, maxTime), true);
    // The cast cuts towards zero: 9.5 seconds left show as 9, and an overshoot of less than a
    // second shows as 0.
    m_View->SetProgressTxt(static_cast<std::int64_t>(maxTime - m_CurTime));
}

} // namespace Q7::ScriptGame
