#pragma once

#include "actors/animation/CustomAnimatorBase.h"

namespace Q7::ScriptCore {

/// Plays baked data through shaders that compute the frame from the global clock `_AnimGlobalTime`: it writes the
/// clock each frame and a clip's window of time at each change of state, and poses the CPU-driven bones. It has no
/// blend: a cross-fade starts the state at that share of its length, and the speed is kept but not applied. Main
/// thread only.
class CustomClockAnimator final : public CustomAnimatorBase
{
public:
    using CustomAnimatorBase::CustomAnimatorBase;

    void OnEnable() override;
    void OnDestroy() override;
    bool Update(GlobalAnimationBlendingState state) override;

    void CrossFade(NameHash state, float normalizedTimeOffset, int layer, float unused,
                   float normalizedTransitionTime) override;
    void CrossFadeInFixedTime(NameHash state, float fixedTimeOffset, int layer, float unused,
                              float normalizedTransitionTime) override;

private:
    void PoseBones();
};

} // namespace Q7::ScriptCore
