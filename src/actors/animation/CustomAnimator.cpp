/*
 * Turns the state machine's position into shader parameters and bone poses. OnEnable() gathers the
 * data, renderers, machine and bones once; after that each Update() steps the machine and takes
 * the plain or the blending path. Both paths write to visible renderers and pose bones only while
 * at least one renderer is visible, but the machine runs on either way, so a hidden model
 * reappears at the right moment.
 */
#include "actors/animation/CustomAnimator.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyId.h"

namespace Q7::ScriptCore {

void CustomAnimator::OnEnable()
{
    // An existing machine is kept, with its parameters and state. If the data is missing nothing
    // is built, and a later call tries again.
    if (mStateMachine || !FindData()) {
        return;
    }
    // Has to come before SetKeyword(), which walks the materials of the renderers collected here.
    FindRenderers();
    SetKeyword("ENABLE_SKIN_ANIM_BLENDING", mData->useAnimationBlending);
    SetKeyword("USE_SLERP_BLENDING", mData->blendType == AnimationBlendType::Slerp);
    mStateMachine.emplace(mData);
    FindBones();
}

void CustomAnimator::OnDestroy()
{
    mRenderers.clear();
    mCPUDrivenBones.clear();
}

bool CustomAnimator::Update(GlobalAnimationBlendingState state)
{
    if (!mStateMachine) {
        return false;
    }
    const bool changed = mStateMachine->Update(state);
    // Asked after the step, because Update() may just have switched the kind of updater.
    if (mStateMachine->enableAnimationBlendingNow()) {
        UpdateBlending();
    } else {
        UpdatePlain();
    }
    return changed;
}

void CustomAnimator::UpdatePlain()
{
    const CustomAnimationState* current = mStateMachine->currentState();
    if (current == nullptr) {
        return;
    }
    for (const RendererEntry& entry : mRenderers) {
        if (entry.renderer->IsVisible()) {
            const int offset = mData->GetAnimationOffset(current->animationIndex(), entry.shaderType);
            Write(entry, AnimationParamsId(),
                  Vector4(0, static_cast<float>(offset), static_cast<float>(current->currentFrame()), 0));
        }
    }
    if (AnyRendererVisible()) {
        PoseBones(*current);
    }
}

void CustomAnimator::UpdateBlending()
{
    const CustomAnimationState* current = mStateMachine->currentState();
    if (current == nullptr) {
        return;
    }
    // Outside a transition the next frame and next start row are written as 0; the ratio is
    // written in both cases.
    const CustomAnimationState* next = mStateMachine->IsInTransitionDuration() ? mStateMachine->nextState() : nullptr;
    const float ratio = mStateMachine->normalizedDurationRatio();
    const float currentFrame = next != nullptr ? mStateMachine->currentStateFrameInTransitionDuration()
                                               : static_cast<float>(current->currentFrame());
    const float nextFrame = next != nullptr ? mStateMachine->nextStateFrameInTransitionDuration() : 0;
    for (const RendererEntry& entry : mRenderers) {
        if (!entry.renderer->IsVisible()) {
            continue;
        }
        const int offset = mData->GetAnimationOffset(current->animationIndex(), entry.shaderType);
        const int nextOffset =
            next != nullptr ? mData->GetAnimationOffset(next->animationIndex(), entry.shaderType) : 0;
        Write(entry, AnimationParamsId(),
              Vector4(nextFrame, static_cast<float>(offset), currentFrame, static_cast<float>(nextOffset)));
        Write(entry, BlendParamsId(), ratio);
    }
    if (!AnyRendererVisible()) {
        return;
    }
    if (next == nullptr) {
        PoseBones(*current);
        return;
    }
    const auto count = static_cast<int>(mCPUDrivenBones.size());
    const int from = mData->GetCPUDrivenAnimationOffset(current->animationIndex());
    const int to = mData->GetCPUDrivenAnimationOffset(next->animationIndex());
    // Samples lie frame by frame, one per bone: with 3 bones and a clip that starts at 30, bone 1
    // of frame 4 is 30 + 1 + 3 * 4 = 43.
    for (int bone = 0; bone < count; ++bone) {
        PoseBone(bone, from + bone + count * current->currentFrame(), to + bone + count * next->currentFrame(), ratio,
                 true, true);
    }
}

void CustomAnimator::PoseBones(const CustomAnimationState& state)
{
    // The count includes slots whose bone was not found, as it is also the width of one frame.
    const auto count = static_cast<int>(mCPUDrivenBones.size());
    const int offset = mData->GetCPUDrivenAnimationOffset(state.animationIndex());
    for (int bone = 0; bone < count; ++bone) {
        PoseBone(bone, offset + bone + count * state.currentFrame(), true);
    }
}

} // namespace Q7::ScriptCore
