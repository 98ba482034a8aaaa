/*
 * Runs the workers' small AIs (rest, roam, wait, return to the board, out of home) on a manual
 * clock and checks when they finish, how they leave the worker's body and what cancelling does. An
 * AI is taken from the factory, set up with ReInit, started with Execute and a callback, and given
 * back with RecycleWorkerAI, which also stops it if it is still running. A rest picks another AI
 * after its thinking time, so tests pin the random seed and try several until the wanted one comes
 * up.
 */
#include "game/workers/ai/WorkerAIFactory.h"

#include "base/random/Random.h"
#include "core/module/ModuleMgr.h"
#include "game/city/path/CityBlockPathMgr.h"
#include "game/city/path/PathFindingAStarPlus.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/ai/WorkerCodeAI.h"
#include "support/game/WorkerTest.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace Q7::ScriptGame::Worker {
namespace {

constexpr int64_t kWorker = 1;

class WorkerAITest : public test::WorkerTest
{
protected:
    WorkerAITest() { AddWorker(kWorker); }

    static WorkerAIFactory& Factory() { return WorkerAIFactory::I(); }

    /// A rest AI of the worker, started, whose completions are counted.
    Ptr<WorkerCodeAIRest> StartRest()
    {
        // ReInit has to come before Execute, since a pooled AI may last have served another
        // worker. The factory is passed along because a rest takes its sub-AI from it. The caller
        // must give the rest back.
        const Ptr<WorkerCodeAIRest> rest = Factory().CreateWorkerAI<WorkerCodeAIRest>();
        rest->ReInit(kWorker, Factory());
        rest->Execute([this] { ++Completions; });
        return rest;
    }

    // Paths are searched on other threads. Each frame first waits for those asked so far, so that a busy machine does
    // not leave the worker standing while the manual clock runs on; these hide the fixture's own frame steps.
    void Step(float seconds = kFrame)
    {
        // The count is taken once, when the lambda is made, so searches asked for during the wait
        // do not prolong it.
        PumpUntil(
            [asked = PathFindingAStarPlus::SearchesAsked()] { return PathFindingAStarPlus::AreSearchesBack(asked); });
        WorkerTest::Step(seconds);
    }

    void RunFor(double seconds)
    {
        // The small amount taken off keeps a rounding error from costing a frame: a quotient of
        // 30.0000004 gives 30 frames, not 31, while 30.5 still gives 31.
        for (auto frames = std::lround(std::ceil(seconds / kFrame - 1e-3)); frames > 0; --frames) {
            Step();
        }
    }

    void RunUntil(const std::function<bool()>& condition, double limit)
    {
        // Looks before it steps, so a condition that already holds takes no frame. Going over the
        // limit throws, which fails the test instead of letting it hang.
        for (double passed = 0; !condition(); passed += kFrame) {
            if (passed > limit) {
                throw std::runtime_error("the awaited condition did not come true in time");
            }
            Step();
        }
    }

