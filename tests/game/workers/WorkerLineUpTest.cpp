/*
 * Sends four workers to a canteen with room for three in its meal line, and checks who stands
 * where as food is handed out or a worker gives up. Each worker has its own tree with the line-up
 * task, which shares the canteen's places with the others and writes the places it holds into the
 * tree's variables. The tests read those variables and compare them with the canteen's own record
 * of taken places and with the workers' positions. The canteen, its layout and the owned food must
 * be set up before a tree starts.
 */
#include "config/tables/assets.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/trees/BehaviourTree.h"
#include "engine/trees/TreeAsset.h"
#include "game/city/path/PathFindingAStarPlus.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/management/CanteenConfig.h"
#include "game/management/CityCanteenMgr.h"
#include "game/management/CityCanteenPlace.h"
#include "game/workers/WorkerActionModel.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/city.h"
#include "support/game/OwnedAssets.h"
#include "support/game/WorkerTest.h"

#include <gtest/gtest.h>

namespace Q7::ScriptGame::Worker {
namespace {

using base::Vector3;
using engine::BehaviourTree;
using engine::TaskStatus;

// The task's fields are bound to variables of the tree, so what it writes can be read from
// outside. Minus one stands for no place.
constexpr std::string_view kTrees = R"(
BehaviourTree LineUp:
  Variables: {WorkerId: 0, Queue: -1, Seat: -1, Ticket: -1}
  Root:
    WorkerLineUp:
      WorkerId: {Variable: WorkerId}
      CanteenQueueIndex: {Variable: Queue}
      CanteenSeatIndex: {Variable: Seat}
      CanteenTicketsIndex: {Variable: Ticket}
)";

/// One queue: a meal line of three places and a ticket line of two, in the deck's cells from (44, 44).
Ptr<CanteenConfig> Layout()
{
    const Ptr<CanteenConfig> config = New<CanteenConfig>();
    config->CanteenDoorPos = {0, 3};
    config->MealArea = {{0, 0}, {1, 1}};
    config->MealQueue.push_back({.Queue = {{0.5F, 0.5F}, {1.5F, 0.5F}, {2.5F, 0.5F}}});
    config->TicketQueue.push_back({.Queue = {{3.5F, 0.5F}, {3.5F, 1.5F}}});
    // Equal bounds leave no spread in the delay, so a run takes the same course each time.
    config->minDelayMs = 5000;
    config->maxDelayMs = 5000;
    return config;
}

class WorkerLineUpTest : public test::WorkerTest
{
protected:
    WorkerLineUpTest() : WorkerTest({}, kTrees)
    {
        test::AllowError("MessageSendFailed");
        for (std::int64_t id = 1; id <= 4; ++id) {
            AddWorker(id);
        }
        // The layout is installed before the canteen is initialised. In TearDown it is cleared
        // after the canteen is shut down, so the canteen does not outlast its configuration.
        SingletonConfig<CanteenConfig>::Set(Layout());
        PlayerAssetMgr::I().Init();
        test::OwnAssets({{XCfg::RssIDType::RssIDFood, 100}});
        const Ptr<cspb::WorkerEatingInfo> meal = New<cspb::WorkerEatingInfo>();
        // Matches the four workers added above.
        meal->hungryCnt = 4;
        meal->adjustCfgID = 1;
        Canteen().Init(meal);
        Canteen().CanteenPlace().Init(*Layout(), {44, 44, 4, 4});
    }

    void TearDown() override
    {
        // The trees go first, while the canteen whose places they may hold is still there.
        Trees.clear();
        Canteen().DeInit();
        PlayerAssetMgr::I().DeInit();
        SingletonConfig<CanteenConfig>::Set(nullptr);
        WorkerTest::TearDown();
    }

    static CityCanteenMgr& Canteen() { return CityCanteenMgr::I(); }

    // The worker id is set before the tree is enabled, so the task has it from its first tick.
    // Starting the same worker again replaces its tree.
    void Start(std::int64_t worker)
    {
        const Ptr<BehaviourTree> tree = New<BehaviourTree>(*test::BakedContent::Load<engine::TreeAsset>("LineUp"));
        tree->SetVariable("WorkerId", worker);
        tree->Enable();
        Trees[worker] = tree;
    }

    /// Ticks every tree once a frame. Paths are searched on other threads: each frame waits for those asked so far,
    /// so that a busy machine does not leave a worker standing while the manual clock runs on.
    void Run(double seconds)
    {
        for (double passed = 0; passed < seconds; passed += kFrame) {
            // The map is sorted by worker id, so within a frame the lower ids act first. Finished
            // or disabled trees are skipped.
            for (const auto& [worker, tree] : Trees) {
                if (tree->IsEnabled()) {
                    tree->Tick();
                }
            }
            // The count is captured once per frame, so the wait covers the searches asked up to
            // this point and cannot be drawn out by later ones.
            PumpUntil([asked = PathFindingAStarPlus::SearchesAsked()] {
                return PathFindingAStarPlus::AreSearchesBack(asked);
            });
            Step();
        }
    }

