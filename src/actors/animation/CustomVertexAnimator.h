#pragma once

#include "actors/animation/CustomAnimatorBase.h"

namespace Q7::ScriptCore {

/// Plays baked data through shaders that read per-vertex samples by a coordinate across all clips' rows:
/// `_AnimationParams` is (vertex count, current coordinate, next coordinate, 0). CPU-driven bones are interpolated
/// between frames. Main thread only.
class CustomVertexAnimator final : public CustomAnimatorBase
{
public:
    using CustomAnimatorBase::CustomAnimatorBase;

    void OnEnable() override;
    void OnDestroy() override;
    bool Update(GlobalAnimationBlendingState state) override;

private:
    float Coordinate(const CustomAnimationState& state, float position, const RendererEntry& entry) const;
    void PoseBones(const CustomAnimationState& state, float position, const CustomAnimationState* next,
                   float nextPosition, float ratio);
    /// The bone's pose between the two frames around a place in the state's clip.
    BonePose PoseBetweenFrames(const CustomAnimationState& state, float position, int bone) const;
};

} // namespace Q7::ScriptCore
