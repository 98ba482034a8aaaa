/*
 * Plays small act sets through ActMgr and ActSetPlayer and checks in which frames, in what order
 * and how often their acts start and end. Sets are added by name before StartActs and started by
 * that name afterwards. Probe acts write their starts to the global g_ActTrace, which RunAll
 * empties before each step so that every line belongs to one frame.
 */
#include "actors/acts/ActKindData.h"
#include "actors/acts/ActMgr.h"
#include "actors/acts/ActPlayables.h"
#include "actors/acts/ActSet.h"
#include "actors/acts/ActSetPlayer.h"
#include "support/actors/ActsTest.h"

namespace Q7::ScriptCore {
namespace {

using test::g_ActTrace;
using test::Probe;
using testing::ElementsAre;

class PlainActsTest : public test::ActsTest
{
protected:
    /// Steps until nothing plays, and answers the frames in which each probe started.
    std::map<std::string, std::vector<int>> RunAll()
    {
        std::map<std::string, std::vector<int>> starts;
        // The first two frames run whether or not a set is live, so that a set not yet live does
        // not end the loop at once. The limit of 500 frames, 50 s of game time, ends a run whose
        // sets never finish.
        for (int frame = 0; frame < 500 && (frame < 2 || ActMgr::CountLiveSets() > 0); ++frame) {
            g_ActTrace.clear();
            Step(0.1f);
            for (const std::string& line : g_ActTrace) {
                if (line.starts_with("+")) {
                    starts[line.substr(1)].push_back(frame);
                }
            }
        }
        return starts;
    }
};

TEST_F(PlainActsTest, ALoopAppendsItsCopiesAtTheStartAndOncePerInterval)
{
    const Ptr<ActLoopData> loop = New<ActLoopData>();
    loop->actData = Probe("copy");
    loop->loopTime = 3;
    loop->intervalTime = 0.25f;
    AddSet("loop", {loop});
    StartActs();
    ActMgr::StartActSet("loop");
    // Frame 1 starts the loop and its first copy. Each update first compares the time, then adds the frame's, so a
    // copy follows once more than 0.25 s have gathered before the update: at 0.3 s, then at 0.05 + 0.3 s.
    EXPECT_THAT(RunAll()["copy"], ElementsAre(1, 5, 8));
}

TEST_F(PlainActsTest, ARunnerStartsItsSetsInTheOrderOfTheirTimes)
{
    const Ptr<ActPlayables> list = New<ActPlayables>();
    // Listed out of order, so a runner that followed the list instead of the times would start
    // "late" first.
    for (const auto& [name, time] :
         std::vector<std::pair<std::string, float>>{{"late", 1}, {"first", 0}, {"mid", 0.5f}}) {
        ActPlayable playable;
        playable.actSetData = AddSet(name, {Probe(name)});
        playable.time = time;
        list->playables.push_back(playable);
    }
    AddSet("runner", {New<ActPlayablesRunnerData>()});
    StartActs();
    Ptr<ActSet> runner;
    ActMgr::StartActSet("runner", runner);
    // The variables belong to the started set, so they can be filled only after the start; no step
    // has run yet, so the runner's act finds the list when it begins.
    runner->EnvironmentVariables["playables"].SetValue(list);

    std::map<std::string, std::vector<int>> starts = RunAll();
    ASSERT_EQ(starts["first"].size(), 1U);
    // at() throws if a probe never started, which fails the test instead of reading an empty
    // vector.
    EXPECT_LT(starts["first"][0], starts["mid"].at(0));
    EXPECT_LT(starts["mid"][0], starts["late"].at(0));
}

TEST_F(PlainActsTest, APlayerPlaysOneSetAtATimeAndRelaysEachActionEndOnce)
{
    const Ptr<ActAnimationData> animation = New<ActAnimationData>();
    animation->targetType = TargetType::Position; // no actor: the act ends at once
    test::AllowError("[ActAnimation] Failed to play animation, actor is null");
    AddSet("act", {animation, Probe("long", 0, 50)});
    StartActs();
    ActSetPlayer player;
    int ends = 0;
    const auto request = [&ends] {
        const Ptr<ActSetPlayData> data = ActSetPlayData::Get();
        data->actSetName = "act";
        data->eventActionEnd = [&ends](const ActResultInfo&) { ++ends; };
        return data;
    };
    std::int64_t first = 0;
    ASSERT_TRUE(player.StartActSet(request(), first));
    std::int64_t second = 0;
    ASSERT_TRUE(player.StartActSet(request(), second));
    // The second start ends the first set within the call; no step has run in between.
    EXPECT_FALSE(ActMgr::IsActSetPlaying(first, {}));
    EXPECT_EQ(player.CurrentPlayingCookieID(), second);
    RunFor(1);
    // Both requests count into the same variable, yet the displaced set adds nothing and the
    // finished one adds a single end.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player.CurrentPlayingCookieID(), -1);

    const Ptr<ActSetPlayData> missing = ActSetPlayData::Get();
    missing->actSetName = "missing";
    std::int64_t none = 0;
    EXPECT_FALSE(player.StartActSet(missing, none));
    // A failed start overwrites the caller's id, here 0, with Invalid.
    EXPECT_EQ(none, ActMgr::Invalid);
}

} // namespace
} // namespace Q7::ScriptCore
