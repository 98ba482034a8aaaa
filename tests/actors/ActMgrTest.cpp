/*
 * Named sets of probe acts are played through the static ActMgr, and the tests compare what the
 * probes and the sets' listeners recorded. A test adds its sets, calls StartActs, asks for sets by
 * name and then drives frames; a started set waits for an update before it runs. Probes write to
 * the shared g_ActTrace: "+x" as x starts, "x" as it updates, "-x" as it ends and "~x" as it is
 * cancelled. The cookie returned by a start is the handle for later cancelling and queries.
 */
#include "actors/acts/ActMgr.h"

#include "actors/acts/ActSet.h"
#include "support/actors/ActsTest.h"

namespace Q7::ScriptCore {
namespace {

using test::g_ActTrace;
using test::g_OnProbeUpdate;
using test::OnHit;
using test::Probe;
using testing::ElementsAre;

class ActMgrTest : public test::ActsTest
{
protected:
    /// Starts the set and records its events as "End", "Hit 7" and "ActionEnd".
    std::int64_t Play(const std::string& name)
    {
        Ptr<ActSet> set;
        // Listeners can be added after the start because the set does not run before a later
        // update. A refused start leaves the set empty, so it is tested before use.
        const std::int64_t cookie = ActMgr::StartActSet(name, set);
        if (set) {
            set->CommonInfo = ActCommonInfo(5, 0, 0, {}, 1);
            // The listeners capture the fixture, so it has to outlive every set started here.
            set->EventHandler.AddEvent(ActSetEventType::End, [this](const ActResultInfo&) { Events.push_back("End"); });
            set->EventHandler.AddEvent(ActSetEventType::HitTarget, [this](const ActResultInfo& info) {
                Events.push_back("Hit " + std::to_string(info.hitIndex));
            });
        }
        return cookie;
    }

