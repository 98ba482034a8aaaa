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
    mPosedState = nullptr;
}

void CustomClockAnimator::OnDestroy()
{
    mRenderers.clear();
    mCPUDrivenBones.clear();
    mPosedState = nullptr;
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
    if (current == nullptr || mCPUDrivenBones.empty()) {
        return;
    }
    const int frames = current->animInfo().totalFrames;
    // On the last frame the shader holds the pose, and so do the bones.
    const int frame = current->currentFrame();
    if (frame >= frames - 1) {
        return;
    }
    const bool lerp = mWrapper && mWrapper->CPUAnimLerp;
    // Baked at fewer frames a second than the game draws, a clip shows each of its frames for several of the game's:
    // the bones that hold a frame's samples whole are not posed again, nor are the renderers asked whether they show,
    // until the state shows another.
    if (!lerp && current == mPosedState && frame == mPosedFrame) {
        return;
    }
    if (!AnyRendererVisible()) {
        return;
    }
    const auto count = static_cast<int>(mCPUDrivenBones.size());
    const int start = current->animInfo().cpuDrivenAnimStartOffset;
    mPosedState = lerp ? nullptr : current;
    mPosedFrame = frame;
    for (int bone = 0; bone < count; ++bone) {
        const int first = start + bone;
        if (!lerp) {
            PoseBone(bone, first + count * frame, true);
            continue;
        }
        const float position = current->currentFrameFloat();
        const int shown = static_cast<int>(position);
        int following = first + count * (shown + 1);
        if (following >= start + count * frames) {
            following = first;
        }
        PoseBone(bone, first + count * shown, following, position - static_cast<float>(shown), false, true);
    }
}

} // namespace Q7::ScriptCore
