/*
 * Turns the touches of each frame into the states of a one-finger drag. Recognise passes a lone
 * touch to Follow, which leads from the press through DragBegin and Dragging to an end or a
 * cancel. Each change except the return to None goes through Enter, which also stamps the
 * duration.
 */
#include "ui/gestures/DragGesture.h"

#include "engine/loop/Time.h"

namespace QEL {

bool DragGesture::Recognise(Touches touches)
{
    if (touches.size() == 1) {
        Follow(*touches.front());
    } else if (touches.size() > 1 && mCurrentState == DragState::Dragging) {
        Enter(DragState::DragCancel);
    } else {
        mCurrentState = DragState::None;
    }
    // Asked only while a drag is under way, since asking uses the block up.
    if (mCurrentState != DragState::None && TakeMaskBlock()) {
        mCurrentState = DragState::None;
    }
    return mCurrentState != DragState::None;
}

void DragGesture::Follow(const ITouch& touch)
{
    // In squared pixels, so about 26.5 pixels: a move by (20, 20) gives 800 and begins a drag, one
    // by (20, 15) gives 625 and does not.
    constexpr float kMinSquaredRange = 700;
    mCurrentPosition = touch.position();
    switch (touch.state()) {
    case MapTouchState::Touch:
        mPressedPosition = mCurrentPosition;
        mCurrentState = DragState::None;
        break;
    case MapTouchState::Touching:
        if (mCurrentState == DragState::DragBegin) {
            Enter(DragState::Dragging);
        } else if (mCurrentState == DragState::None &&
                   (mCurrentPosition - mPressedPosition).SqrMagnitude() > kMinSquaredRange) {
            mDragBeginTime = Time::ScaledTime();
            Enter(DragState::DragBegin);
        }
        break;
    case MapTouchState::Release:
        if (mCurrentState != DragState::None) {
            const bool isScrolled = mCurrentState == DragState::Dragging && touch.scrollDelta() != Vector2::Zero;
            Enter(isScrolled ? DragState::DragCancel : DragState::DragEnd);
        }
        break;
    }
}

void DragGesture::Enter(DragState next)
{
    mCurrentState = next;
    mDraggingTime = static_cast<float>(Time::ScaledTime() - mDragBeginTime);
}

} // namespace QEL
