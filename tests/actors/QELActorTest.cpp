/*
 * Creates actors through the static ActorMgr and checks how loads, ids, releases, animation speed
 * and pointer listeners behave. The flag after the path chooses between a load that arrives some
 * frames later and one that is done when CreateActor returns. The manager's state is shared by the
 * whole process, so the fixture starts it in its constructor and ends it in TearDown; a test that
 * calls DeInit itself calls Init again.
 */
#include "actors/actor/QELActor.h"

#include "actors/actor/ActorMgr.h"
#include "actors/animation/AnimatorWrapper.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "support/actors/ActsTest.h"
#include "ui/pointer/EventTriggerListener.h"

namespace Q7::ScriptCore {
namespace {

const std::string kHut = "Assets/Q7/Res/Model/Hut.prefab";
const std::string kBoat = "Assets/Q7/Res/Model/Boat.prefab";

class QELActorTest : public test::ActsTest
{
protected:
    QELActorTest()
    {
        AddTemplate(kHut);
        AddTemplate(kBoat);
        ActorMgr::Init({});
    }
    void TearDown() override
    {
        // The actors are released while the scene and services of the base fixture still stand.
        ActorMgr::DeInit();
        ActsTest::TearDown();
    }

    /// A model with an engine animator over two states.
    void AddAnimatedModel(const std::string& path)
    {
        // The animator is put on the template, so that the models made from it carry one.
        const Ref<Node> model = AddTemplate(path);
        const Ptr<engine::AnimatorController> controller = New<engine::AnimatorController>();
        controller->States = {{.Name = "idle"}, {.Name = "run"}};
        model->AddComponent<engine::Animator>()->SetController(controller);
    }