    // Throws if the worker was never started.
    std::int32_t Var(std::int64_t worker, const std::string& name) const
    {
        return Trees.at(worker)->GetVariable(name).As<std::int32_t>();
    }

    std::map<std::int64_t, Ptr<BehaviourTree>> Trees;
};

TEST_F(WorkerLineUpTest, WorkersQueueInOrderTakeFoodAtTheCounterAndMoveUpOnePlaceAtATime)
{
    for (std::int64_t id = 1; id <= 4; ++id) {
        Start(id);
        // The short run between the starts lets each worker claim its place before the next one
        // asks, so the order in line follows the ids.
        Run(0.1);
    }
    Run(8);
    EXPECT_EQ(Var(1, "Seat"), 0);
    EXPECT_EQ(Var(2, "Seat"), 1);
    EXPECT_EQ(Var(3, "Seat"), 2);
    // Places 0 to 2 of the meal line are taken by workers 1 to 3. The fourth finds none free and
    // waits at the head of the ticket line instead.
    EXPECT_EQ(Var(4, "Seat"), -1);
    EXPECT_EQ(Var(4, "Ticket"), 0);
    EXPECT_EQ(Body(1).Pos, Canteen().GetCanteenSeatPos(0, 0));
    EXPECT_EQ(Body(4).Pos, Canteen().GetCanteenTicketPos(0, 0));

    // A portion: the first takes it and is done, and the second steps to the counter. It holds its old place until
    // it arrives (the delay is longer here); only then can the third move up, and the one behind it after it.
    ASSERT_TRUE(Canteen().MakeOneFood());
    // Stops at the frame in which the second worker is given place 0, before it has walked there;
    // the limit of 500 frames keeps a stuck line from looping forever.
    for (int frame = 0; frame < 500 && Var(2, "Seat") != 0; ++frame) {
        Run(kFrame);
    }
    EXPECT_EQ(Trees[1]->Status(), TaskStatus::Success);
    EXPECT_TRUE(HasFlags(Body(1).EnvState(), WorkerEnvState::HoldFood));
    EXPECT_EQ(Var(1, "Seat"), -1);
    ASSERT_EQ(Var(2, "Seat"), 0);
    for (int frame = 0; frame < 500 && Body(2).Pos != Canteen().GetCanteenSeatPos(0, 0); ++frame) {
        // The variable already says 0 while the canteen still counts place 1 as taken. Freeing it
        // early would let the third worker walk into the second.
        EXPECT_TRUE(Canteen().CanteenPlace().IsSeatTaken(0, 1));
        EXPECT_EQ(Var(3, "Seat"), 2);
        Run(kFrame);
    }
    Run(3);
    EXPECT_EQ(Var(3, "Seat"), 1);
    EXPECT_EQ(Var(4, "Seat"), 2);
    // On moving to the last meal place, the fourth worker gives its ticket place back.
    EXPECT_EQ(Var(4, "Ticket"), -1);
    EXPECT_EQ(Body(3).Pos, Canteen().GetCanteenSeatPos(0, 1));
}

TEST_F(WorkerLineUpTest, AnAbortedLineUpGivesBackEveryPlaceItHolds)
{
    for (std::int64_t id = 1; id <= 4; ++id) {
        Start(id);
        Run(0.1);
    }
    Run(8);
    ASSERT_EQ(Var(4, "Ticket"), 0);
    Trees[4]->Disable();
    // Run passes over disabled trees, so the tick after Disable is made by hand.
    Trees[4]->Tick();
    EXPECT_EQ(Var(4, "Ticket"), -1);
    EXPECT_EQ(Var(4, "Queue"), -1);
    EXPECT_FALSE(Canteen().CanteenPlace().IsTicketTaken(0, 0));

    Trees[2]->Disable();
    Trees[2]->Tick();
    EXPECT_EQ(Var(2, "Seat"), -1);
    // No frame has run since the abort, so the third worker has had no chance to move up and the
    // place shows as free. Place 0, held by the first worker, must stay taken.
    EXPECT_FALSE(Canteen().CanteenPlace().IsSeatTaken(0, 1));
    EXPECT_TRUE(Canteen().CanteenPlace().IsSeatTaken(0, 0));
}

} // namespace
} // namespace Q7::ScriptGame::Worker
