/*
 * Remembers a first press and compares the next one with it in time, distance and target.
 */
#include "ui/gestures/DoubleClickGesture.h"

#include "engine/loop/Time.h"

namespace QEL {

bool DoubleClickGesture::Recognise(Touches touches)
{
    if (touches.size() != 1 || touches.front()->state() != MapTouchState::Touch) {
        return false;
    }
    const Vector2 position = touches.front()->position();
    // Taking the time out ends the pair whatever the result, so a third quick press counts as a
    // first one again.
    if (const std::optional<double> firstTime = std::exchange(m_LastClickTime, std::nullopt)) {
        return Time::RealTime() - *firstTime < INTERVAL &&
               Vector2::Distance(position, m_ClickPosition) < DISTANCE_TOLERANCE &&
               !IsTakenByListener(m_ClickWorldPosition);
    }
    m_ClickPosition = position;
    m_ClickWorldPosition = WorldPositionOf(position);
    m_LastClickTime = Time::RealTime();
    return false;
}

} // namespace QEL
