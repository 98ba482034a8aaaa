/*
 * Makes one animation implementation for a model and hands its frame step to the update pass. The
 * flags choose the implementation in Create; Drive installs it, links it back through mOwner and
 * registers its step. Awake and InitInGame then enable it, while InitInEditor leaves that out.
 * Blending switches travel the other way, from the implementation through OnBlendingSwitched to
 * keywords on shared materials. One of those three methods has to run before calls that go through
 * Implementation().
 */
#include "actors/animation/AnimatorWrapper.h"

#include "actors/animation/CustomAnimator.h"
#include "actors/animation/CustomClockAnimator.h"
#include "actors/animation/CustomVertexAnimator.h"
#include "actors/animation/EngineAnimator.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"

namespace Q7::ScriptCore {

void AnimatorWrapper::RegisterType()
{
    // mAnimator is not registered: Create builds it at run time from the flags listed here.
    engine::Reflect<AnimatorWrapper, engine::Component>("AnimatorWrapper")
        .Field("CPUAnimLerp", &AnimatorWrapper::CPUAnimLerp)
        .Field("useCustomAnimator", &AnimatorWrapper::useCustomAnimator)
        .Field("useVertexAnimator", &AnimatorWrapper::useVertexAnimator)
        .Field("useClockAnimator", &AnimatorWrapper::useClockAnimator)
        .Field("mAnimationData", &AnimatorWrapper::mAnimationData)
        .Field("mAnimationDataPath", &AnimatorWrapper::mAnimationDataPath);
}

void AnimatorWrapper::SetAnimationData(Ptr<BakedAnimationData> data, std::string path)
{
    mAnimationData = std::move(data);
    mAnimationDataPath = std::move(path);
}

Ptr<AnimatorBase> AnimatorWrapper::Create(const Ref<engine::Node>& gameObject) const
{
    // The custom flag is tested first, so the other two count only while it is set. Clock comes
    // before vertex: with all three flags true the result is a CustomClockAnimator.
    if (!useCustomAnimator) {
        return New<EngineAnimator>(gameObject);
    }
    if (useClockAnimator) {
        return New<CustomClockAnimator>(gameObject);
    }
    if (useVertexAnimator) {
        return New<CustomVertexAnimator>(gameObject);
    }
    return New<CustomAnimator>(gameObject);
}

void AnimatorWrapper::Drive(Ptr<AnimatorBase> animator)
{
    // Cut the old implementation's link while mAnimator still points to it; after the move below
    // it can no longer be reached from here.
    if (mAnimator) {
        mAnimator->mOwner = nullptr;
    }
    mAnimator = std::move(animator);
    // The new implementation must not be null, as it is dereferenced here without a test.
    mAnimator->mOwner = this;
    // Many figures step their players every frame; the pass need not visit the wrapper on the way.
    SetUpdateStep(&mAnimator->FrameStep());
}

void AnimatorWrapper::Awake()
{
    Drive(Create(GetNode()));
    mAnimator->OnEnable();
}

void AnimatorWrapper::OnDisable()
{
    if (mAnimator) {
        mAnimator->OnDisable();
    }
}

void AnimatorWrapper::OnDestroy()
{
    if (mAnimator) {
        mAnimator->OnDestroy();
    }
}

void AnimatorWrapper::InitInEditor(bool customAnimator, bool vertexAnimator, const Ref<engine::Node>& gameObject)
{
    useVertexAnimator = vertexAnimator;
    // A change of the vertex flag alone does not rebuild: going from (true, false) to (true, true)
    // keeps the existing player, and the stored flag counts at the next Create. With no
    // implementation yet, one is made even if the custom flag is unchanged.
    if (customAnimator == useCustomAnimator && mAnimator) {
        return;
    }
    useCustomAnimator = customAnimator;
    Drive(Create(gameObject));
}

void AnimatorWrapper::InitInGame()
{
    // Clearing the flag also makes OnBlendingSwitched ignore later reports.
    useCustomAnimator = false;
    Drive(New<EngineAnimator>(GetNode()));
    mAnimator->OnEnable();
}

void AnimatorWrapper::Update()
{
    // The pass steps the implementation in the wrapper's place; this runs only while there is none.
    if (mAnimator) {
        mAnimator->StepUpdate();
    }
}

void AnimatorWrapper::OnBlendingSwitched(const AnimatorBase& animator)
{
    // The address test drops reports from an implementation that has since been replaced.
    if (useCustomAnimator && &animator == mAnimator.Get()) {
        ApplyAnimationBlendingStateChange(animator.EnableAnimationBlending());
    }
}

void AnimatorWrapper::ApplyAnimationBlendingStateChange(bool enable)
{
    for (const Ref<RendererTag>& tag : GetNode()->GetComponentsInChildren<RendererTag>(true)) {
        const Ref<engine::MeshRenderer> renderer = tag->GetNode()->GetComponent<engine::MeshRenderer>();
        if (!renderer) {
            continue;
        }
        // These materials are shared, so the keyword also changes for other renderers that use
        // them.
        for (const Ptr<engine::Material>& material : renderer->SharedMaterials()) {
            if (enable) {
                material->EnableKeyword("ENABLE_SKIN_ANIM_BLENDING");
            } else {
                material->DisableKeyword("ENABLE_SKIN_ANIM_BLENDING");
            }
        }
    }
}

void AnimatorWrapper::RegisterAnimationEventCallback(AnimationStringEventCallback stringEventCallback,
                                                     AnimationIntEventCallback intEventCallback,
                                                     AnimationFloatEventCallback floatEventCallback)
{
    // Without an implementation the callbacks are dropped, not kept for later, and Drive does not
    // carry them over to a replacement.
    if (mAnimator) {
        mAnimator->RegisterAnimationEventCallback(std::move(stringEventCallback), std::move(intEventCallback),
                                                  std::move(floatEventCallback));
    }
}

void AnimatorWrapper::UnregisterAnimationEventCallback()
{
    if (mAnimator) {
        mAnimator->UnregisterAnimationEventCallback();
    }
}

void AnimatorWrapper::UnregisterAnimationIntEventCallback()
{
    if (mAnimator) {
        mAnimator->UnregisterAnimationIntEventCallback();
    }
}

void AnimatorWrapper::UnregisterAnimationFloatEventCallback()
{
    if (mAnimator) {
        mAnimator->UnregisterAnimationFloatEventCallback();
    }
}

void AnimatorWrapper::UnregisterAnimationStringEventCallback()
{
    if (mAnimator) {
        mAnimator->UnregisterAnimationStringEventCallback();
    }
}

} // namespace Q7::ScriptCore
