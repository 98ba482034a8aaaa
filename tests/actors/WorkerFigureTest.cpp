/*
 * Loads a baked worker as an actor and checks that act sets play its animations and that the
 * events baked into them reach the actor's listeners. Animate starts the general animation set on
 * the worker and hands it the name of a state, and the tests step a few frames before they look at
 * the result. The second test goes through the states of the figure itself and plays each by the
 * set that is named after it.
 */
#include "actors/RegisterTypes.h"

#include "actors/actor/ActorMgr.h"
#include "actors/acts/ActConst.h"
#include "actors/acts/ActMgr.h"
#include "actors/acts/ActSet.h"
#include "actors/animation/AnimatorWrapper.h"
#include "actors/effects/EffectManager.h"
#include "animbaker/BakedModelKind.h"
#include "core/module/ModuleMgr.h"
#include "net/time/GameTime.h"
#include "support/assets/AssetsTest.h"
#include "support/core/LogCapture.h"

namespace Q7::ScriptCore {
namespace {

const std::string kWorker = "Assets/Q7/Res/Actors/Worker.prefab";

/// The baked worker, loaded as an actor through the real asset system, as the workers load it.
class WorkerFigureTest : public test::AssetsTest
{
protected:
    void SetUp() override
    {
        RegisterActorTypes();
        // The baker is given the kind for baked models in addition to the folders, for the sake of
        // the worker's figure.
        Bake("", {"acts", "actors", "engine"}, [](baker::Baker& baker) { baker.AddKind(animbaker::BakedModelKind()); });
        QEL::ModuleMgr::I().Register(QEL::GameTime::I());
        QEL::ModuleMgr::I().Register(EffectManager::I());
        ActorMgr::Init({});
        ActMgr::Init();
        Worker = ActorMgr::CreateActor(kWorker, false, ActorCacheType::NoCache);
    }
    void TearDown() override
    {
        ActMgr::DeInit();
        ActorMgr::DeInit();
        AssetsTest::TearDown();
    }

    /// As a worker's state starts its animation when it has no act set of its own.
    void Animate(const std::string& animation)
    {
        Ptr<ActSet> set;
        // A failed ASSERT leaves only this function, not the test that called it, and it can be
        // used here because the function returns void.
        ASSERT_NE(ActMgr::StartActSet(std::string(ActConst::ActSetGeneralAnim), set), ActMgr::Invalid);
        set->CommonInfo = ActCommonInfo(1, Worker->ID, 0, {}, 1);
        set->EnvironmentVariables[std::string(ActConst::CActEvAnimName)].SetValue(animation);
        set->EnvironmentVariables[std::string(ActConst::CActEvAnimTransitionTime)].SetValue(0.15f);
    }

    Ptr<QELActor> Worker;
};

TEST_F(WorkerFigureTest, TheGeneralAnimationActPlaysTheWorkersStatesAndTheirEventsReachTheActor)
{
    ASSERT_TRUE(Worker->IsLoaded());
    Animate("walk");
    StepFrames(3);
    EXPECT_TRUE(Worker->IsPlayingAnimation("walk"));
    // In place of the act's own listener, as the worker's figure listens for its sounds.
    std::vector<std::string> sounds;
    // Needed twice: the act that Animate starts brings a listener of its own, so the test has to
    // put this one in its place again after each new animation has begun.
    const auto listen = [&] {
        Worker->RegisterAnimationEventCallback(
            Worker.Get(),
            [&sounds](const std::string& name, const std::string& value) {
                if (name == "AudioEvent") {
                    sounds.push_back(value);
                }
            },
            nullptr, nullptr);
    };
    listen();
    RunFor(2);
    EXPECT_GE(sounds.size(), 3U);
    EXPECT_EQ(sounds.front(), "step");

    Animate("knock");
    StepFrames(3);
    EXPECT_TRUE(Worker->IsPlayingAnimation("knock"));
    listen();
    RunFor(1.2);
    // The list is not cleared between the two animations, so its front comes from the walk and its
    // back from the knock.
    EXPECT_EQ(sounds.back(), "hammer");
}

TEST_F(WorkerFigureTest, EveryAnimationOfTheFigureHasASetOfItsOwnThatPlaysIt)
{
    ASSERT_TRUE(Worker->IsLoaded() && Worker->m_AnimatorWrapper);
    const test::LogCapture log;
    const auto& states = Worker->m_AnimatorWrapper->animationData()->animationStateInfo;
    // Guards the loop below, which would pass without checking anything if the list were empty.
    ASSERT_GE(states.size(), 20U);
    for (const AnimationStateInfo& state : states) {
        Ptr<ActSet> set;
        // The set's name is built from the state's name, so a state that is added to the figure
        // without a set of its own fails here and is named in the message.
        ASSERT_NE(ActMgr::StartActSet("act_worker_" + state.stateName + "_anim", set), ActMgr::Invalid)
            << state.stateName;
        set->CommonInfo = ActCommonInfo(0, Worker->ID, 0, {}, 1);
        StepFrames(3);
        EXPECT_TRUE(Worker->IsPlayingAnimation(state.stateName)) << state.stateName;
        // Cancelled before the next one starts, so that a looping set does not live on and hold
        // the worker in its state.
        ActMgr::CancelActSet(set->Cookie);
    }
    EXPECT_EQ(log.Count("not found"), 0);
}

} // namespace
} // namespace Q7::ScriptCore
