#include "ui/touch/EngineInput.h"

#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/loop/Time.h"
#include "ui/input/InputMgr.h"

#include <algorithm>

namespace QEL {

int EngineInput::deviceTouchCount() const
{
    return Input::TouchCount();
}

int EngineInput::touchCount() const
{
    // The wheel's touch hides the lifted fingers that are still listed, so the count is 1 and not
    // one more than the list.
    return WheelTouch() ? 1 : static_cast<int>(mTouchies.size());
}

Ptr<ITouch> EngineInput::GetTouch(int index) const
{
    if (const Ptr<EngineTouch> wheel = WheelTouch(); wheel && index == 0) {
        return wheel;
    }
    return mTouchies.at(index);
}

Ptr<EngineTouch> EngineInput::WheelTouch() const
{
    const Vector2 notches = Input::MouseScrollDelta();
    const int frame = Time::FrameCount();
    // A finger that is down has the touches to itself; one already lifted is only kept until the next.
    const bool fingerDown = std::ranges::any_of(mTouchies, [](const Ptr<EngineTouch>& touch) { return touch->alive; });
    if (!mRegistered || fingerDown) {
        return nullptr;
    }
    if (notches.y != 0) {
        // With notches in frame 10, the touch exists in frames 10 and 11 and is gone in 12.
        mLastNotchFrame = frame;
    } else if (frame != mLastNotchFrame + 1) {
        // The frame after the last notch still has the pointer, without notches, so that the wheel's zoom ends there
        // as a pointer's does.
        return nullptr;
    }
    const Vector2 pointer = Input::MousePosition();
    // This runs several times a frame. Resetting only on a change keeps the touch's classification
    // between those calls; a new pointer position or notch count clears it, so the touch is
    // classified again.
    if (mWheel->position() != pointer || mWheel->scrollDelta() != notches) {
        mWheel->Reset();
        mWheel->AddPosition(pointer);
        mWheel->SetScrollDelta(notches);
    }
    return mWheel;
}

void EngineInput::RegisterTouch()
{
    mRegistered = true;
    InputQueue::SetWheelMakesPinch(false);
    InputMgr::I().RegisterMultiPointTouch(this, {this, &EngineInput::OnTouchStateChanged});
}

void EngineInput::UnRegisterTouch()
{
    mRegistered = false;
    InputQueue::SetWheelMakesPinch(true);
    InputMgr::I().UnRegisterMultiPointTouch(this);
}

void EngineInput::OnTouchStateChanged(std::span<const Touch> touches)
{
    // Fingers that the previous report lifted or left out go now. The rest are marked as gone
    // until `Follow` finds them in this report, so a finger that vanishes without a lift is
    // dropped one report later.
    std::erase_if(mTouchies, [](const Ptr<EngineTouch>& touch) { return !touch->alive; });
    for (const Ptr<EngineTouch>& touch : mTouchies) {
        touch->alive = false;
    }
    for (const Touch& touch : touches) {
        Follow(touch);
    }
}

void EngineInput::Follow(const Touch& touch)
{
    Ptr<EngineTouch> finger;
    if (touch.Phase == TouchPhase::Began) {
        finger = mTouchies.emplace_back(New<EngineTouch>(touch.FingerId));
    } else {
        const auto known = std::ranges::find(mTouchies, touch.FingerId, &EngineTouch::fingerId);
        // A finger whose press was not reported here has no entry and is ignored until it is
        // pressed again.
        if (known == mTouchies.end()) {
            return;
        }
        finger = *known;
        finger->SetState(touch.IsLifted() ? MapTouchState::Release : MapTouchState::Touching);
    }
    finger->alive = !touch.IsLifted();
    finger->AddPosition(touch.Position);
}

} // namespace QEL
