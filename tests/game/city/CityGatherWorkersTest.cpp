/*
 * Checks how CityGatherMgr picks idle workers for gathering. Four workers are built from a small
 * table, given positions on their bodies, and then requested around the origin with different
 * limits. The manager is a process-wide singleton, so the fixture initialises it once the tables
 * are in place and shuts it down before the base fixture goes.
 */
#include "game/city/gather/CityGatherMgr.h"

#include "game/city/gather/GatherTypes.h"
#include "game/workers/WorkerActionModel.h"
#include "support/game/WorkerTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame::City {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::string_view kTables = R"yaml(
table Worker:
  19320001: {Quality: 2, Occupation: 1}
  19320002: {Quality: 1, Occupation: 1}
  19320003: {Quality: 2, Occupation: 2}
table OccupationPriority:
  1: {Occupation: 1, Priority: 5}
  2: {Occupation: 2, Priority: 1}
)yaml";

class CityGatherWorkersTest : public test::WorkerTest
{
protected:
    CityGatherWorkersTest() : WorkerTest(kTables) { Gathers.Init(nullptr); }

    void TearDown() override
    {
        Gathers.DeInit();
        WorkerTest::TearDown();
    }

    void Worker(int64_t id, int32_t cfgId, Vector3 pos)
    {
        AddWorker(id, cfgId);
        Body(id).Pos = pos;
    }

    CityGatherMgr& Gathers = CityGatherMgr::I();
};

TEST_F(CityGatherWorkersTest, IdleWorkersAreChosenByQualityThenGatheringPriorityThenNearness)
{
    Worker(1, 19320001, {10, 0, 10});
    Worker(2, 19320001, {2, 0, 2});
    Worker(3, 19320002, {40, 0, 40});
    Worker(4, 19320003, {30, 0, 30});
    // The 99 already in the list must survive, because chosen ids are appended and the limit of 3
    // counts the new ones alone.
    std::vector<int64_t> chosen{99};
    Gathers.GetGatherIdleWorkers({0, 0}, 3, chosen);
    // Quality 1 first; of quality 2 the lower priority, then the nearer one.
    EXPECT_THAT(chosen, ElementsAre(99, 3, 4, 2));

    std::vector<int64_t> all;
    // A limit above the supply returns the four there are instead of failing or padding the list.
    Gathers.GetGatherIdleWorkers({0, 0}, 9, all);
    EXPECT_EQ(all.size(), 4U);
    std::vector<int64_t> none;
    Gathers.GetGatherIdleWorkers({0, 0}, 0, none);
    EXPECT_THAT(none, IsEmpty());
}

} // namespace
} // namespace Q7::ScriptGame::City
