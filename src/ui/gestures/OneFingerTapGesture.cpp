/*
 * Recognises a tap at the moment of release. The press stores the position and clears the
 * out-of-range flag, the frames between can only set that flag, and Release makes the decision
 * from it.
 */
#include "ui/gestures/OneFingerTapGesture.h"

namespace QEL {

bool OneFingerTapGesture::Recognise(Touches touches)
{
    constexpr float kValidRange = 10;
    if (touches.size() != 1) {
        // A second finger spoils the tap until the next press, even if it is lifted first.
        mOutOfRange = mOutOfRange || touches.size() > 1;
        return false;
    }
    const ITouch& touch = *touches.front();
    if (touch.state() == MapTouchState::Release) {
        return Release(touch);
    }
    if (touch.state() == MapTouchState::Touch) {
        mPressedPosition = touch.position();
        mWorldPosition = WorldPositionOf(mPressedPosition);
        mOutOfRange = false;
    } else if (Vector2::Distance(touch.position(), mPressedPosition) > kValidRange) {
        mOutOfRange = true;
    }
    return false;
}

bool OneFingerTapGesture::Release(const ITouch& touch)
{
    if (touch.scrollDelta() != Vector2::Zero) {
        return false;
    }
    mReleasedPosition = touch.position();
    mFingerID = touch.fingerId();
    // Taken ahead of the other tests, so that the release uses up the block even when the tap
    // fails for another reason.
    const bool isMasked = TakeMaskBlock();
    return !mOutOfRange && !touch.isMoved() && !isMasked && !IsTakenByListener(mWorldPosition);
}

} // namespace QEL