    int Completions = 0;
};

TEST_F(WorkerAITest, ARestOnTheBoardThinksThenRoamsOrWaitsAndCompletesOnce)
{
    // Either sub-AI comes up over enough draws.
    bool roamed = false;
    bool waited = false;
    for (uint64_t seed = 1; seed < 40 && !(roamed && waited); ++seed) {
        // A fixed seed makes each draw repeatable; another seed in the next round may bring the
        // other sub-AI.
        base::Random::Pin(seed);
        Completions = 0;
        const Ptr<WorkerCodeAIRest> rest = StartRest();
        // Stops just short of the thinking time, when no sub-AI may exist yet. The wait after it
        // allows 0.2 s for one to appear.
        RunFor(WorkerCodeAIRest::ThinkTime - 0.1);
        EXPECT_FALSE(rest->CurrentAI());
        RunUntil([&] { return rest->CurrentAI() != nullptr; }, 0.2);
        const bool isRoam = dynamic_cast<WorkerCodeAIRoam*>(rest->CurrentAI().Get()) != nullptr;
        roamed |= isRoam;
        waited |= dynamic_cast<WorkerCodeAIWait*>(rest->CurrentAI().Get()) != nullptr;
        RunUntil([&] { return Completions > 0; }, 40);
        // Runs on after the end, so that a second completion would be counted.
        RunFor(1);
        EXPECT_EQ(Completions, 1);
        EXPECT_FALSE(rest->CurrentAI());
        // A roam ends in its relaxing pose, and the rest must leave the worker in it.
        if (isRoam) {
            EXPECT_EQ(Body(kWorker).ActionState(), WorkerActionState::Relax);
        }
        Factory().RecycleWorkerAI(rest);
    }
    EXPECT_TRUE(roamed);
    EXPECT_TRUE(waited);
}

TEST_F(WorkerAITest, ARestOffTheBoardRunsBackToTheRationCentre)
{
    // x = 30.5 lies outside the deck, so the rest has to choose the way back instead of a roam or
    // a wait.
    Body(kWorker).FlashTo({30.5F, 0, 50.5F}, base::Vector3::Zero, true);
    const Ptr<WorkerCodeAIRest> rest = StartRest();
    RunFor(WorkerCodeAIRest::ThinkTime + 0.1);
    EXPECT_NE(dynamic_cast<WorkerCodeAIReturnBoard*>(rest->CurrentAI().Get()), nullptr);
    RunUntil([&] { return Completions > 0; }, 40);
    // The middle of the city hall's cell, which is also where a new worker stands.
    EXPECT_EQ(Body(kWorker).Pos, base::Vector3(50.5F, 0, 50.5F));
    EXPECT_EQ(Body(kWorker).ActionState(), WorkerActionState::Idle);
}

TEST_F(WorkerAITest, ARoamRelaxesForWholeSecondsFromFiveToNine)
{
    for (uint64_t seed = 1; seed < 8; ++seed) {
        base::Random::Pin(seed);
        // The roam of the round before left the body in Relax. Without this the wait below would
        // end at once and the time measured would include the walk.
        Body(kWorker).Idle();
        const Ptr<WorkerCodeAIRoam> roam = Factory().CreateWorkerAI<WorkerCodeAIRoam>();
        roam->ReInit(kWorker);
        bool done = false;
        roam->Execute([&] { done = true; });
        RunUntil([&] { return Body(kWorker).ActionState() == WorkerActionState::Relax; }, 60);
        double relaxed = 0;
        while (!done) {
            // Quarter seconds measure finely enough; the upper bound of 9.25 is the longest rest
            // of 9 s plus one such step.
            Step(0.25F);
            relaxed += 0.25;
        }
        EXPECT_GE(relaxed, 5.0);
        EXPECT_LE(relaxed, 9.25);
        Factory().RecycleWorkerAI(roam);
    }
}

TEST_F(WorkerAITest, WithoutAWayARoamRelaxesWhereItStandsAndAReturnToTheBoardStaysAndEnds)
{
    // Without the path data no search finds a way.
    ModuleMgr::I().UnRegister(City::CityBlockPathMgr::I());
    // The failed searches log this error on purpose, so it is announced as expected.
    test::AllowError("FindPath Failed!");
    const base::Vector3 start = Body(kWorker).Pos;

    const Ptr<WorkerCodeAIRoam> roam = Factory().CreateWorkerAI<WorkerCodeAIRoam>();
    roam->ReInit(kWorker);
    bool roamed = false;
    roam->Execute([&] { roamed = true; });
    // Without a way there is no walk, so relaxing has to begin within a second. The unchanged
    // position below confirms it.
    RunUntil([&] { return Body(kWorker).ActionState() == WorkerActionState::Relax; }, 1);
    RunUntil([&] { return roamed; }, 10);
    EXPECT_EQ(Body(kWorker).Pos, start);
    Factory().RecycleWorkerAI(roam);

    const Ptr<WorkerCodeAIReturnBoard> back = Factory().CreateWorkerAI<WorkerCodeAIReturnBoard>();
    back->ReInit(kWorker);
    bool returned = false;
    back->Execute([&] { returned = true; });
    RunUntil([&] { return returned; }, 1);
    EXPECT_EQ(Body(kWorker).ActionState(), WorkerActionState::Idle);
    EXPECT_EQ(Body(kWorker).Pos, start);
    Factory().RecycleWorkerAI(back);
    // Puts back the module taken out at the start, so that what runs afterwards finds it
    // registered.
    ModuleMgr::I().Register(City::CityBlockPathMgr::I());
}

TEST_F(WorkerAITest, CancellingARestDuringItsRoamStopsBothWithoutACallback)
{
    base::Random::Pin(1);
    Ptr<WorkerCodeAIRest> rest;
    Ptr<WorkerAI> sub;
    // Finds a draw that roams.
    for (uint64_t seed = 1; seed < 40; ++seed) {
        base::Random::Pin(seed);
        rest = StartRest();
        RunFor(WorkerCodeAIRest::ThinkTime + 0.1);
        // This reference keeps the sub-AI alive after the rest is given back, so the factory can
        // still be asked about it.
        sub = rest->CurrentAI();
        if (dynamic_cast<WorkerCodeAIRoam*>(sub.Get()) != nullptr) {
            break;
        }
        // The draw was not a roam: give the rest back before the next seed starts a new one.
        Factory().RecycleWorkerAI(rest);
    }
    base::Random::Pin(std::nullopt);
    // Ends the test here if no seed brought a roam, as the checks below would then prove nothing.
    ASSERT_NE(dynamic_cast<WorkerCodeAIRoam*>(sub.Get()), nullptr);
    Factory().RecycleWorkerAI(rest);
    // Giving back the rest must also give back the roam it started.
    EXPECT_FALSE(Factory().IsHandedOut(sub.Get()));
    EXPECT_EQ(Body(kWorker).ActionState(), WorkerActionState::Idle);
    // Longer than the rest of the roam could take, so a callback that was still pending would show
    // up.
    RunFor(30);
    EXPECT_EQ(Completions, 0);
    EXPECT_EQ(Body(kWorker).ActionState(), WorkerActionState::Idle);
}

TEST_F(WorkerAITest, AFinishedOrAWaitingAIGivenBackLeavesTheWorkerAlone)
{
    const Ptr<WorkerCodeAIWait> wait = Factory().CreateWorkerAI<WorkerCodeAIWait>();
    wait->ReInit(1, 1);
    int done = 0;
    wait->Execute([&] { ++done; });
    // Sets a pose the wait knows nothing about. Giving back a wait must not touch it, whereas
    // giving back a running roam puts the worker in Idle.
    Body(kWorker).Relax();
    Factory().RecycleWorkerAI(wait);
    RunFor(2);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Body(kWorker).ActionState(), WorkerActionState::Relax);

