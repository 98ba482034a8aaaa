/*
 * Turns a wish for an item into a target angle and brings the list there. The gliding moves hand
 * their target to Move, which replaces any running motion and starts from the present angle, while
 * SetIndex and SetShowIndex jump and end it. As long as a motion exists, Update calls StepMotion,
 * which eases the elapsed time, lets ApplyMotion change the angle and lays the slots out with
 * SetAngle. FinishMotion ends a motion and tells the listeners.
 */
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "ui/widgets/carousel/ScrollViewPro.h"

#include <algorithm>
#include <cmath>

// The carousel's moves by code, and the one tween through which all its motion runs.

namespace QEL::UI {

namespace {

constexpr float kSlowMoveSeconds = 0.75f;
constexpr float kEdgeMoveSeconds = 0.3f;
/// Stands for a step that took no time, since the speed is divided by it.
constexpr float kShortestStep = 0.001f;

} // namespace

void ScrollViewPro::tweenToIndex(int index, bool moveslow)
{
    if (!EnsureSlots()) {
        return;
    }
    float target = connectBeginEnd ? AngleOf(index) : Clamp(AngleOf(index), m_AngleMin, 0.0f);
    m_CurIndex = IndexAt(target);
    if (connectBeginEnd) {
        ResetCurAngle();
        const float period = m_AngleSpace * static_cast<float>(m_MaxNum);
        // All three angles show the same item, and the nearest gives the short way round. With
        // steps of 60 degrees and 10 items, going from item 10 (-540) to item 1 offers 600, 0 and
        // -600, of which -600 is only one step away.
        target = std::ranges::min({target + period, target, target - period}, {},
                                  [this](float angle) { return std::abs(angle - m_Angle); });
    }
    if (moveslow && !connectBeginEnd) {
        Move({.To = target, .Duration = kSlowMoveSeconds, .ReportsStop = true});
    } else {
        const float seconds = tweenToIndexTime * std::abs(m_Angle - target) / 360;
        Move({.To = target, .Duration = seconds, .Method = CarouselEase::EASE_IN_OUT, .ReportsStop = true});
    }
}

void ScrollViewPro::tweenToNear(int index, bool isBottom)
{
    if (EnsureSlots()) {
        // Adding the window less one step moves the item to the far edge. With steps of 60 and a
        // window of 300, item 8 gives -420 + 240 = -180, which has item 4 at the near edge.
        const float target = Clamp(AngleOf(index) + (isBottom ? m_AngleWindow - m_AngleSpace : 0), m_AngleMin, 0.0f);
        Move({.To = target, .Duration = kEdgeMoveSeconds, .Method = CarouselEase::EASE_IN_OUT, .ReportsStop = true});
    }
}

void ScrollViewPro::fullDisplayItem(int index)
{
    const auto slot = std::ranges::find_if(m_Slots, [index](const Slot& each) { return each.DataIndex == index; });
    if (slot == m_Slots.end()) {
        return;
    }
    const float place = slot->Item->LocalPosition().XY()[Axis()] * Sense();
    if (std::abs(place) > (m_WindowLength - m_ItemLength) / 2) {
        // A row pages on, so that the item lands at the opposite edge. A column moves just far enough.
        const bool isCutAtFarEdge = place > 0;
        tweenToNear(index, Axis() == 0 ? !isCutAtFarEdge : isCutAtFarEdge);
    }
}

void ScrollViewPro::SetIndex(int index)
{
    if (EnsureSlots()) {
        // The move stops after the layout, so that one begun by the items that it fills stops too.
        const float target = Clamp(AngleOf(index), m_AngleMin, 0.0f);
        SetAngle(target);
        m_Motion.reset();
        m_Angle = target;
    }
}

void ScrollViewPro::SetShowIndex(int index)
{
    m_CurShowIndex = index;
    // A flat list may work out m_ShowNum only here, and the lines below need it.
    EnsureSlots();
    const int shown = std::min(index, m_MaxNum);
    const bool isBeforeEnd = shown <= m_ShowNum - 1 || index < m_MaxNum;
    // With 6 slots and 20 items, index 10 gives 10 + 3 - 6, so item 7 goes to the front and the
    // wanted one follows three steps behind.
    SetIndex(isBeforeEnd ? std::max(shown + 3 - m_ShowNum, 1) : shown);
    refresh_list();
}

void ScrollViewPro::Move(Motion motion)
{
    // A motion that replaces another keeps the clock, so the time since the last step counts
    // towards it.
    if (!m_Motion) {
        m_LastStepTime = Time::UnscaledTime();
    }
    motion.From = m_Angle;
    m_Motion = motion;
}

void ScrollViewPro::StepMotion()
{
    const double now = Time::UnscaledTime();
    const float elapsed = static_cast<float>(now - std::exchange(m_LastStepTime, now));
    const float deltaTime = elapsed == 0.0f ? kShortestStep : elapsed;
    m_Motion->Elapsed += deltaTime;
    // This also catches a duration of 0, by which the share below would be divided.
    if (m_Motion->Elapsed >= m_Motion->Duration) {
        FinishMotion();
        return;
    }
    const float share = Eased(m_Motion->Method, m_Motion->Elapsed / m_Motion->Duration);
    const bool isStopping =
        share > m_NearStopProgress && m_Motion->ReportsStop && !std::exchange(m_Motion->HasReportedStop, true);
    ApplyMotion(share, deltaTime);
    // Listeners run last, since they may start another move.
    SetAngle(m_Angle);
    if (isStopping) {
        nearComplete();
    }
}

void ScrollViewPro::ApplyMotion(float share, float deltaTime)
{
    const float value = LerpUnclamped(m_Motion->From, m_Motion->To, share);
    m_AngleSpeed = m_Motion->IsBraking ? value : value - m_Angle;
    m_AngleTimeSpeed = m_AngleSpeed / deltaTime;
    m_Angle += m_AngleSpeed;
    // From here on the tween runs on the speed, which fades to 0 and is added to the angle at each
    // step.
    if (m_MayBrake && !connectBeginEnd && IsBeyondEnds(m_Angle)) {
        Brake();
    }
}

void ScrollViewPro::FinishMotion()
{
    // Taken out first, so that a move begun by SetAngle or a callback is not cleared afterwards.
    const Motion ended = *std::exchange(m_Motion, std::nullopt);
    if (ended.IsBraking) {
        m_AngleSpeed = m_AngleTimeSpeed = 0;
    } else {
        m_Angle = ended.To;
    }
    SetAngle(m_Angle);
    if (ended.ReportsStop) {
        nearComplete();
    }
    if (ended.OnComplete) {
        (this->*ended.OnComplete)();
    }
}

void ScrollViewPro::Brake()
{
    // The running motion is changed in place, so its OnComplete and ReportsStop still apply when
    // the braking ends.
    m_MayBrake = false;
    m_Motion->IsBraking = true;
    m_Motion->From = m_AngleSpeed;
    m_Motion->To = 0;
    m_Motion->Duration = brakeTime;
    m_Motion->Elapsed = 0;
    m_Motion->Method = CarouselEase::LINEAR;
}

void ScrollViewPro::moveComplete()
{
    if (AllItemsFit() || IsBeyondEnds(m_Angle)) {
        const float target = AllItemsFit() ? 0 : Clamp(m_Angle, LowestAngle(), 0.0f);
        m_Angle = m_RealAngle;
        m_MayBrake = false;
        Move({.To = target, .Duration = dragBackTime});
    }
}

void ScrollViewPro::ResetCurAngle()
{
    // One period shows every item once. Any other would make the items jump.
    const float period = m_AngleSpace * static_cast<float>(std::max(m_MaxNum, 1));
    const float rest = std::fmod(m_RealAngle, period);
    m_Angle = m_RealAngle = rest > 0 ? rest - period : rest;
}

void ScrollViewPro::nearComplete()
{
    // A flat list reports the item nearest to the angle of the last layout: -180 at steps of 60
    // gives 4.
    onStopMove(IsFlat() ? RoundToInt(-m_RealAngle / m_AngleSpace) + 1 : m_CurIndex);
}

} // namespace QEL::UI
