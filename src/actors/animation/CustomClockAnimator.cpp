#include "actors/animation/CustomClockAnimator.h"

#include "actors/animation/AnimatorWrapper.h"
#include "engine/loop/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyId.h"
#include "engine/render/Shader.h"

#include <limits>

namespace Q7::ScriptCore {

void CustomClockAnimator::OnEnable()
{
    if (mStateMachine || !FindData()) {
        return;
    }
    FindRenderers();
    std::vector<Ref<engine::Renderer>> renderers;
    for (const RendererEntry& entry : mRenderers) {
        renderers.emplace_back(entry.renderer);
    }
    mStateMachine.emplace(mData, std::move(renderers));
    FindBones();
}

void CustomClockAnimator::OnDestroy()
{
    mRenderers.clear();
    mCPUDrivenBones.clear();
}

bool CustomClockAnimator::Update(GlobalAnimationBlendingState /*state*/)
{
    if (!mStateMachine) {
        return false;
    }
    mStateMachine->Update(GlobalAnimationBlendingState::Off);
    PoseBones();
    // Every animator of this kind writes the same clock, which only this writes: the first of a frame is enough.
    static const engine::PropertyId animGlobalTime("_AnimGlobalTime");
    static float written = std::numeric_limits<float>::quiet_NaN();
    if (const auto now = static_cast<float>(engine::Time::ScaledTime()); now != written) {
        engine::Shader::Globals().SetFloat(animGlobalTime, now);
        written = now;
    }
    return false;
}

void CustomClockAnimator::CrossFade(NameHash state, float normalizedTimeOffset, int /*layer*/, float /*unused*/,
                                    float /*normalizedTransitionTime*/)
{
    if (mStateMachine) {
        mStateMachine->Play(state.Value, normalizedTimeOffset);
    }
}

void CustomClockAnimator::CrossFadeInFixedTime(NameHash state, float fixedTimeOffset, int /*layer*/, float /*unused*/,
                                               float /*normalizedTransitionTime*/)
{
    if (mStateMachine) {
        mStateMachine->PlayInFixedTime(state.Value, fixedTimeOffset);
    }
}

void CustomClockAnimator::PoseBones()
{
    const CustomAnimationState* current = mStateMachine->currentState();
    if (current == nullptr || mCPUDrivenBones.empty() || !AnyRendererVisible()) {
        return;
    }
    const int frames = current->animInfo().totalFrames;
    // On the last frame the shader holds the pose, and so do the bones.
    if (current->currentFrame() >= frames - 1) {
        return;
    }
    const auto count = static_cast<int>(mCPUDrivenBones.size());
    const int start = current->animInfo().cpuDrivenAnimStartOffset;
    const bool lerp = mWrapper && mWrapper->CPUAnimLerp;
    for (int bone = 0; bone < count; ++bone) {
        const int first = start + bone;
        if (!lerp) {
            PoseBone(bone, first + count * current->currentFrame(), true);
            continue;
        }
        const float position = current->currentFrameFloat();
        const int frame = static_cast<int>(position);
        int following = first + count * (frame + 1);
        if (following >= start + count * frames) {
            following = first;
        }
        PoseBone(bone, first + count * frame, following, position - static_cast<float>(frame), false, true);
    }
}

} // namespace Q7::ScriptCore
