#pragma once

#include "actors/animation/CustomAnimatorBase.h"

namespace Q7::ScriptCore {

/// Plays baked data through shaders that compute the frame from the global clock `_AnimGlobalTime`: it writes the
/// clock each frame and a clip's window of time at each change of state, and poses the CPU-driven bones. It has no
/// blend: a cross-fade starts the state at that share of its length, and the speed is kept but not applied. Main
/// thread only.
///
/// The update pass steps its slot among every such player's (`ClockAnimatorSlots`), which steps it whole only when
/// something is due.
class CustomClockAnimator final : public CustomAnimatorBase
{
public:
    explicit CustomClockAnimator(Ref<engine::Node> gameObject);
    CustomClockAnimator(const CustomClockAnimator&) = delete;
    CustomClockAnimator& operator=(const CustomClockAnimator&) = delete;
    ~CustomClockAnimator() override;

    void OnEnable() override;
    void OnDestroy() override;
    bool Update(GlobalAnimationBlendingState state) override;
    engine::UpdateStep& FrameStep() override;

    /// Writes the shaders' clock `_AnimGlobalTime`, once a frame for every player of this kind.
    static void WriteClock();

    void CrossFade(NameHash state, float normalizedTimeOffset, int layer, float unused,
                   float normalizedTransitionTime) override;
    void CrossFadeInFixedTime(NameHash state, float fixedTimeOffset, int layer, float unused,
                              float normalizedTransitionTime) override;

private:
    void PoseBones();
    /// After a whole step: what the slot needs to step the next frames alone, or a hold when it cannot.
    void FillSlot();
};

} // namespace Q7::ScriptCore