    int Arrivals = 0;
    QELActor::LoadHandler Count()
    {
        return [this](const Ref<Node>&) { ++Arrivals; };
    }
};

TEST_F(QELActorTest, ALoadThatArrivesAfterTheUnloadOnlyDestroysItsModel)
{
    const Ptr<QELActor> actor = ActorMgr::CreateActor(kHut, true, ActorCacheType::NoCache, Count());
    // The actor's own node exists at once, before any model has arrived beneath it.
    ASSERT_TRUE(actor->m_ActorNode);
    // Released in the same frame, while the load is pending; the steps below let the model arrive
    // for an actor that no longer wants it.
    ActorMgr::DestroyActor(actor, ActorCacheType::Cache);
    StepFrames(3);
    EXPECT_FALSE(actor->IsLoaded());
    EXPECT_EQ(Arrivals, 0);
    EXPECT_FALSE(engine::SceneManager::FindActive("Hut"));
}

TEST_F(QELActorTest, AReplacementOvertakingALoadLeavesOneModel)
{
    const Ptr<QELActor> actor = ActorMgr::CreateActor(kHut, true, ActorCacheType::NoCache, Count());
    // Two loads are now on their way for one actor. The first must not add a second child or call
    // the handler when it arrives.
    actor->ReplaceSceneObject(kBoat, true);
    StepFrames(3);
    EXPECT_TRUE(actor->IsLoaded());
    EXPECT_EQ(Arrivals, 1);
    ASSERT_EQ(actor->m_ActorNode->ChildCount(), 1);
    EXPECT_EQ(actor->m_ActorNode->GetChild(0)->Name, "Boat");
    EXPECT_EQ(actor->m_GameObject->Name, "Boat");
}

TEST_F(QELActorTest, GeneratedIdsPassOverIdsThatCallersChose)
{
    ASSERT_TRUE(ActorMgr::CreateActor(2, kHut, false, ActorCacheType::NoCache));
    const Ptr<QELActor> first = ActorMgr::CreateActor(kHut, false, ActorCacheType::NoCache);
    const Ptr<QELActor> second = ActorMgr::CreateActor(kHut, false, ActorCacheType::NoCache);
    // The generator gives 1, finds 2 taken and goes on to 3.
    EXPECT_EQ(first->ID, 1);
    EXPECT_EQ(second->ID, 3);
    // An actor created without a name is called by its id.
    EXPECT_EQ(second->Name(), "3");
    EXPECT_EQ(ActorMgr::Count(), 3);

    test::ExpectError("[ActorMgr] create actor id2 already exist");
    // A taken id yields null, not the actor that already holds it.
    EXPECT_FALSE(ActorMgr::CreateActor(2, kHut, false, ActorCacheType::NoCache));
    test::ExpectError("[ActorMgr] Actor 9 not found");
    ActorMgr::DestroyActor(9, ActorCacheType::NoCache);
}

TEST_F(QELActorTest, AfterALogOutTheOwnersOfReleasedActorsLetGoOfThemWithoutAnError)
{
    const std::int64_t id = ActorMgr::CreateActor(kHut, false, ActorCacheType::NoCache)->ID;
    ActorMgr::DeInit();
    EXPECT_EQ(ActorMgr::Count(), 0);
    // Any error logged here fails the test.
    ActorMgr::DestroyActor(id, ActorCacheType::NoCache);
    // TearDown ends the manager once more, so it is started again here.
    ActorMgr::Init({});
}

// An owner that lets go of its actor after the log-out, or a second time, leaves the newer actor that took its id.
TEST_F(QELActorTest, ALateReleaseOfAnActorLeavesTheNewerActorThatTookItsId)
{
    // The handle keeps the old object alive past the log-out, which lets it be passed in later
    // although its id belongs to another actor.
    const Ptr<QELActor> old = ActorMgr::CreateActor(7, kHut, false, ActorCacheType::NoCache);
    ASSERT_TRUE(old);
    ActorMgr::DeInit();
    ActorMgr::Init({});
    const Ptr<QELActor> newer = ActorMgr::CreateActor(7, kHut, false, ActorCacheType::NoCache);
    ASSERT_TRUE(newer);
    // Both actors have id 7, so the manager has to compare the actor itself; a lookup by id alone
    // would release the newer one.
    ActorMgr::DestroyActor(old, ActorCacheType::NoCache);
    EXPECT_EQ(ActorMgr::Count(), 1);
    EXPECT_TRUE(newer->IsLoaded());

    ActorMgr::DestroyActor(newer, ActorCacheType::NoCache);
    const Ptr<QELActor> third = ActorMgr::CreateActor(7, kHut, false, ActorCacheType::NoCache);
    // The second release of the same handle, now that a third actor holds id 7.
    ActorMgr::DestroyActor(newer, ActorCacheType::NoCache);
    EXPECT_EQ(ActorMgr::Count(), 1);
    EXPECT_TRUE(third->IsLoaded());
}

TEST_F(QELActorTest, AnEmptyPathMakesTheNodeTheModelBeforeTheActorIsKnown)
{
    // Starts as true, so a false below proves both that the handler ran and that the manager
    // counted no actor at that moment.
    bool known = true;
    const Ptr<QELActor> actor = ActorMgr::CreateActor("", false, ActorCacheType::NoCache,
                                                      [&known](const Ref<Node>&) { known = ActorMgr::Count() > 0; });
    EXPECT_FALSE(known);
    EXPECT_TRUE(actor->IsLoaded());
    // Without a path nothing is loaded under the node; the node itself serves as the model.
    EXPECT_EQ(actor->m_GameObject, actor->m_ActorNode);
}

TEST_F(QELActorTest, ASpeedTypeWithoutAFactorPlaysAtTheShowTimeFactor)
{
    AddAnimatedModel("Assets/Q7/Res/Model/Runner.prefab");
    const Ptr<QELActor> actor =
        ActorMgr::CreateActor("Assets/Q7/Res/Model/Runner.prefab", false, ActorCacheType::NoCache);
    ASSERT_TRUE(actor->m_AnimatorWrapper);
    actor->SetSpeedFactor(SpeedControlType::ShowTime, 0.5f);
    // Rush has no factor yet, so the ShowTime factor of 0.5 applies alone.
    actor->PlayAnimation(actor->m_AnimatorWrapper, "run", SpeedControlType::Rush, 0);
    EXPECT_FLOAT_EQ(actor->m_AnimatorWrapper->Speed(), 0.5f);
    EXPECT_TRUE(actor->IsPlayingAnimation("run"));

    // Herd is not the type of the animation now playing, so its factor leaves the speed as it is.
    actor->SetSpeedFactor(SpeedControlType::Herd, 3);
    EXPECT_FLOAT_EQ(actor->m_AnimatorWrapper->Speed(), 0.5f);
    actor->SetSpeedFactor(SpeedControlType::Rush, 2);
    // The factor of the playing type multiplies the ShowTime factor: 2 * 0.5 = 1.
    EXPECT_FLOAT_EQ(actor->m_AnimatorWrapper->Speed(), 1.0f);
    actor->PauseAnimation();
    actor->ResumeAnimation();
    EXPECT_FLOAT_EQ(actor->m_AnimatorWrapper->Speed(), 1.0f);
}

TEST_F(QELActorTest, PointerListenersAreFoundOnTheNodeOrTheModel)
{
    const Ref<Node> model = Node::Create("Crate");
    model->AddComponent<QEL::EventTriggerListener>();
    const Ptr<QELActor> actor = ActorMgr::CreateActor(model);

    test::AllowError("Failed to add listener");
    // Without the last argument the search covers the actor's node, while the listener sits on the
    // model. The failure is logged and answered with a default id.
    EXPECT_EQ(actor->AddListener(QEL::EventTriggerType::Click, [] {}), base::CallbackId{});
    EXPECT_EQ(Log.Count("Failed to add listener: EventTriggerListener not found."), 1);

    const base::CallbackId click = actor->AddListener(QEL::EventTriggerType::Click, [] {}, true);
    EXPECT_NE(click, base::CallbackId{});
    actor->RemoveListener(QEL::EventTriggerType::Click, click);
    // Still the one error from the first attempt: adding on the model and removing from it have
    // logged nothing further.
    EXPECT_EQ(Log.Count("EventTriggerListener not found"), 1);
}

} // namespace
} // namespace Q7::ScriptCore
