/*
 * Drives the frame loop by hand and checks what runs in it: registered updates, timers,
 * coroutines, state machines, rate-limited actions and SDK plug-ins. Handlers append short marks
 * to the fixture's Trace, and TraceOfAFrame advances one frame and hands back the marks, so order
 * and timing are compared as text. Work done between two frames also shows up at the front of the
 * next trace. The registry and the managers are shared by the whole program, so handlers that
 * capture test state have to be removed before that state goes.
 */
#include "base/text/Strings.h"
#include "core/frame/CoroutineMgr.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/frame/TimerManager.h"
#include "core/log/D.h"
#include "core/sdkhost/SDKLogin.h"
#include "core/sdkhost/SDKMgr.h"
#include "core/state/StateMachine.h"
#include "core/time/ActionInvoker.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Lifecycle.h"
#include "engine/loop/Time.h"
#include "engine/tasks/Wait.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <thread>

namespace QEL {
namespace {

// An object that counts its calls, through a method that takes the frame's time and one that does
// not. Destroy ends it for its listeners while a Ptr still allows Ticks to be read.
struct Ticker : Object
{
    void Tick() { ++Ticks; }
    void Update(float) { Tick(); }
    void Destroy() { MarkDestroyed(); }
    int Ticks = 0;
};

class Frames : public test::CoreTest
{
protected:
    Action<> Note(const std::string& text)
    {
        return [this, text] { Trace += text; };
    }

    std::string TraceOfAFrame(float seconds = kFrame)
    {
        Step(seconds);
        // Taking the text also empties Trace, so marks are not reported twice. Marks made before
        // the step are included.
        return std::exchange(Trace, {});
    }

    /// The registry's lists outlive the test, and these handlers capture it.
    void TearDown() override
    {
        // Not every test registers all of these names; removing an unknown one has no effect.
        for (const char* name : {"a", "b", "c", "new", "Window"}) {
            Registry.UnregisterUpdate(name);
        }
        Registry.UnregisterLateUpdate("late");
        Registry.UnregisterPerSecondUpdate("s");
        CoreTest::TearDown();
    }

