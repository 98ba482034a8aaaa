/*
 * One AnimatorWrapper interface is tried over a model with the engine's animator, a model with
 * none and a model with baked data. The wrapper sets up its implementation when its node wakes or
 * when InitInGame is called, and the other calls are answered through it. Tests that must
 * configure the wrapper first, or see it before setup, therefore keep the node inactive while
 * adding it.
 */
#include "actors/animation/AnimatorWrapper.h"
#include "actors/animation/EngineAnimator.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineTest.h"

namespace Q7::ScriptCore {
namespace {

Ptr<engine::AnimationClip> Clip(float length)
{
    const auto clip = New<engine::AnimationClip>();
    clip->Wrap = engine::WrapMode::Loop;
    // The clip gets no content here, so its length is given outright.
    clip->MinLength = length;
    return clip;
}

/// Idle and Run under the engine's animator, with the float Speed (0.5 by default).
Ref<engine::Node> EngineFigure()
{
    const auto controller = New<engine::AnimatorController>();
    controller->Parameters = {{"Speed", engine::AnimatorParameterType::Float, 0.5f}};
    engine::AnimatorState idle{"Idle", Clip(1)};
    engine::AnimatorState run{"Run", Clip(1)};
    controller->States = {idle, run};
    const Ref<engine::Node> figure = engine::Node::Create("Figure");
    // The engine's animator is added before any wrapper, which has to find it on the node when it
    // wakes.
    figure->AddComponent<engine::Animator>()->SetController(controller);
    return figure;
}

class AnimatorWrapperTest : public test::EngineTest
{};

TEST_F(AnimatorWrapperTest, AnEngineAnimatedModelAnswersFromTheEnginesAnimator)
{
    const Ref<engine::Node> figure = EngineFigure();
    const Ref<AnimatorWrapper> wrapper = figure->AddComponent<AnimatorWrapper>();
    AnimatorBase& animator = wrapper->Implementation();
    ASSERT_NE(dynamic_cast<EngineAnimator*>(&animator), nullptr);

    // The controller has one parameter, so 0 is the only valid index; -1 and 1 lie just outside
    // the range and give null instead of failing.
    EXPECT_EQ(animator.GetParameter(-1), nullptr);
    EXPECT_EQ(animator.GetParameter(1), nullptr);
    const AnimationParameterInfo* speed = animator.GetParameter(0);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->name, "Speed");
    EXPECT_EQ(speed->nameHash, NameHash("Speed").Value);
    EXPECT_EQ(static_cast<int>(speed->type), 1);
    EXPECT_FLOAT_EQ(speed->defaultFloat, 0.5f);

    wrapper->SetFloat("Speed", 2);
    EXPECT_FLOAT_EQ(wrapper->GetFloat("Speed"), 2);
    EXPECT_FLOAT_EQ(speed->defaultFloat, 0.5f) << "the table keeps the controller's defaults";

