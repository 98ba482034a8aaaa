#include "actors/animation/CustomClockAnimator.h"

#include "actors/animation/AnimatorWrapper.h"
#include "actors/animation/ClockAnimatorSlots.h"
#include "engine/loop/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyId.h"
#include "engine/render/Shader.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Q7::ScriptCore {

CustomClockAnimator::CustomClockAnimator(Ref<engine::Node> gameObject) : CustomAnimatorBase(std::move(gameObject))
{
    mSlot = &ClockAnimatorSlots::I().Take(*this);
}

CustomClockAnimator::~CustomClockAnimator()
{
    ClockAnimatorSlots::I().Give(*mSlot);
}

engine::UpdateStep& CustomClockAnimator::FrameStep()
{
    return *mSlot;
}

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
    mSlot->Hold();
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
    WriteClock();
    FillSlot();
    return false;
}

void CustomClockAnimator::WriteClock()
{
    // Every animator of this kind writes the same clock, which only this writes: the first of a frame is enough.
    static const engine::PropertyId animGlobalTime("_AnimGlobalTime");
    static float written = std::numeric_limits<float>::quiet_NaN();
    if (const auto now = static_cast<float>(engine::Time::ScaledTime()); now != written) {
        engine::Shader::Globals().SetFloat(animGlobalTime, now);
        written = now;
    }
}

void CustomClockAnimator::FillSlot()
{
    ClockAnimatorSlot& slot = *mSlot;
    slot.Hold();
    slot.CatchUp(nullptr);
    const CustomAnimatorClockStateTransitionUpdater* const updater = mStateMachine->ClockUpdater();
    const CustomAnimationState* const current = mStateMachine->currentState();
    if (updater == nullptr || current == nullptr || mStateMachine->nextState() != nullptr) {
        return;
    }
    const Ref<engine::Renderer>& first = updater->FirstRenderer();
    Vector4 window;
    double cycle = 0;
    if (!first || !updater->FirstWindow(window) || !current->ClockCycle(cycle) ||
        current->animInfo().totalFrames > std::numeric_limits<std::int16_t>::max() ||
        !(cycle >= std::numeric_limits<std::int32_t>::min() && cycle <= std::numeric_limits<std::int32_t>::max())) {
        return;
    }
    std::int16_t posed = ClockAnimatorSlot::kNoBones;
    if (!mCPUDrivenBones.empty()) {
        // Bones posed between frames move every frame; with several renderers, any of them in view poses them.
        // Whether the bones lerp is read here, at each whole step: it is the model's, set when it is made.
        const bool lerp = mWrapper && mWrapper->CPUAnimLerp;
        if (lerp || mRenderers.size() != 1 || mRenderers.begin()->renderer.Get() != first.Get()) {
            return;
        }
        posed = current == mPosedState ? static_cast<std::int16_t>(mPosedFrame) : ClockAnimatorSlot::kNonePosed;
    }
    slot.mStart = window.x;
    slot.mSpan = window.y - window.x;
    slot.mLength = current->Length();
    slot.mTimeStep = current->TimeStep();
    slot.mNextEvent = current->NextEventTime();
    slot.mCycle = static_cast<std::int32_t>(cycle);
    slot.mFrames = static_cast<std::int16_t>(current->animInfo().totalFrames);
    slot.mPosedFrame = posed;
    slot.mRenderer = first;
}

void CustomClockAnimator::CrossFade(NameHash state, float normalizedTimeOffset, int /*layer*/, float /*unused*/,
                                    float /*normalizedTransitionTime*/)
{
    if (CustomAnimationStateMachine* const machine = ToChange()) {
        machine->Play(state.Value, normalizedTimeOffset);
    }
}

void CustomClockAnimator::CrossFadeInFixedTime(NameHash state, float fixedTimeOffset, int /*layer*/, float /*unused*/,
                                               float /*normalizedTransitionTime*/)
{
    if (CustomAnimationStateMachine* const machine = ToChange()) {
        machine->PlayInFixedTime(state.Value, fixedTimeOffset);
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
