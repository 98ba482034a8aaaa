#pragma once

#include "actors/animation/CustomAnimatorBase.h"

namespace Q7::ScriptCore {

/// Plays baked data through shaders that read frames by index: each frame it writes `_AnimationParams` (the next
/// state's frame, the current clip's start row, the current frame, the next clip's start row) and, while blending,
/// `_BlendParams`, to every visible tagged renderer, and poses the CPU-driven bones. Main thread only.
class CustomAnimator final : public CustomAnimatorBase
{
public:
    using CustomAnimatorBase::CustomAnimatorBase;

    /// Builds the machine, the renderer list, the material keywords and the bones, once.
    void OnEnable() override;
    void OnDestroy() override;
    bool Update(GlobalAnimationBlendingState state) override;

private:
    void UpdatePlain();
    void UpdateBlending();
    void PoseBones(const CustomAnimationState& state);
};

} // namespace Q7::ScriptCore