    const Ptr<WorkerCodeAIOutOfHome> out = Factory().CreateWorkerAI<WorkerCodeAIOutOfHome>();
    out->ReInit(kWorker);
    out->Execute([&] { ++done; });
    RunUntil([&] { return done == 1; }, 5);
    Body(kWorker).Relax();
    // This AI has already finished, so giving it back has nothing left to stop and must not reset
    // the pose.
    Factory().RecycleWorkerAI(out);
    EXPECT_EQ(Body(kWorker).ActionState(), WorkerActionState::Relax);
}

TEST_F(WorkerAITest, AnAIGivenBackTwiceIsKeptOnce)
{
    const Ptr<WorkerCodeAIWait> wait = Factory().CreateWorkerAI<WorkerCodeAIWait>();
    Factory().RecycleWorkerAI(wait);
    // If the pool kept the AI twice, two later callers would be handed the same object. Null is
    // accepted and adds nothing.
    Factory().RecycleWorkerAI(wait);
    Factory().RecycleWorkerAI(nullptr);
    EXPECT_EQ(Factory().PooledCount<WorkerCodeAIWait>(), 1U);
    EXPECT_EQ(Factory().CreateWorkerAI<WorkerCodeAIWait>(), wait);
    EXPECT_EQ(Factory().PooledCount<WorkerCodeAIWait>(), 0U);
}

TEST_F(WorkerAITest, APooledRestServesTheWorkerItIsGivenNext)
{
    constexpr int64_t kOther = 2;
    AddWorker(kOther);
    const Ptr<WorkerCodeAIRest> rest = StartRest();
    Factory().RecycleWorkerAI(rest);
    const Ptr<WorkerCodeAIRest> again = Factory().CreateWorkerAI<WorkerCodeAIRest>();
    // Checks that this really is the pooled object; otherwise the test would say nothing about
    // leftovers from the first worker.
    ASSERT_EQ(again, rest);
    again->ReInit(kOther, Factory());
    // Draws until a roam starts: it moves the other worker.
    for (uint64_t seed = 1; seed < 40; ++seed) {
        base::Random::Pin(seed);
        // An empty callback is allowed: the rest then simply ends without telling anyone.
        again->Execute({});
        RunFor(WorkerCodeAIRest::ThinkTime + 0.1);
        if (dynamic_cast<WorkerCodeAIRoam*>(again->CurrentAI().Get()) != nullptr) {
            // The sub-AI must have been set up with the new id, not the one from the rest's first
            // use.
            EXPECT_EQ(again->CurrentAI()->WorkerId(), kOther);
            break;
        }
        // Tries again with the same object. Cancel ends the running rest, and ReInit prepares it
        // for the next Execute.
        again->Cancel();
        again->ReInit(kOther, Factory());
    }
    base::Random::Pin(std::nullopt);
    Factory().RecycleWorkerAI(again);
}

} // namespace
} // namespace Q7::ScriptGame::Worker
