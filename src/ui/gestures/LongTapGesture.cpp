/*
 * Recognises a finger that is held still. The press records place and frame and clears the
 * counters, and each later frame goes through Hold, which adds up the time and refuses until the
 * start time is reached. It depends on being updated in each frame of the press.
 */
#include "ui/gestures/LongTapGesture.h"

#include "engine/loop/Time.h"

namespace QEL {

bool LongTapGesture::Recognise(Touches touches)
{
    m_IsInterrupted = false;
    if (touches.size() != 1) {
        return false;
    }
    const ITouch& touch = *touches.front();
    if (touch.state() == MapTouchState::Touch) {
        m_PressedPosition = touch.position();
        m_WorldPosition = WorldPositionOf(m_PressedPosition);
        m_PressedFrame = Time::FrameCount();
        m_Triggered = false;
        m_Counter = 0;
        m_CounterFrame = 0;
    }
    return touch.state() == MapTouchState::Touching && !m_Triggered && Hold(touch);
}

bool LongTapGesture::Hold(const ITouch& touch)
{
    // With a press in frame 100 and holds in 101 and 103 only, the count in 103 is 2 against 3
    // frames passed, and it cannot catch up before a new press.
    m_Counter += Time::DeltaTime();
    // A frame that went to another gesture, or had a second finger, spoils the whole press.
    if (++m_CounterFrame < Time::FrameCount() - m_PressedFrame) {
        return false;
    }
    const bool hasStrayed = (touch.position() - m_PressedPosition).SqrMagnitude() > PosThreshold;
    if (hasStrayed) {
        m_PressedPosition = {};
    }
    if (hasStrayed || m_Counter < LONG_TAP_START_TIME) {
        // Stays set for the listeners, because an ending gesture is not updated before they are
        // told.
        m_IsInterrupted = true;
        return false;
    }
    if (IsTakenByListener(m_WorldPosition)) {
        return false;
    }
    m_Triggered = m_Counter >= LONG_TAP_END_TIME;
    return true;
}

} // namespace QEL
