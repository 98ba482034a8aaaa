/*
 * Tracks a finger's last step, filtering out jitter.
 */
#include "ui/touch/TouchHistory.h"

namespace QEL {

bool TouchHistory::AddPoint(Vector2 point)
{
    if (mStartPosition == Vector2::Zero) {
        mStartPosition = point;
    }
    const bool isFirst = mPrevious == Vector2::Zero;
    // With a minimum of 2, going from (10, 10) to (11, 10) is jitter and moves both positions;
    // going on to (15, 10) is a step of 4.
    const bool isStep = !isFirst && (point - mPrevious).SqrMagnitude() > mMinDistance * mMinDistance;
    mPrevious = isStep ? mCurrent : point;
    mCurrent = point;
    return isFirst || isStep;
}

Vector2 TouchHistory::GetDelta(Vector2 alongDir) const
{
    const Vector2 delta = mCurrent - mPrevious;
    if (alongDir == Vector2::Zero) {
        return delta;
    }
    // Projects the step: (3, 4) along (2, 0) gives (3, 0).
    const Vector2 direction = alongDir.Normalized();
    return direction * Vector2::Dot(direction, delta);
}

} // namespace QEL