    FrameUpdateRegistry& Registry = FrameUpdateRegistry::I();
    std::string Trace;
};

TEST_F(Frames, AHandlerAddedInAFrameWaitsAndOneRemovedIsSkipped)
{
    Registry.RegisterLateUpdate("late", Note("L"));
    Registry.RegisterUpdate("a", [this] {
        Registry.RegisterUpdate("new", Note("n"));
        // b stands behind a and has not run yet in this frame, so it must be skipped at once,
        // while "new" waits until the next frame. The throw must stop neither c nor the late
        // updates.
        Registry.UnregisterUpdate("b");
        throw std::runtime_error("boom");
    });
    Registry.RegisterUpdate("b", Note("b"));
    Registry.RegisterUpdate("c", Note("c"));
    test::ExpectError("boom");

    EXPECT_EQ(TraceOfAFrame(), "cL");
    // a runs again and registers "new" once more, which does not double it.
    EXPECT_EQ(TraceOfAFrame(), "cnL");
}

TEST_F(Frames, RegisteringAgainKeepsTheOldHandlerUnlessItsOwnerIsGone)
{
    const Ptr<Ticker> first = New<Ticker>();
    const Ptr<Ticker> second = New<Ticker>();
    Registry.RegisterUpdate("Window", {first.Get(), &Ticker::Update});
    Registry.UnregisterUpdate("Window");
    // Removing and registering again without a frame in between leaves the first handler in force,
    // so `first` still gets the tick.
    Registry.RegisterUpdate("Window", {second.Get(), &Ticker::Update});
    Step();
    EXPECT_EQ(first->Ticks, 1);

    first->Destroy();
    // Now that the owner of the old handler is gone, the same call puts the new handler in its
    // place.
    Registry.RegisterUpdate("Window", {second.Get(), &Ticker::Update});
    Step();
    EXPECT_EQ(first->Ticks, 1);
    EXPECT_EQ(second->Ticks, 1);
}

TEST_F(Frames, HandlersThatGoLeaveTheRestInOrderAndOneRegisteredAgainComesLast)
{
    // Enough of them that the places left by those that go are packed on the way.
    std::vector<std::string> names;
    std::string all;
    std::string kept;
    for (int i = 0; i < 200; ++i) {
        names.push_back("n" + std::to_string(i));
        Registry.RegisterUpdate(names.back(), Note(names.back() + ","));
        all += names.back() + ",";
        kept += i % 2 == 0 ? names.back() + "," : "";
    }
    const Ptr<Ticker> dying = New<Ticker>();
    Registry.RegisterUpdate(dying.Get(), &Ticker::Update);
    EXPECT_EQ(TraceOfAFrame(), all);

    // Every second handler goes, and then the dying one at the very end. The frame is checked
    // twice because the packing must not disturb the order in a later frame either.
    for (int i = 1; i < 200; i += 2) {
        Registry.UnregisterUpdate(names[i]);
    }
    dying->Destroy();
    EXPECT_EQ(TraceOfAFrame(), kept);
    EXPECT_EQ(TraceOfAFrame(), kept);
    // A frame has passed since this name was removed, so it is a new entry and goes to the end,
    // not back to its old place.
    Registry.RegisterUpdate(names[1], Note("again,"));
    EXPECT_EQ(TraceOfAFrame(), kept + "again,");
    EXPECT_EQ(dying->Ticks, 1);

    // The fixture's TearDown does not know these names.
    for (const std::string& name : names) {
        Registry.UnregisterUpdate(name);
    }
    EXPECT_EQ(TraceOfAFrame(), "");
}

TEST_F(Frames, AListenersOwnMethodsRunWithOrWithoutTheTimeUntilItGoes)
{
    struct Watch : Ticker
    {
        void Advance(float dt) { Seconds += dt; }
        void Fail(float) { throw std::runtime_error("stopped"); }
        float Seconds = 0;
    };
    const Ptr<Watch> watch = New<Watch>();
    const Ptr<Watch> failing = New<Watch>();
    const Ptr<Ticker> ticker = New<Ticker>();
    // Registered first, so that its throw comes before the handlers that have to run regardless.
    Registry.RegisterUpdate(failing.Get(), &Watch::Fail);
    Registry.RegisterUpdate(watch.Get(), &Watch::Advance);
    Registry.RegisterLateUpdate(ticker.Get(), &Ticker::Tick);
    test::ExpectError("stopped");

    Step(0.5F);
    Step(0.25F);
    EXPECT_FLOAT_EQ(watch->Seconds, 0.75F) << "the one that throws stops none of the others";
    EXPECT_EQ(test::CountErrors("stopped"), 2);
    EXPECT_EQ(ticker->Ticks, 2);

    ticker->Destroy();
    Registry.UnregisterUpdate(failing.Get());
    // Removed and registered again before the next frame: the time goes on from 0.75 to 1.25, with
    // neither a missed nor a doubled update.
    Registry.UnregisterUpdate(watch.Get());
    Registry.RegisterUpdate(watch.Get(), &Watch::Advance);
    Step(0.5F);
    EXPECT_FLOAT_EQ(watch->Seconds, 1.25F) << "registered again in the same frame, it stays";
    EXPECT_EQ(ticker->Ticks, 2);
    Registry.UnregisterUpdate(watch.Get());
    Step();
    EXPECT_FLOAT_EQ(watch->Seconds, 1.25F);
}

TEST_F(Frames, APausedHandlerIsSkippedInItsPlaceFromTheMomentItIsPausedUntilItIsResumed)
{
    bool pauseB = false;
    bool resumeB = false;
    // Pauses b while pauseB is set, resumes it while only resumeB is set, and otherwise leaves b
    // alone. As a runs before b, the effect must show in the same frame.
    Registry.RegisterUpdate("a", [&] {
        Trace += "a";
        if (pauseB || resumeB) {
            Registry.PauseUpdate("b", pauseB);
        }
    });
    Registry.RegisterUpdate("b", Note("b"));
    Registry.RegisterUpdate("c", Note("c"));
    EXPECT_EQ(TraceOfAFrame(), "abc");

    Registry.PauseUpdate("b", true);
    EXPECT_EQ(TraceOfAFrame(), "ac");
    EXPECT_EQ(TraceOfAFrame(), "ac");
    Registry.PauseUpdate("b", false);
    EXPECT_EQ(TraceOfAFrame(), "abc") << "resumed, it runs where it stood";

    // From a handler that runs before it, in the same frame, either way.
    pauseB = true;
    EXPECT_EQ(TraceOfAFrame(), "ac");
    pauseB = false;
    resumeB = true;
    EXPECT_EQ(TraceOfAFrame(), "abc");
    resumeB = false;

    // Registered again after a removal, it runs, though it was paused.
    Registry.PauseUpdate("b", true);
    // A removal ends the pause too, although registering again in the same frame keeps the
    // handler's place between a and c.
    Registry.UnregisterUpdate("b");
    Registry.RegisterUpdate("b", Note("b"));
    EXPECT_EQ(TraceOfAFrame(), "abc");
    // Pausing a name that nobody registered does nothing.
    Registry.PauseUpdate("nobody", true);
    EXPECT_EQ(TraceOfAFrame(), "abc");
}

TEST_F(Frames, APausedHandlerWhoseOwnerGoesLeavesTheListAndLetsGoOfWhatItHeld)
{
    const Ptr<Ticker> listener = New<Ticker>();
    Ptr<Ticker> held = New<Ticker>();
    const Ref<Ticker> seen = held;
    // The handler's copy of `held` becomes the only owner once the local one is cleared. `seen`
    // does not own it, so it turns false exactly when the registry lets go of the handler.
    Registry.RegisterUpdate(listener, [held] { ++held->Ticks; });
    held = nullptr;
    Step();
    Registry.PauseUpdate(listener, true);
    listener->Destroy();
    // Many other handlers, among which the resyncs look for it a few at a time.
    const std::vector<Ptr<Ticker>> others = [] {
        std::vector<Ptr<Ticker>> made(300);
        std::ranges::generate(made, [] { return New<Ticker>(); });
        return made;
    }();
    for (const Ptr<Ticker>& other : others) {
        Registry.RegisterUpdate(other.Get(), &Ticker::Tick);
    }
    // The entry may take several frames to be found, since a paused handler is not called and its
    // missing owner is not noticed that way. The limit of 100 keeps a failure from looping
    // forever.
    for (int frame = 0; frame < 100 && seen; ++frame) {
        Step();
    }
    EXPECT_FALSE(seen) << "the handler of a paused listener that went was kept";
    // Clearing the entry must not make a neighbour miss a frame or run twice.
    EXPECT_EQ(others.front()->Ticks, others.back()->Ticks);
    for (const Ptr<Ticker>& other : others) {
        Registry.UnregisterUpdate(other.Get());
    }
}

TEST_F(Frames, PerSecondHandlersGetTheTimeSinceTheLastRound)
{
    std::vector<float> spans;
    Registry.RegisterPerSecondUpdate("s", [&](float span) { spans.push_back(span); });
    // Four frames of 0.75 s: a round comes when at least a second has gathered, at 1.5 and again
    // at 3.0. The handler gets the whole 1.5, not a rounded second.
    RunFor(3, 0.75f);
    EXPECT_THAT(spans, testing::ElementsAre(1.5f, 1.5f));
}

TEST_F(Frames, TimersFireOnTimeWhateverTheTimeScale)
{
    // At scale 0 game time stands still, so the timers below can fire only if they count unscaled
    // time.
    Time::SetTimeScale(0);
    const TimerHandler once = TimerManager::CountDown(1, Note("1"));
    TimerManager::CountDown(0, Note("0"));
    // Destroyed through its handle before the first frame, so even a countdown of 0 must not fire.
    TimerManager::CountDown(0, Note("stopped")).Destroy();
    TimerManager::Tick(2.5, 1, Note("t"));

    // Frames of half a second: the countdown of 0 fires in the first, the one of 1 at 1.0, and the
    // ticks come at 1.0 and 2.0. The ticking timer ends at 2.5 without another tick.
    for (const char* expected : {"0", "1t", "", "t", "", ""}) {
        EXPECT_EQ(TraceOfAFrame(0.5f), expected);
    }
    // A handle turns false once its timer has fired.
    EXPECT_FALSE(once);
}

TEST_F(Frames, ATickTimerMakesItsLastTickAndEndsWithItsOwnerOrTheManager)
{
    const Ptr<Ticker> full = New<Ticker>();
    const Ptr<Ticker> dying = New<Ticker>();
    // As a float, 0.1 is slightly more than a tenth, so three steps add up to just over 0.3. The
    // third tick must still be made.
    TimerManager::Tick(0.3, 0.1f, {full.Get(), &Ticker::Tick});
    const TimerHandler orphaned = TimerManager::Tick(100, 0.1f, {dying.Get(), &Ticker::Tick});
    TimerManager::CountDown(2, Note("late"));
    dying->Destroy();

    RunFor(1);
    EXPECT_EQ(full->Ticks, 3);
    EXPECT_FALSE(orphaned);
    // Drops the countdown of 2 s that is still waiting, so a frame of 5 s brings nothing.
    TimerManager::DeInit();
    EXPECT_EQ(TraceOfAFrame(5), "");
}

// Acts once as soon as it is started and then once a frame. It never returns, so it ends by being
// stopped or with its owner.
Routine EveryFrame(Action<> action)
{
    while (true) {
        action();
        co_await NextFrame();
    }
}

TEST_F(Frames, NamedRoutinesCanBeSuspendedReplacedAndEndWithTheirOwner)
{
    const Ptr<Ticker> owner = New<Ticker>();
    CoroutineMgr::StartCoroutine(EveryFrame(Note("a")), "job");
    CoroutineMgr::StartCoroutine(EveryFrame(Note("o")), "owned", owner);
    CoroutineMgr::SuspendCoroutine("job");
    // Both routines run their first step while being started, which gives "ao". The frame then
    // adds one "o", since "job" is suspended.
    EXPECT_EQ(TraceOfAFrame(), "aoo");

    owner->Destroy();
    CoroutineMgr::ResumeCoroutine("job");
    EXPECT_EQ(TraceOfAFrame(), "a");
    EXPECT_FALSE(CoroutineMgr::HasCoroutine("owned"));

    test::ExpectError("job, 失败!");
    // The name is still in use: an error is logged, yet the new routine takes over. It writes "b"
    // at the start and in the frame, and the old "a" is not heard again.
    CoroutineMgr::StartCoroutine(EveryFrame(Note("b")), "job");
    EXPECT_EQ(TraceOfAFrame(), "bb");
    EXPECT_EQ(CoroutineMgr::ToDebuggingString(), "CoroutineProxy:job\n");

    CoroutineMgr::DelayCall(1, Note("never"));
    CoroutineMgr::CallEndOfFrame(Note("end"));
    // Stops the named routine and the delayed call, but the call for the end of the frame still
    // comes.
    CoroutineMgr::StopAllCoroutines();
    CoroutineMgr::DelayCall(1, Note("d"));
    // Delayed calls have no name to clash over, so two equal ones both run after two frames of 0.5
    // s.
    CoroutineMgr::DelayCall(1, Note("d"));
    EXPECT_EQ(TraceOfAFrame(0.5f), "end");
    EXPECT_EQ(TraceOfAFrame(0.5f), "dd");
}

// Gets through its start without trouble and fails in the following frame, inside the loop and not
// inside StartCoroutine.
Routine ThrowsAtItsSecondStep()
{
    co_await NextFrame();
    throw std::runtime_error("the routine broke");
}

// Kept from being inlined so that it has a frame of its own in the recorded calls, where the test
// looks for its name.
[[gnu::noinline]] void StartTheRoutineFromHere(Routine routine)
{
    CoroutineMgr::StartCoroutine(std::move(routine), "traced");
}

TEST_F(Frames, ARoutineRemembersTheCallsThatStartedItWhileTheConsoleWantsThem)
{
    StartTheRoutineFromHere(EveryFrame(Note("a")));
    EXPECT_EQ(CoroutineMgr::ToDebuggingString(), "CoroutineProxy:traced\n");
    // The name must be free before it is used below, or starting it again would log an error.
    CoroutineMgr::StopCoroutine("traced");

    CoroutineMgr::NeedRecordStackTrace = [] { return true; };
    StartTheRoutineFromHere(EveryFrame(Note("a")));
    // The calls are recorded when the routine starts, so the hook can be taken away before the
    // text is read.
    CoroutineMgr::NeedRecordStackTrace = nullptr;
    const std::vector<std::string> lines = Split(CoroutineMgr::ToDebuggingString(), '\n');
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(lines[0], "CoroutineProxy:traced");
    // A call names its file and line only where the build keeps them, as the tests' build does and the optimised one
    // not.
    EXPECT_THAT(lines[1], testing::MatchesRegex("(CoroutineMgr\\.cpp)?:QEL::CoroutineMgr::StartCoroutine:[0-9]+"));
    EXPECT_THAT(lines[2], testing::MatchesRegex(
                              "(FrameTest\\.cpp)?:QEL::\\(anonymous namespace\\)::StartTheRoutineFromHere:[0-9]+"));
    // Five frames, each on a line of its own.
    EXPECT_EQ(lines.size(), 7U);
    EXPECT_EQ(lines.back(), "");
}

TEST_F(Frames, ARoutineThatThrowsEndsButKeepsItsNameUntilItIsStopped)
{
    test::ExpectError("the routine broke");
    const Ref<RunningRoutine> broken = CoroutineMgr::StartCoroutine(ThrowsAtItsSecondStep(), "broken");
    EXPECT_TRUE(broken);
    Step(kFrame);
    // The Ref tells that the routine has ended, while its name stays listed until StopCoroutine or
    // StopAllCoroutines removes it.
    EXPECT_FALSE(broken);
    Step(kFrame);
    EXPECT_TRUE(CoroutineMgr::HasCoroutine("broken"));
    EXPECT_EQ(CoroutineMgr::ToDebuggingString(), "CoroutineProxy:broken\n");

    CoroutineMgr::StopCoroutine("broken");
    EXPECT_FALSE(CoroutineMgr::HasCoroutine("broken"));
    CoroutineMgr::StartCoroutine(ThrowsAtItsSecondStep(), "broken again");
    test::ExpectError("the routine broke");
    Step(kFrame);
    CoroutineMgr::StopAllCoroutines();
    EXPECT_FALSE(CoroutineMgr::HasCoroutine("broken again"));
}

// The traces print these as numbers: Sleep is 0, Work 1 and Eat 2. A machine without a default
// state of its own starts in Sleep.
enum class Job
{
    Sleep,
    Work,
    Eat,
};

TEST_F(Frames, AStateWithAnExitTransitionIsLeftOnlyWhenItAgrees)
{
    bool isAwake = false;
    const Ptr<StateMachine<Job>> machine = StateMachine<Job>::CreateOf()
                                               .SetEnterStateHandle(Job::Sleep, Note("lie "))
                                               .SetStateHandle(Job::Sleep, Note("z "))
                                               .SetExitTransitionStartHandle(Job::Sleep, Note("yawn "))
                                               .SetExitTransitionHandle(Job::Sleep, [&] { return isAwake; })
                                               .SetExitStateHandle(Job::Sleep, Note("rise "))
                                               .SetEnterStateHandle(Job::Eat, Note("sit "))
                                               .SetExitStateHandle(Job::Eat, Note("stand "))
                                               .Build();
    machine->OnStateChange().Subscribe([this](Job now, Job old) { Trace += Format("{0}<{1} ", int(now), int(old)); });

    machine->ChangeState(Job::Work);
    // Replaces Work as the waiting target. The exit transition has begun already, so "yawn" is not
    // written a second time and Work is never entered.
    machine->ChangeState(Job::Eat);
    EXPECT_EQ(TraceOfAFrame(), "lie yawn z ");
    isAwake = true;
    // In one frame the state's update runs, the exit handle agrees, the old state is left, the new
    // one is entered, and the subscribers are told last.
    EXPECT_EQ(TraceOfAFrame(), "z rise sit 2<0 ");

    // Changing to the current state leaves and enters it again. Eat has no exit transition, so
    // this happens at once. ResetState then goes back to Sleep, and Dispose leaves Sleep without
    // starting its transition.
    machine->ChangeState(Job::Eat);
    machine->ResetState();
    machine->Dispose();
    EXPECT_EQ(TraceOfAFrame(), "stand sit 2<2 stand lie 0<2 rise ");
}

TEST_F(Frames, AnIdleMachineKeepsItsPlaceAmongTheFramesUpdatesForWhenItHasWorkAgain)
{
    bool isAwake = false;
    bool wakeInA = false;
    Registry.RegisterUpdate("a", [&] {
        Trace += "a ";
        isAwake = isAwake || wakeInA;
    });
    // Built between a and c, which fixes its place among the updates. c reports the state it sees,
    // so a change made before or after the machine's turn can be told apart.
    const Ptr<StateMachine<Job>> machine = StateMachine<Job>::CreateOf()
                                               .SetDefaultState(Job::Work)
                                               .SetStateHandle(Job::Sleep, Note("z "))
                                               .SetExitTransitionHandle(Job::Sleep, [&] { return isAwake; })
                                               .SetEnterStateHandle(Job::Eat, Note("sit "))
                                               .SetExitTransitionHandle(Job::Eat, [&] { return isAwake; })
                                               .Build();
    Registry.RegisterUpdate("c", [&] { Trace += Format("c{0} ", int(machine->CurrentState())); });
    EXPECT_EQ(TraceOfAFrame(), "a c1 ");

    machine->ChangeState(Job::Sleep);
    EXPECT_EQ(TraceOfAFrame(), "a z c0 ") << "a state with an update runs in the machine's place";
    machine->ChangeState(Job::Work);
    EXPECT_EQ(TraceOfAFrame(), "a z c0 ") << "leaving waits for its handle, which it asks every frame";
    isAwake = true;
    EXPECT_EQ(TraceOfAFrame(), "a z c1 ") << "it leaves in its place, before the handlers behind it";
    EXPECT_EQ(TraceOfAFrame(), "a c1 ");

    // A state without an update that waits to leave is asked in the machine's place as well.
    isAwake = false;
    // Work has no exit transition, so Eat is entered right here and "sit" stands before the
    // frame's own marks.
    machine->ChangeState(Job::Eat);
    EXPECT_EQ(TraceOfAFrame(), "sit a c2 ");
    machine->ChangeState(Job::Sleep);
    EXPECT_EQ(TraceOfAFrame(), "a c2 ");
    // a sets isAwake before the machine has its turn. Eat is left in that same frame, but the
    // update of Sleep first runs in the next one, so there is no "z" yet.
    wakeInA = true;
    EXPECT_EQ(TraceOfAFrame(), "a c0 ") << "what a handler before it did in the frame lets it go in that frame";
    EXPECT_EQ(TraceOfAFrame(), "a z c0 ");
    machine->Dispose();
    // A disposed machine no longer updates, though its last state can still be read.
    EXPECT_EQ(TraceOfAFrame(), "a c0 ");
}

TEST_F(Frames, AStatesCopyChangesWithItAndStopsWithItsOwnerOrWhenLetGo)
{
    struct Holder : Object
    {
        void Destroy() { MarkDestroyed(); }
        Job Copy = Job::Eat;
    };
    const Ptr<Holder> holder = New<Holder>();
    Ptr<StateMachine<Job>> machine;
    machine = StateMachine<Job>::CreateOf()
                  .SetDefaultState(Job::Work)
                  .SetEnterStateHandle(Job::Sleep, [&] { Trace += Format("enter@{0} ", int(holder->Copy)); })
                  .SetExitTransitionHandle(Job::Sleep, [] { return true; })
                  .Build();
    machine->MirrorStateTo(holder.Get(), &holder->Copy);
    EXPECT_EQ(holder->Copy, Job::Work) << "it takes the state at once";

    machine->ChangeState(Job::Sleep);
    EXPECT_EQ(std::exchange(Trace, {}), "enter@1 ") << "the old state while the new one's enter handle runs";
    EXPECT_EQ(holder->Copy, Job::Sleep);
    machine->ChangeState(Job::Eat);
    EXPECT_EQ(holder->Copy, Job::Sleep) << "a deferred exit has not left yet";
    Step();
    EXPECT_EQ(holder->Copy, Job::Eat);

    // A null target ends the copying, and the holder keeps the last state written.
    machine->MirrorStateTo(holder.Get(), nullptr);
    machine->ChangeState(Job::Work);
    EXPECT_EQ(holder->Copy, Job::Eat);

    // A copy whose owner went is not written.
    Job lost = Job::Eat;
    {
        const Ptr<Holder> gone = New<Holder>();
        // The target need not lie inside the owner. The owner only decides how long it is written,
        // so `lost` can be checked after `gone` has ended.
        machine->MirrorStateTo(gone.Get(), &lost);
        EXPECT_EQ(lost, Job::Work);
        gone->Destroy();
    }
    machine->ChangeState(Job::Sleep);
    EXPECT_EQ(lost, Job::Work);
    Trace.clear();
    machine->Dispose();
}

TEST_F(Frames, AnEnterActionMayChangeTheStateAgainOrEndTheMachine)
{
    // Declared before it is built, because the handle for Work refers to it. Work is not the
    // starting state, so the handle cannot run during Build, while the pointer is still null.
    Ptr<StateMachine<Job>> machine;
    machine = StateMachine<Job>::CreateOf()
                  .SetEnterStateHandle(Job::Sleep, Note("lie "))
                  .SetExitStateHandle(Job::Sleep, Note("rise "))
                  .SetEnterStateHandle(Job::Work,
                                       [&] {
                                           Trace += Format("work@{0} ", int(machine->CurrentState()));
                                           machine->ChangeState(Job::Eat);
                                       })
                  .SetEnterStateHandle(Job::Eat, Note("sit "))
                  .SetStateHandle(Job::Eat, Note("chew "))
                  .Build();
    machine->OnStateChange().Subscribe([this](Job now, Job old) { Trace += Format("{0}<{1} ", int(now), int(old)); });

    // The inner change runs at once, and the outer one then ends where it was going.
    machine->ChangeState(Job::Work);
    // CurrentState is still 0 while Work's enter handle runs, so the inner change leaves Sleep a
    // second time and reports 2<0. The outer one then finishes with 1<0, and as Eat is no longer
    // current, its "chew" does not run in the next frame.
    EXPECT_EQ(std::exchange(Trace, {}), "lie rise work@0 rise sit 2<0 1<0 ");
    EXPECT_EQ(machine->CurrentState(), Job::Work);
    EXPECT_EQ(TraceOfAFrame(), "");

    // An owner that ends the machine as a state begins: nothing of it runs after, and no change is told.
    const Ptr<StateMachine<Job>> ended = StateMachine<Job>::CreateOf()
                                             .SetEnterStateHandle(Job::Eat, [&] { ended->Dispose(); })
                                             .SetStateHandle(Job::Eat, Note("chew "))
                                             .SetExitStateHandle(Job::Eat, Note("stand "))
                                             .Build();
    ended->OnStateChange().Subscribe([this](Job, Job) { Trace += "told "; });
    // Dispose is called from within this change. The missing "stand" shows that a state whose
    // entering was cut short is not left either.
    ended->ChangeState(Job::Eat);
    EXPECT_EQ(TraceOfAFrame(), "");
}

TEST_F(Frames, ALimitedActionRunsOnlySoOftenInAPeriod)
{
    std::vector<int> ranAt;
    int now = 0;
    for (const int time : {0, 500, 1200, 1300, 2500, 3600, 11000, 12100}) {
        // The list holds points in time, so the clock moves by the difference from the previous
        // one: 0, 500, 700 and so on.
        TheClock.Advance(TimeSpan::FromMilliseconds(time - std::exchange(now, time)));
        ActionInvoker::Invoke("Ping", [&] { ranAt.push_back(time); }, ActionInvokeLimits{1000, 2, 10000});
    }
    // 500 and 1300 come less than 1000 ms after a run. 3600 is refused because two runs, at 1200
    // and 2500, have been counted since the first. 11000 lies 9800 ms after 1200, still within the
    // 10000 ms; 12100 lies 10900 ms after it and runs.
    EXPECT_THAT(ranAt, testing::ElementsAre(0, 1200, 2500, 12100));

    // The first call is told after it ran, a counted one before it runs.
    for (int i = 0; i < 2; ++i) {
        // Far enough apart that the limit of 1000 ms refuses neither call.
        TheClock.Advance(TimeSpan::FromMilliseconds(2000));
        ActionInvoker::Invoke("Pong", [] { D::I().Log("running Pong"); }, ActionInvokeLimits{1000, 2, 10000});
    }
    std::vector<std::string> order;
    for (const std::string& line : Log.Lines("Pong")) {
        const size_t count = line.find("invokeTimes: ");
        // The label is 13 characters long, and the one digit after it is the count. Lines without
        // the label were written by the action itself.
        order.push_back(count == line.npos ? "ran" : "told " + line.substr(count + 13, 1));
    }
    EXPECT_THAT(order, testing::ElementsAre("ran", "told 0", "told 1", "ran"));
}

TEST_F(Frames, ALimitedActionStartsOverInTheNextRunOfTheEngine)
{
    // case: whether the engine's run ends after the first call, how far the clock then runs, and whether the next
    // call runs. The next run starts over whatever its clock says, even at the moment of the last run's call.
    struct Case
    {
        bool Restarts;
        int AfterMs;
        bool Runs;
    };
    const Case cases[] = {
        {false, 0, false}, {false, 500, false}, {false, 1100, true}, {true, 0, true}, {true, 500, true}};
    int number = 0;
    for (const Case& with : cases) {
        // A name for each case, so that no limits carry over from the one before.
        const std::string name = "Tide" + std::to_string(++number);
        int runs = 0;
        // With room for 5 runs, the count never refuses here; only the gap of 1000 ms or the
        // restart decides.
        ActionInvoker::Invoke(name, [&] { ++runs; }, ActionInvokeLimits{1000, 5, 10000});
        if (with.Restarts) {
            engine::FrameLoop::Shutdown();
        }
        TheClock.Advance(TimeSpan::FromMilliseconds(with.AfterMs));
        ActionInvoker::Invoke(name, [&] { ++runs; }, ActionInvokeLimits{1000, 5, 10000});
        EXPECT_EQ(runs, with.Runs ? 2 : 1) << number;
    }
}

// Writes one letter for the hook and its order number, so a trace shows both who was called and
// when. Trace refers to the fixture's string and must not be written after the fixture is gone.
struct PlugIn : SDKBase
{
    PlugIn(int order, std::string& trace) : Trace(trace) { Order = order; }
    void SDKInit() override { Trace += Format("i{0} ", Order); }
    void SDKUpdate() override { Trace += Format("u{0} ", Order); }
    void SDKAppPauseChange(bool) override { Trace += Format("p{0} ", Order); }
    std::string& Trace;
};

TEST_F(Frames, PlugInsRunByOrderAndQueuedActionsDrainInOneFrame)
{
    // Registered before the one with order 1, so that sorting by Order and not by registration is
    // what the trace shows.
    const Ptr<PlugIn> late = New<PlugIn>(4, Trace);
    SDKMgr::RegisterSDK(late);
    SDKMgr::RegisterSDK(New<PlugIn>(1, Trace));
    test::ExpectError("Aready Registered!");
    EXPECT_FALSE(SDKMgr::RegisterSDK(late));

    SDKMgr::Init();
    Lifecycle::SetPaused(true);
    // The thread is joined before the frame, so the outer action is surely queued by then. It
    // queues another while the queue is being drained, and that one has to run in the same frame,
    // after the updates.
    std::jthread([this] { SDKMgr::RunOnMainThread([this] { SDKMgr::RunOnMainThread(Note("inner")); }); }).join();
    EXPECT_EQ(TraceOfAFrame(), "i1 i4 p1 p4 u1 u4 inner");
}

TEST_F(Frames, TheLogInPlugInIsKeptAndRegisteredFirstAmongTheOthers)
{
    SDKLogin::Bootstrap();
    ASSERT_TRUE(SDKLogin::_inst);
    EXPECT_EQ(SDKLogin::_inst->Order, 1);
    EXPECT_EQ(SDKLogin::_inst->IdentifyID, "SDKLogin");
    test::ExpectError("RegisterSDK BaseSDK [SDKLogin] Aready Registered!");
    // Being refused as a duplicate proves that Bootstrap has registered this very plug-in.
    EXPECT_FALSE(SDKMgr::RegisterSDK(SDKLogin::_inst));
}

} // namespace
} // namespace QEL