    Step();
    // No frame is stepped after this call, so the checks below see the fade in progress, with Idle
    // as its source and Run as its target.
    wrapper->CrossFade("Run", 0.5f);
    EXPECT_TRUE(wrapper->IsPlayingAnimation("Run")) << "the target of the cross-fade counts";
    EXPECT_TRUE(wrapper->IsPlayingAnimation("Idle"));
    EXPECT_TRUE(animator.EnableAnimationBlending());
    // Update answers false even though blending is enabled and asked for.
    EXPECT_FALSE(animator.Update(GlobalAnimationBlendingState::EnableAnimationBlending));
    EXPECT_EQ(animator.GetNextAnimatorClipInfoCount(0), 1);
    // The transition carries the hash of its target state, Run.
    EXPECT_EQ(animator.GetAnimatorTransitionInfo(0).nameHash, NameHash("Run").Value);
    EXPECT_EQ(animator.RuntimeAnimatorController(), figure->GetComponent<engine::Animator>()->Controller());
}

TEST_F(AnimatorWrapperTest, EventCallbacksOfAnEngineAnimatedModelAreIgnoredAndStateNamesUnknown)
{
    test::ExpectError("Not implemented!");
    const Ref<AnimatorWrapper> wrapper = EngineFigure()->AddComponent<AnimatorWrapper>();
    int heard = 0;
    wrapper->RegisterAnimationEventCallback(nullptr, [&heard](const std::string&, int) { ++heard; }, nullptr);
    wrapper->UnregisterAnimationEventCallback();
    // The engine's animator offers no state name through this call, so the answer is an empty
    // string.
    EXPECT_EQ(wrapper->Implementation().GetCurrentStateName(), "");
}

TEST_F(AnimatorWrapperTest, InitInGameFrontsTheEngineAnimatorOfItsOwnNode)
{
    const Ref<engine::Node> figure = EngineFigure();
    // An inactive node keeps the wrapper from waking when it is added, so it has no implementation
    // yet. Unregistering is tolerated in that condition, while asking for the implementation
    // throws.
    figure->SetActive(false);
    const Ref<AnimatorWrapper> wrapper = figure->AddComponent<AnimatorWrapper>();
    EXPECT_EQ(wrapper->Animator(), nullptr) << "it has not woken";
    wrapper->UnregisterAnimationEventCallback();
    EXPECT_THROW(wrapper->Implementation(), NullReference);

    // This sets the wrapper up although the node is still inactive.
    wrapper->InitInGame();
    EXPECT_TRUE(wrapper->HasState(0, "Run"));
    EXPECT_EQ(wrapper->GetAnimationNames().size(), 2U);
}

TEST_F(AnimatorWrapperTest, WithoutAnEngineAnimatorTheModelHasNoParameters)
{
    test::ExpectError("An animated model has no animator");
    const Ref<AnimatorWrapper> wrapper = engine::Node::Create("Bare")->AddComponent<AnimatorWrapper>();
    // The missing animator is reported as an error, but an implementation still exists and gives
    // empty answers, so callers need no null check.
    EXPECT_TRUE(wrapper->Implementation().Parameters().empty());
    EXPECT_FALSE(wrapper->IsPlayingAnimation("Idle"));
}

TEST_F(AnimatorWrapperTest, ABakedPlayerRefusesSkeletalOperationsWithANeutralAnswer)
{
    // Both spellings are expected, as the messages differ in their first letter.
    test::ExpectError("not implemented");
    test::ExpectError("Not implemented");
    const Ref<engine::Node> figure = engine::Node::Create("Figure");
    // The node stays inactive until the custom player is chosen and its data is set; activating it
    // below wakes the wrapper with both in place.
    figure->SetActive(false);
    const Ref<AnimatorWrapper> wrapper = figure->AddComponent<AnimatorWrapper>();
    wrapper->useCustomAnimator = true;
    const auto data = New<BakedAnimationData>();
    AnimationInfo clip;
    clip.lengthInSeconds = 1;
    clip.totalFrames = 11;
    data->animationInfo = {clip};
    data->animationStateInfo = {{"Idle", 0}};
    wrapper->SetAnimationData(data);
    figure->SetActive(true);

    AnimatorBase& player = wrapper->Implementation();
    // Refused operations answer with values that leave a pose unchanged: a zero vector, the
    // identity rotation and a scale of 1.
    EXPECT_EQ(player.GetIKPosition(1), Vector3());
    EXPECT_EQ(player.GetIKRotation(1), Quaternion::Identity);
    EXPECT_EQ(player.GetLayerName(0), "");
    EXPECT_FLOAT_EQ(player.HumanScale(), 1);
    EXPECT_TRUE(player.IsInitialized()) << "refused, and yet it says whether its wrapper is set";
    // These are real answers again: the baked player has one layer and is already playing its only
    // state, Idle.
    EXPECT_EQ(player.LayerCount(), 1);
    EXPECT_TRUE(player.IsPlayingAnimation("Idle"));
}

} // namespace
} // namespace Q7::ScriptCore