    std::vector<std::string> Events;
};

TEST_F(ActMgrTest, TimedActsStartOnePerUpdateAndTheSetEndsTwiceAfterTheLast)
{
    AddSet("timed", {Probe("a", 0), Probe("b", 0), Probe("c", 0.5f)});
    StartActs();
    const std::int64_t cookie = Play("timed");

    Step(); // the set joins the running ones
    // This fails only if the set is already playing and a probe has already traced something;
    // either one alone is accepted.
    EXPECT_FALSE(ActMgr::IsActSetPlaying(cookie, "timed") && !g_ActTrace.empty());
    Step();
    Step();
    // Both a and b are due at 0, yet after three steps a has been updated and b has only started:
    // acts due together do not start in the same update.
    EXPECT_THAT(g_ActTrace, ElementsAre("+a", "a", "+b"));
    RunUntil([&] { return !ActMgr::IsActSetPlaying(cookie, {}); });
    // The running acts are walked from the last to the first.
    EXPECT_THAT(g_ActTrace, ElementsAre("+a", "a", "+b", "b", "-a", "-b", "+c", "c", "-c"));
    // A set that runs out by itself reports End twice, whereas the cancelled set in a later test
    // reports it once. Listeners must bear the repeat.
    EXPECT_THAT(Events, ElementsAre("End", "End"));
}

TEST_F(ActMgrTest, AtMostTwentyOneSetsOfOneNameWaitForAnUpdate)
{
    AddSet("empty", {});
    StartActs();
    std::vector<std::int64_t> cookies;
    // No update runs inside the loop, so all the sets stay waiting. Starts 0 to 20 get consecutive
    // cookies, which makes 21 sets, and start 21 is refused with Invalid.
    for (int i = 0; i < 22; ++i) {
        cookies.push_back(ActMgr::StartActSet("empty"));
    }
    EXPECT_EQ(cookies[20], cookies[0] + 20);
    EXPECT_EQ(cookies[21], ActMgr::Invalid);

    // One update takes the waiting sets over, which makes room for the same name again.
    Step();
    EXPECT_NE(ActMgr::StartActSet("empty"), ActMgr::Invalid);
    EXPECT_EQ(ActMgr::StartActSet("missing"), ActMgr::Invalid);
}

TEST_F(ActMgrTest, ASetCancelledBeforeItsFirstUpdateNeverRuns)
{
    AddSet("one", {Probe("a")});
    StartActs();
    const std::int64_t cookie = Play("one");
    // The set is still waiting here, so cancelling it must neither start its act nor report End,
    // and must leave no live set behind.
    ActMgr::CancelActSetImmediate(cookie);
    RunFor(0.5);
    EXPECT_TRUE(g_ActTrace.empty());
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(ActMgr::CountLiveSets(), 0);
}

TEST_F(ActMgrTest, CancellingEndsTheActsThatStopAndKeepsTheOthers)
{
    // Four acts cover the four outcomes of a cancellation: "stops" is cut off, "keeps" runs its 4
    // updates to a normal end, "skipped" is not yet due and never starts, and "closing" starts
    // because of the cancellation although its time, 1, has not come.
    const Ptr<test::ProbeData> keeps = Probe("keeps", 0, 4);
    keeps->stopWhenCancel = false;
    const Ptr<test::ProbeData> closing = Probe("closing", 1);
    closing->createWhenCanceled = true;
    AddSet("long", {Probe("stops", 0, 100), keeps, Probe("skipped", 0.5f), closing});
    StartActs();
    const std::int64_t cookie = Play("long");
    StepFrames(3);
    ActMgr::CancelActSet(cookie);
    Step();
    RunUntil([&] { return !ActMgr::IsActSetPlaying(cookie, {}); });

    EXPECT_THAT(g_ActTrace, testing::Contains("~stops"));
    EXPECT_THAT(g_ActTrace, testing::Contains("-keeps"));
    EXPECT_THAT(g_ActTrace, testing::Contains("+closing"));
    EXPECT_THAT(g_ActTrace, testing::Not(testing::Contains("+skipped")));
    EXPECT_THAT(Events, ElementsAre("End"));
}

TEST_F(ActMgrTest, ACancellationAskedForDuringAnUpdateReachesTheSetAtTheNext)
{
    AddSet("forever", {Probe("loop", 0, 1000000)});
    AddSet("trigger", {});
    StartActs();
    const std::int64_t looping = Play("forever");
    Ptr<ActSet> trigger;
    ActMgr::StartActSet("trigger", trigger);
    // The empty set ends during an update, so its listener calls CancelActSet from inside the
    // manager's own walk. With 1000000 updates to go, "loop" can only leave by that cancellation.
    trigger->EventHandler.AddEvent(ActSetEventType::End,
                                   [looping](const ActResultInfo&) { ActMgr::CancelActSet(looping); });
    StepFrames(3);
    StepFrames(3);
    EXPECT_FALSE(ActMgr::IsActSetPlaying(looping, {}));
    EXPECT_THAT(g_ActTrace, testing::Contains("~loop"));
}

TEST_F(ActMgrTest, AnActThatGivesUpInItsStartIsNeverUpdated)
{
    const Ptr<test::ProbeData> hitter = Probe("hitter", 0, 2);
    hitter->hits = true;
    const Ptr<test::ProbeData> quitter = OnHit("quitter", 5);
    quitter->givesUp = true;
    AddSet("hit", {hitter, quitter, OnHit("follower", 1)});
    StartActs();
    const std::int64_t cookie = Play("hit");
    Step();
    RunUntil([&] { return !ActMgr::IsActSetPlaying(cookie, {}); });

    // The hit starts the event's acts before any listener hears of it.
    EXPECT_THAT(g_ActTrace, ElementsAre("+hitter", "hitter", "+quitter", "+follower", "follower", "-quitter", "hitter",
                                        "-follower", "-hitter"));
    EXPECT_THAT(Events, ElementsAre("Hit 7", "End", "End"));
}

TEST_F(ActMgrTest, SetsBeyondTheUpdatesTimeBudgetWaitForTheNextFrame)
{
    AddSet("heavy", {Probe("heavy", 0, 3)});
    AddSet("light", {Probe("light", 0, 3)});
    StartActs();
    ActMgr::StartActSet("heavy");
    ActMgr::StartActSet("light");
    StepFrames(2);
    // The hook moves the test clock by 70 ms inside heavy's update, which uses up the budget
    // before the walk reaches light.
    g_OnProbeUpdate = [this](const std::string& name) {
        if (name == "heavy") {
            TheClock.Advance(base::TimeSpan::FromMilliseconds(70));
        }
    };
    g_ActTrace.clear();
    Step();
    EXPECT_THAT(g_ActTrace, ElementsAre("heavy"));
    // The hook is global and captures this fixture, so it must not stay set. Without the delay
    // both sets fit into one update again.
    g_OnProbeUpdate = nullptr;
    g_ActTrace.clear();
    Step();
    EXPECT_THAT(g_ActTrace, ElementsAre("heavy", "light"));
}

TEST_F(ActMgrTest, RunningSetsAreWalkedInTheOrderOfTheirStartsWhateverLeavesBetweenThem)
{
    // Sets 1, 3, 5... end after their first update; the others run on, and later sets join behind them.
    std::vector<std::int64_t> cookies;
    // The ten odd sets leave gaps between the ten even ones, and "late" is started only after
    // those gaps have appeared.
    for (int i = 0; i < 20; ++i) {
        const std::string name = "s" + std::to_string(i);
        AddSet(name, {Probe("p" + std::to_string(i), 0, i % 2 == 1 ? 1 : 1000000)});
    }
    AddSet("late", {Probe("late", 0, 1000000)});
    StartActs();
    for (int i = 0; i < 20; ++i) {
        cookies.push_back(ActMgr::StartActSet("s" + std::to_string(i)));
    }
    StepFrames(6);
    const std::int64_t late = ActMgr::StartActSet("late");
    StepFrames(3);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(ActMgr::IsActSetPlaying(cookies[i], {}), i % 2 == 0) << i;
    }

