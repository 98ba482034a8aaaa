/*
 * Runs the canteen and the ration centre against workers that exist in the city, so that portions,
 * eaters and days of food follow from counting them. The fixture brings up the layout and the
 * assets; the tests add workers, set schedules through notices and start the managers themselves.
 * Workers are added before the step that counts them, and the order of those steps is what several
 * expectations rest on.
 */
#include "base/math/Vector3.h"
#include "config/tables/assets.h"
#include "config/tables/workers.h"
#include "core/singleton/SingletonConfig.h"
#include "game/city/worker/CityWorkerModel.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/management/CanteenConfig.h"
#include "game/management/CityCanteenMgr.h"
#include "game/management/LRationCenterMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/city.h"
#include "support/game/OwnedAssets.h"
#include "support/game/WorkerTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame {
namespace {

using testing::ElementsAre;

// Menu 1 costs 30 food for each worker a day. Menu 2 costs nothing, which gives the day count a
// divisor of zero to deal with.
constexpr std::string_view kTables = R"(
table WorkerFoodAdjust:
  1: {FoodCost: 30}
  2: {FoodCost: 0}
)";

/// The canteen and the ration centre in a city of real workers.
class CanteenWorkers : public test::WorkerTest
{
protected:
    CanteenWorkers() : WorkerTest(kTables) {}

    void SetUp() override
    {
        // An empty layout is enough for tests that only count; the footprint test puts in one of
        // its own before it starts the canteen.
        SingletonConfig<CanteenConfig>::Set(New<CanteenConfig>());
        PlayerAssetMgr::I().Init();
        test::AllowError("MessageSendFailed");
        test::AllowError("no ration centre");
    }

    void TearDown() override
    {
        CityCanteenMgr::I().DeInit();
        LRationCenterMgr::I().DeInit();
        PlayerAssetMgr::I().DeInit();
        SingletonConfig<CanteenConfig>::Set(nullptr);
        WorkerTest::TearDown();
    }

    static Ptr<cspb::WorkerEatingInfo> Meal(std::int32_t hungry, bool isAuto)
    {
        Ptr<cspb::WorkerEatingInfo> info = New<cspb::WorkerEatingInfo>();
        info->hungryCnt = hungry;
        info->isAuto = isAuto;
        return info;
    }

    /// The city's schedule, with the listed workers on a state of their own.
    static void Schedule(std::int32_t state, const std::map<std::int64_t, std::int32_t>& own = {})
    {
        Ptr<cspb::WorkersStateNtf> ntf = New<cspb::WorkersStateNtf>();
        ntf->state = state;
        for (const auto& [id, special] : own) {
            Ptr<cspb::WorkerStateInfo> info = New<cspb::WorkerStateInfo>();
            info->specialState = special;
            ntf->workers[id] = info;
        }
        MessageMgr::HandleMessage(ntf);
    }

    static void Food(std::int64_t amount) { test::OwnAssets({{XCfg::RssIDType::RssIDFood, amount}}); }

    static std::int32_t Eating() { return XCfg::ScheduleState::I().Eating(); }
    static std::int32_t Working() { return XCfg::ScheduleState::I().Working(); }
};

TEST_F(CanteenWorkers, AMealThatServesItselfPutsOutAPortionForEachFedWorker)
{
    // Ten workers less the three hungry ones leave seven fed, hence seven portions. If the
    // client-made worker added below were counted, there would be eight.
    for (std::int64_t id = 1; id <= 10; ++id) {
        AddWorker(id);
    }
    // The city's own client-made workers eat nothing.
    AddWorker(11, 19320001, 0, 0, true);
    Food(100);
    CityCanteenMgr::I().Init(Meal(3, true));
    EXPECT_EQ(CityCanteenMgr::I().GetLeftFoodNum(), 7);
    EXPECT_EQ(CityCanteenMgr::I().FoodNumMax(), 7);
    EXPECT_FALSE(CityCanteenMgr::I().MakeOneFood());
}

