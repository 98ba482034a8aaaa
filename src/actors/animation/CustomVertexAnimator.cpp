/*
 * Shows baked clips by giving each visible renderer's shader a coordinate into the baked frames,
 * and poses the CPU-driven bones from the same frame positions. Enabling builds the state machine
 * once; each update then steps it, turns state times into fractional frame positions, writes the
 * coordinates and poses the bones. While a transition blends, the next state goes through the same
 * steps, and the blend ratio weighs the two.
 */
#include "actors/animation/CustomVertexAnimator.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyId.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptCore {

namespace {

/// The place in the clip's frames, 0 to the last one, at a share of its length.
float FramePosition(const CustomAnimationState& state, float share)
{
    const auto last = static_cast<float>(state.LastFrame());
    // A share beyond 1 holds the last frame instead of wrapping: with last frame 20, a share of
    // 0.5 gives 10 and 1.3 gives 20.
    return std::clamp(share * last, 0.0f, last);
}

float Share(const CustomAnimationState& state, float time)
{
    // A state without length stays on its first frame, which also avoids a division by zero.
    return state.Length() > 0 ? time / state.Length() : 0;
}

} // namespace

void CustomVertexAnimator::OnEnable()
{
    if (mStateMachine || !FindData()) {
        return;
    }
    FindRenderers();
    // Must follow FindRenderers, since the keyword goes to the materials of the renderers found
    // there.
    SetKeyword("ENABLE_SKIN_ANIM_BLENDING", mData->useAnimationBlending);
    mStateMachine.emplace(mData);
    FindBones();
}

void CustomVertexAnimator::OnDestroy()
{
    mRenderers.clear();
    mCPUDrivenBones.clear();
}

float CustomVertexAnimator::Coordinate(const CustomAnimationState& state, float position,
                                       const RendererEntry& entry) const
{
    if (mData->totalFrameCount <= 0) {
        return 0;
    }
    // Frames of all clips share one range, so the clip's start for this mesh is added first; a
    // negative offset counts as 0. Position 10 in a clip starting at 30, of 160 frames in all,
    // gives 40 / 160 = 0.25.
    const int start = std::max(mData->GetVertexAnimationOffsetForRenderer(entry.meshIndex, state.animationIndex()), 0);
    return (position + static_cast<float>(start)) / static_cast<float>(mData->totalFrameCount);
}

bool CustomVertexAnimator::Update(GlobalAnimationBlendingState state)
{
    if (!mStateMachine) {
        return false;
    }
    // The machine steps even when no renderer is visible, so state times keep advancing off
    // screen.
    const bool changed = mStateMachine->Update(state);
    const CustomAnimationState* current = mStateMachine->currentState();
    if (current == nullptr) {
        return changed;
    }
    const bool blending = mStateMachine->enableAnimationBlendingNow();
    // Null outside a blended transition; the second coordinate is then 0 and the bones take the
    // current pose alone.
    const CustomAnimationState* next =
        blending && mStateMachine->IsInTransitionDuration() ? mStateMachine->nextState() : nullptr;
    const float ratio = blending ? mStateMachine->normalizedDurationRatio() : 0;
    const float position = FramePosition(*current, Share(*current, current->currentTime()));
    const float nextPosition =
        next != nullptr ? FramePosition(*next, Share(*next, mStateMachine->nextStateTimeInTransitionDuration())) : 0;
    for (const RendererEntry& entry : mRenderers) {
        if (!entry.renderer->IsVisible()) {
            continue;
        }
        const float nextCoordinate = next != nullptr ? Coordinate(*next, nextPosition, entry) : 0;
        Write(entry, AnimationParamsId(),
              Vector4(static_cast<float>(entry.vertexCount), Coordinate(*current, position, entry), nextCoordinate, 0));
        if (blending) {
            Write(entry, BlendParamsId(), ratio);
        }
    }
    if (AnyRendererVisible()) {
        PoseBones(*current, position, next, nextPosition, ratio);
    }
    return changed;
}

void CustomVertexAnimator::PoseBones(const CustomAnimationState& state, float position,
                                     const CustomAnimationState* next, float nextPosition, float ratio)
{
    const auto count = static_cast<int>(mCPUDrivenBones.size());
    for (int bone = 0; bone < count; ++bone) {
        const BonePose pose = PoseBetweenFrames(state, position, bone);
        // In a blend, each state's pose lies between its nearest frames, and the two poses blend by the progress.
        ApplyPose(bone, next != nullptr ? BlendPoses(pose, PoseBetweenFrames(*next, nextPosition, bone), ratio) : pose,
                  true);
    }
}

CustomAnimatorBase::BonePose CustomVertexAnimator::PoseBetweenFrames(const CustomAnimationState& state, float position,
                                                                     int bone) const
{
    const auto count = static_cast<int>(mCPUDrivenBones.size());
    const int offset = mData->GetCPUDrivenAnimationOffset(state.animationIndex()) + bone;
    const auto below = static_cast<int>(std::floor(position));
    // Samples lie frame by frame, one per bone. With 2 bones, offset 101 and position 14.5,
    // samples 129 and 131 blend at 0.5. The limit keeps the upper frame inside the clip.
    const auto above = std::min(static_cast<int>(std::ceil(position)), state.LastFrame());
    return SamplePose(offset + count * below, offset + count * above, position - static_cast<float>(below), true);
}

} // namespace Q7::ScriptCore