    // A set cancelled at once by an update of one walked before it is not updated in that walk.
    g_OnProbeUpdate = [&](const std::string& name) {
        // The immediate cancellation happens within p2's update, so "~p10" is traced before p4 and
        // p10 gets no update in this walk.
        if (name == "p2") {
            ActMgr::CancelActSetImmediate(cookies[10]);
        }
    };
    g_ActTrace.clear();
    Step();
    g_OnProbeUpdate = nullptr;
    EXPECT_THAT(g_ActTrace, ElementsAre("p0", "p2", "~p10", "p4", "p6", "p8", "p12", "p14", "p16", "p18", "late"));

    // Looked up after the holes were closed, each set is still the one of its cookie.
    ActMgr::CancelActSet(cookies[4]);
    // The first step carries out the cancellation and its trace is dropped; the second shows the
    // walk without p4.
    Step();
    g_ActTrace.clear();
    Step();
    EXPECT_THAT(g_ActTrace, ElementsAre("p0", "p2", "p6", "p8", "p12", "p14", "p16", "p18", "late"));
    EXPECT_FALSE(ActMgr::IsActSetPlaying(cookies[4], {}));
    EXPECT_TRUE(ActMgr::IsActSetPlaying(late, "late"));
}

TEST_F(ActMgrTest, OutsideItsLifeTheManagerRefusesStartsAndIgnoresTheRest)
{
    AddSet("one", {Probe("a")});
    // Before StartActs a start answers Invalid, and the other calls must simply return.
    EXPECT_EQ(ActMgr::StartActSet("one"), ActMgr::Invalid);
    ActMgr::CancelActSet(1);
    ActMgr::CancelActSetImmediate(1);
    ActMgr::DestroyAllActSet();
    Step();

    StartActs();
    const std::int64_t first = ActMgr::StartActSet("one");
    ActMgr::DeInit();
    EXPECT_EQ(ActMgr::StartActSet("one"), ActMgr::Invalid);
    StartActs();
    // Cookies go on rising across DeInit and a new start, so a cookie kept from the earlier life
    // cannot match a new set.
    EXPECT_GT(ActMgr::StartActSet("one"), first);
}

TEST_F(ActMgrTest, StartingAndCancellingManySetsLeavesThePoolsLevel)
{
    AddSet("busy", {Probe("a", 0, 3), Probe("b", 0.1f, 3)});
    StartActs();
    const auto run = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const std::int64_t cookie = ActMgr::StartActSet("busy");
            // Every third set is cancelled while it still waits and the others after an update, so
            // sets go back to the pools by both ways.
            if (i % 3 == 0) {
                ActMgr::CancelActSetImmediate(cookie);
            } else {
                Step();
                ActMgr::CancelActSet(cookie);
            }
        }
        // The counts are compared only once no set is live, as a set in use would be missing from
        // the waiting ones.
        RunUntil([] { return ActMgr::CountLiveSets() == 0; });
    };
    run(100);
    const ActMgr::PoolCounts warm = ActMgr::CountPools();
    g_ActTrace.clear();
    run(10000);
    const ActMgr::PoolCounts after = ActMgr::CountPools();
    // The first 100 sets fill the pools. The next 10000 must make nothing new, and waiting equal
    // to made shows that everything was given back.
    EXPECT_EQ(after.SetsMade, warm.SetsMade);
    EXPECT_EQ(after.SetsWaiting, after.SetsMade);
    EXPECT_EQ(after.ActsMade, warm.ActsMade);
    EXPECT_EQ(after.ActsWaiting, after.ActsMade);
}

} // namespace
} // namespace Q7::ScriptCore
