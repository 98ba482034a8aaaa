#pragma once

#include "base/object/Ref.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Renderer;
}

namespace Q7::ScriptCore {

class CustomAnimationState;
class CustomClockAnimator;

/// What a frame of a clock-driven player reads, in one line of memory among every such player's: the window of time
/// that its clip was given, the clip's length and frames, the lap that the player last stepped in, the time of its
/// next event, the frame whose pose its bones hold, and the share of the lap reached.
///
/// The update pass steps the slot in the player's place. While nothing is due (no event, no new lap, no end of the
/// clip, no state asked for, no frame for the bones), the slot steps the clock alone and keeps the share, which the
/// player's state takes up when it is next asked (`CatchUp`); else it steps the player whole, and the player fills
/// the slot again. A slot without a renderer holds: its player steps whole every frame. Main thread only.
class alignas(64) ClockAnimatorSlot final : public engine::UpdateStep
{
public:
    void StepUpdate() override;

    /// Gives the player's current state what the slot stepped without it.
    void CatchUp(CustomAnimationState* current);
    /// Its player steps whole until it fills the slot again, as after any call that may change its machine.
    void Hold() { mRenderer = nullptr; }

private:
    friend class ClockAnimatorSlots;
    friend class CustomClockAnimator;

    /// No frame of the bones is held, or the player has no bones.
    static constexpr std::int16_t kNonePosed = -1;
    static constexpr std::int16_t kNoBones = -2;

    /// The first renderer, which holds the window and whose view decides whether the bones are posed; empty while
    /// the slot holds.
    base::Ref<engine::Renderer> mRenderer;
    CustomClockAnimator* mOwner = nullptr;
    float mStart = 0;
    /// The window's end less its start, as the state computes it.
    float mSpan = 0;
    float mLength = 0;
    float mTimeStep = 0;
    float mNextEvent = 0;
    /// The share of the lap that the slot last stepped to; not a number while the state has it.
    float mShare = 0;
    std::int32_t mCycle = 0;
    std::int16_t mFrames = 0;
    std::int16_t mPosedFrame = kNonePosed;
};

static_assert(sizeof(ClockAnimatorSlot) == 64, "a slot is one line of memory");

/// The slots of every clock-driven player, side by side in blocks that never move, so that the update pass reads
/// one line for each player in a steady frame. A player takes one when it is made and gives it back when it goes;
/// a slot given back is the next one taken. Main thread only.
class ClockAnimatorSlots
{
public:
    /// Lives until the process ends: players may go after the other singletons.
    static ClockAnimatorSlots& I();

    ClockAnimatorSlot& Take(CustomClockAnimator& owner);
    void Give(ClockAnimatorSlot& slot);

    /// How many frames of players the slots stepped whole, and how many alone, since the process started.
    std::uint64_t WholeSteps() const { return mWholeSteps; }
    std::uint64_t StepsAlone() const { return mStepsAlone; }

private:
    friend class ClockAnimatorSlot;

    static constexpr std::size_t kBlock = 256;

    std::vector<std::unique_ptr<ClockAnimatorSlot[]>> mBlocks;
    std::vector<ClockAnimatorSlot*> mFree;
    std::uint64_t mWholeSteps = 0;
    std::uint64_t mStepsAlone = 0;
};

} // namespace Q7::ScriptCore
