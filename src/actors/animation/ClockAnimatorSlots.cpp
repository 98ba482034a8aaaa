#include "actors/animation/ClockAnimatorSlots.h"

#include "actors/animation/CustomAnimationState.h"
#include "actors/animation/CustomClockAnimator.h"
#include "engine/loop/Time.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Q7::ScriptCore {

namespace {

constexpr float kInState = std::numeric_limits<float>::quiet_NaN();

} // namespace

ClockAnimatorSlots& ClockAnimatorSlots::I()
{
    static ClockAnimatorSlots* const slots = new ClockAnimatorSlots;
    return *slots;
}

ClockAnimatorSlot& ClockAnimatorSlots::Take(CustomClockAnimator& owner)
{
    if (mFree.empty()) {
        mBlocks.push_back(std::make_unique<ClockAnimatorSlot[]>(kBlock));
        ClockAnimatorSlot* const block = mBlocks.back().get();
        // Taken from the back: the first slot of the block goes first, and players made one after another lie so.
        for (std::size_t i = kBlock; i > 0; --i) {
            mFree.push_back(&block[i - 1]);
        }
    }
    ClockAnimatorSlot& slot = *mFree.back();
    mFree.pop_back();
    slot.mOwner = &owner;
    slot.mShare = kInState;
    slot.Hold();
    return slot;
}

void ClockAnimatorSlots::Give(ClockAnimatorSlot& slot)
{
    slot.Hold();
    slot.mOwner = nullptr;
    slot.mShare = kInState;
    mFree.push_back(&slot);
}

void ClockAnimatorSlot::StepUpdate()
{
    ClockAnimatorSlots& slots = ClockAnimatorSlots::I();
    if (const engine::Renderer* const first = mRenderer.Get()) {
        // As the state steps by the clock (`CustomAnimationState::UpdateByClock`), in the same types.
        const double clock = engine::Time::ScaledTime();
        const double length = mLength;
        const double laps = length > 0 ? std::min(clock - mStart, static_cast<double>(mSpan)) / length : 0;
        const double cycle = std::floor(laps);
        const auto share = static_cast<float>(laps - cycle);
        const auto frames = static_cast<float>(std::max<int>(mFrames, 1));
        // The same lap, short of the clip's end, and before the next event.
        if (cycle == static_cast<double>(mCycle) && share * frames + 0.5f < frames &&
            mTimeStep * share * frames < mNextEvent) {
            const int last = mFrames < 2 || !(mLength > 0) ? 0 : mFrames - 1;
            const int frame = std::clamp(static_cast<int>(share * frames), 0, last);
            // The bones hold the frame's pose, or are posed only on another frame, in view.
            if (mPosedFrame == kNoBones || frame >= mFrames - 1 || frame == mPosedFrame || !first->IsVisible()) {
                mShare = share;
                CustomClockAnimator::WriteClock();
                ++slots.mStepsAlone;
                return;
            }
        }
    }
    mShare = kInState;
    ++slots.mWholeSteps;
    static_cast<AnimatorBase*>(mOwner)->StepUpdate();
}

void ClockAnimatorSlot::CatchUp(CustomAnimationState* current)
{
    if (std::isnan(mShare)) {
        return;
    }
    if (current != nullptr) {
        current->FollowClockShare(mShare);
    }
    mShare = kInState;
}

} // namespace Q7::ScriptCore