TEST_F(CanteenWorkers, TheEatingWorkersAreCountedAtTheMealAndEachOneLeavingByItselfIsTakenOff)
{
    for (std::int64_t id = 1; id <= 8; ++id) {
        AddWorker(id);
    }
    SetScheduleState(Working());
    CityCanteenMgr::I().Init(nullptr);
    std::vector<std::int32_t> counts;
    const engine::Disposable subscription =
        CityCanteenMgr::I().OnMealNumChange().Subscribe([&](std::int32_t num) { counts.push_back(num); });

    Ptr<cspb::WorkerEatingStartNtf> start = New<cspb::WorkerEatingStartNtf>();
    start->info = Meal(5, false);
    MessageMgr::HandleMessage(start);
    // Three keep working through the meal.
    Schedule(Eating(), {{6, Working()}, {7, Working()}, {8, Working()}});
    // Eight workers less the three with a working state of their own leave five eating.
    EXPECT_EQ(CityCanteenMgr::I().MealNum(), 5);
    // Just worker 2 is listed now, and the count falls by exactly one. Workers 6 to 8 are absent
    // from this notice, yet they do not push it up.
    Schedule(Eating(), {{2, Working()}});
    EXPECT_EQ(CityCanteenMgr::I().MealNum(), 4);
    // One who starts eating late is not counted again, and the end of the meal counts nothing.
    Schedule(Eating(), {{6, Eating()}});
    EXPECT_EQ(CityCanteenMgr::I().MealNum(), 4);
    Ptr<cspb::WorkerEatingEndNtf> end = New<cspb::WorkerEatingEndNtf>();
    MessageMgr::HandleMessage(end);
    Schedule(Working());
    // The count is back at 0, but this reset is not published: the subscriber is still listening
    // and has seen 5 and 4 alone.
    EXPECT_EQ(CityCanteenMgr::I().MealNum(), 0);
    EXPECT_THAT(counts, ElementsAre(5, 4));
    subscription.Dispose();
}

TEST_F(CanteenWorkers, TheCanteenStandsInTheCityHallsFootprint)
{
    Ptr<CanteenConfig> layout = New<CanteenConfig>();
    layout->MealQueue = {{.Queue = {{0, 0}}}};
    layout->TicketQueue = {{.Queue = {{0, 0}}}};
    SingletonConfig<CanteenConfig>::Set(layout);
    CityCanteenMgr::I().Init(nullptr);
    // The test's hall is a single cell at (50, 50).
    EXPECT_EQ(CityCanteenMgr::I().GetCanteenPos(), Vector3(50, 0, 50.5F));
    // In a footprint of one cell the turn leaves (0, 0) where it is, so what remains is the half
    // cell: on both axes for a seat, on z alone for the canteen.
    EXPECT_EQ(CityCanteenMgr::I().GetCanteenSeatPos(0, 0), Vector3(50.5F, 0, 50.5F));
    std::int32_t queue = -1;
    std::int32_t seat = -1;
    EXPECT_TRUE(CityCanteenMgr::I().RequestCanteenSeatIndex(queue, seat));
}

TEST_F(CanteenWorkers, TheFoodLastsWholeDaysAndTheServersCountWithoutAnyoneOrAnythingToEat)
{
    // Restarts the ration centre on each call, so no menu or day count from the previous case
    // carries over. The server's count differs from the computed one, which shows where an answer
    // came from.
    const auto days = [](std::int32_t menu, std::int64_t liveDay) {
        Ptr<cspb::DistributionCenterInfo> ration = New<cspb::DistributionCenterInfo>();
        ration->adjustCfgID = menu;
        ration->liveDay = liveDay;
        LRationCenterMgr::I().DeInit();
        LRationCenterMgr::I().Init(ration, nullptr);
        return LRationCenterMgr::I().GetFoodRemainDays();
    };
    Food(1000);
    // Nobody to feed: the server's count, not a division by nothing.
    EXPECT_EQ(days(1, 9), 9);
    for (std::int64_t id = 1; id <= 12; ++id) {
        AddWorker(id);
    }
    // Twelve workers at 30 food eat 360 a day; 1000 / 360 is about 2.8, rounded up to 3.
    EXPECT_EQ(days(1, 9), 3);
    EXPECT_EQ(days(2, 9), 9);
    // Menu 99 is not in the table, so its cost is unknown and the server's 4 stands.
    EXPECT_EQ(days(99, 4), 4);
    Food(1);
    // One unit is far less than a day's 360 but still rounds up to a day; an empty store gives 0,
    // not the server's count.
    EXPECT_EQ(days(1, 9), 1);
    Food(0);
    EXPECT_EQ(days(1, 9), 0);
    LRationCenterMgr::I().DeInit();
    EXPECT_EQ(LRationCenterMgr::I().GetFoodRemainDays(), 0);
}

} // namespace
} // namespace Q7::ScriptGame
