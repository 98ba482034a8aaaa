/*
 * Checks the canteen at two levels. The first tests lay a small layout into a footprint and work
 * on a bare CityCanteenPlace, where queues are chosen and places taken and put back. The later
 * ones drive the CityCanteenMgr singleton through a fixture: notices are handed to MessageMgr as
 * if they had arrived, and the fixture tallies the events raised and the eat requests sent. SetUp
 * provides layout, assets and listeners, but each test calls Mgr.Init itself, because logging in
 * with or without a running meal is part of what is tested.
 */
#include "FakeCity.h"

#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "core/events/EventMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "core/time/TimeUtil.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/management/BuildWorkerInteractionMgr.h"
#include "game/management/CanteenConfig.h"
#include "game/management/CityCanteenMgr.h"
#include "game/management/CityCanteenPlace.h"
#include "game/management/LRationCenterMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/city.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"
#include "support/game/OwnedAssets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame {
namespace {

using testing::ElementsAre;

constexpr const char* kListener = "CanteenTest";
constexpr std::int64_t kHallId = 5;

QueueInfo Line(std::vector<Vector2> places)
{
    return {.Queue = std::move(places)};
}

// Two queues; meal lines of `mealLength`, ticket lines of two.
Ptr<CanteenConfig> Layout(int mealLength = 3)
{
    Ptr<CanteenConfig> config = New<CanteenConfig>();
    config->CanteenPos = {0, 0};
    config->CanteenDoorPos = {1, 0};
    config->MealArea = {{0, 0}, {1, 1}};
    for (int q = 0; q < 2; ++q) {
        std::vector<Vector2> meal;
        for (int p = 0; p < mealLength; ++p) {
            // Meal places lie half a cell along x, with the queue number as y: queue 1, place 2 is
            // at (2.5, 1). Ticket places sit at x 3 and 4 in the same rows, so the last is beyond
            // cells 0 to 3 of a footprint four wide.
            meal.push_back({0.5F + static_cast<float>(p), static_cast<float>(q)});
        }
        config->MealQueue.push_back(Line(std::move(meal)));
        config->TicketQueue.push_back(Line({{3, static_cast<float>(q)}, {4, static_cast<float>(q)}}));
    }
    return config;
}

Ptr<cspb::WorkerEatingInfo> Meal(std::int32_t hungry, bool isAuto)
{
    Ptr<cspb::WorkerEatingInfo> info = New<cspb::WorkerEatingInfo>();
    info->hungryCnt = hungry;
    info->adjustCfgID = 1;
    info->isAuto = isAuto;
    return info;
}

void ExpectPoint(const Vector3& actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

TEST(CanteenPlace, TheLayoutIsTurnedBy270DegreesIntoTheFootprint)
{
    CityCanteenPlace place;
    place.Init(*Layout(), {10, 20, 4, 4});
    // In a 4 x 4 footprint a turn by 270 degrees takes (x, y) to (3 - y, x).
    EXPECT_EQ(place.CanteenCell(), Vector2Int(13, 20));
    // The door at (1, 0) turns to (3, 1), and adding the footprint's origin (10, 20) gives (13,
    // 21).
    EXPECT_EQ(place.DoorCell(), Vector2Int(13, 21));
    // World positions put the layout's second axis on z and leave y at 0. The canteen itself is
    // moved half a cell on z alone, while the door, seats and tickets are moved half a cell on
    // both axes.
    ExpectPoint(place.GetCanteenPos(), {13, 0, 20.5F});
    ExpectPoint(place.GetCanteenDoorPos(), {13.5F, 0, 21.5F});
    ExpectPoint(place.GetCanteenSeatPos(0, 0), {13.5F, 0, 21});
    ExpectPoint(place.GetCanteenSeatPos(1, 2), {12.5F, 0, 23});
    // Ticket place (4, 1) turns to (2, 4), one row past the footprint: a line may reach outside
    // the building's cells.
    ExpectPoint(place.GetCanteenTicketPos(1, 1), {12.5F, 0, 24.5F});
    EXPECT_EQ(place.GetQueueMaxLen(), 3);
    EXPECT_EQ(place.GetTicketMaxLen(), 2);
    EXPECT_EQ(place.GetQueueCount(), 2);

    test::AllowError("no meal place");
    ExpectPoint(place.GetCanteenSeatPos(2, 0), {0, 0, 0});
}

TEST(CanteenPlace, ALayoutOfTheWrongShapeIsCutDown)
{
    Ptr<CanteenConfig> config = Layout();
    // Meal lines now hold three and two places, and the ticket lines become two and one. The
    // shortest line of each kind sets the length for both queues, so one maximum holds whichever
    // queue is asked.
    config->MealQueue[1].Queue.pop_back();
    config->TicketQueue.pop_back();
    config->TicketQueue.push_back(Line({{3, 1}}));
    test::AllowError("shorter than the first");
    CityCanteenPlace place;
    place.Init(*config, {0, 0, 4, 4});
    EXPECT_EQ(place.GetQueueMaxLen(), 2);
    EXPECT_EQ(place.GetTicketMaxLen(), 1);
    std::int32_t seat = 0;
    // An own place of -1 stands for an asker who is not in the line yet. A grant also takes the
    // place, so queue 1 gives out places 0 and 1 and refuses the third request, in step with the
    // cut length of 2.
    EXPECT_TRUE(place.RequestCanteenLastSeatIndex(1, -1, seat));
    EXPECT_TRUE(place.RequestCanteenLastSeatIndex(1, -1, seat));
    EXPECT_FALSE(place.RequestCanteenLastSeatIndex(1, -1, seat));
}

TEST(CanteenPlace, WorkersJoinBehindTheLastOfTheShortestLine)
{
    CityCanteenPlace place;
    place.Init(*Layout(), {0, 0, 4, 4});
    std::vector<std::pair<std::int32_t, std::int32_t>> joined;
    for (int worker = 0; worker < 3; ++worker) {
        std::int32_t queue = -1;
        std::int32_t seat = -1;
        ASSERT_TRUE(place.RequestCanteenSeatIndex(queue, seat));
        joined.emplace_back(queue, seat);
    }
    EXPECT_THAT(joined, ElementsAre(std::pair(0, 0), std::pair(1, 0), std::pair(0, 1)));

    // A ticket line is chosen by the meal places taken, the last ticket place by the ticket places taken.
    std::int32_t queue = -1;
    std::int32_t ticket = -1;
    // Queue 0 has two meal places taken and queue 1 has one, so the ticket goes to queue 1
    // although both ticket lines are empty.
    ASSERT_TRUE(place.RequestCanteenTicketsIndex(queue, ticket));
    EXPECT_EQ(std::pair(queue, ticket), std::pair(1, 0));
    ASSERT_TRUE(place.CanteenTakeLastTicketsIndex(queue, ticket));
    EXPECT_EQ(std::pair(queue, ticket), std::pair(0, 1));
    // Both ticket lines now hold one: the tie goes to queue 0, whose last place is taken.
    EXPECT_FALSE(place.CanteenTakeLastTicketsIndex(queue, ticket));
    EXPECT_EQ(std::pair(queue, ticket), std::pair(0, 1));

    // Places outside the layout are never granted, and putting back what is free changes nothing.
    EXPECT_FALSE(place.CanteenTakeSeatIndex(0, 3));
    EXPECT_FALSE(place.CanteenTakeSeatIndex(2, 0));
    EXPECT_FALSE(place.CanteenTakeTicketsIndex(-1, 0));
    EXPECT_FALSE(place.CanteenTakeTicketsIndex(0, -1));
    place.CanteenPutBackSeatIndex(0, -1);
    place.CanteenPutBackSeatIndex(5, 0);
    EXPECT_TRUE(place.IsSeatTaken(0, 1));
}

TEST(CanteenPlace, ANewcomerNeverTakesAGapInFrontOfTheLastWorker)
{
    CityCanteenPlace place;
    place.Init(*Layout(5), {0, 0, 4, 4});
    ASSERT_TRUE(place.CanteenTakeSeatIndex(0, 2));
    ASSERT_TRUE(place.CanteenTakeSeatIndex(1, 0));
    std::int32_t queue = -1;
    std::int32_t seat = -1;
    // Each line has one place taken, so the tie sends the newcomer to queue 0. Its worker stands
    // at place 2, hence place 3 is granted and the free places 0 and 1 are passed over.
    ASSERT_TRUE(place.RequestCanteenSeatIndex(queue, seat));
    EXPECT_EQ(std::pair(queue, seat), std::pair(0, 3));

    // With the last place taken the line is full, whatever stands free in front.
    ASSERT_TRUE(place.CanteenTakeSeatIndex(1, 4));
    ASSERT_TRUE(place.CanteenTakeSeatIndex(0, 4));
    // On refusal seat is set to -1; it does not keep the 3 from the earlier grant.
    EXPECT_FALSE(place.RequestCanteenSeatIndex(queue, seat));
    EXPECT_EQ(seat, -1);

    // Moving up finds the gap right behind the worker in front; the asker's own place does not count.
    place.CanteenPutBackSeatIndex(0, 2);
    place.CanteenPutBackSeatIndex(0, 4);
    ASSERT_TRUE(place.CanteenTakeSeatIndex(0, 0));
    // Queue 0 now holds places 0 and 3. For the asker at 3 the nearest worker ahead is at 0, so
    // place 1 is granted.
    EXPECT_TRUE(place.RequestCanteenLastSeatIndex(0, 3, seat));
    EXPECT_EQ(seat, 1);
    place.CanteenPutBackSeatIndex(0, 1);
    place.CanteenPutBackSeatIndex(0, 0);
    // With the worker in front at place 2, the spot behind is the asker's own place 3. There is
    // nowhere to move up to, so the answer is false.
    ASSERT_TRUE(place.CanteenTakeSeatIndex(0, 2));
    EXPECT_FALSE(place.RequestCanteenLastSeatIndex(0, 3, seat));
    EXPECT_EQ(seat, -1);
}

// The bound itself is excluded and negative entries do not count, which leaves -1 free to mean
// that nothing was found. Of {0, 2, 7} below 7 the answer is 2; {3} below 3 and {-2} below 5 both
// fail.
TEST(CanteenPlace, TheLargestMemberBelowABound)
{
    std::int32_t max = 0;
    EXPECT_TRUE(CityCanteenPlace::GetListLessAndMaxIndex({0, 2, 7}, 7, max));
    EXPECT_EQ(max, 2);
    EXPECT_FALSE(CityCanteenPlace::GetListLessAndMaxIndex({3}, 3, max));
    EXPECT_EQ(max, -1);
    EXPECT_FALSE(CityCanteenPlace::GetListLessAndMaxIndex({-2}, 5, max));
    EXPECT_EQ(max, -1);
}

// Holds the manager under test and tallies of what it lets out. Since Mgr refers to a singleton,
// its state would pass into the next test without the clean-up in TearDown.
class Canteen : public test::CoreTest
{
protected:
    void SetUp() override
    {
        cspb::RegisterTypes();
        SingletonConfig<CanteenConfig>::Set(Layout());
        PlayerAssetMgr::I().Init();
        SetFood(100);
        EventMgr::I().RegisterEvent(kListener,
                                    [this](const TEventCanteenMealEnd& event) { Ends.push_back(event.HungryCount); });
        EventMgr::I().RegisterEvent<TEventCanteenMealStart>(kListener, [this] { ++Starts; });
        EventMgr::I().RegisterEvent<TEventOnCanteenLeftFoodEmpty>(kListener, [this] { ++Empties; });
        EventMgr::I().RegisterEvent<TEventOnCookingFoodFinish>(kListener, [this] { ++Cooked; });
        // Watches outgoing messages without claiming them: it returns false for eat requests and
        // all others alike, and failed sends are allowed below.
        MessageMgr::LogMessageHandler = [this](const cspb::IMessage& message, std::string_view /*name*/) {
            if (const auto* eat = dynamic_cast<const cspb::WorkerEatingReq*>(&message)) {
                Served.push_back(eat->workerCnt);
            }
            return false;
        };
        test::AllowError("MessageSendFailed");
    }

    void TearDown() override
    {
        // The handler and the listeners capture this fixture, so they go first: nothing raised
        // while the managers shut down may reach its counters. The layout is removed after the
        // managers that use it, and the base class comes last.
        MessageMgr::LogMessageHandler = {};
        EventMgr::I().UnregisterEvent(kListener);
        Mgr.DeInit();
        LRationCenterMgr::I().DeInit();
        PlayerAssetMgr::I().DeInit();
        SingletonConfig<CanteenConfig>::Set(nullptr);
        CoreTest::TearDown();
    }

    static void SetFood(std::int64_t food) { test::OwnAssets({{XCfg::RssIDType::RssIDFood, food}}); }

    static void StartMeal(std::int32_t hungry, bool isAuto)
    {
        Ptr<cspb::WorkerEatingStartNtf> ntf = New<cspb::WorkerEatingStartNtf>();
        ntf->info = Meal(hungry, isAuto);
        MessageMgr::HandleMessage(ntf);
    }

    static void EndMeal(std::int32_t hungry)
    {
        Ptr<cspb::WorkerEatingEndNtf> ntf = New<cspb::WorkerEatingEndNtf>();
        ntf->hungryCnt = hungry;
        MessageMgr::HandleMessage(ntf);
    }

    test::BakedTables Tables{""};
    FakeCity City;
    CityCanteenMgr& Mgr = CityCanteenMgr::I();
    std::vector<std::int32_t> Ends;
    std::vector<std::int32_t> Served;
    int Starts = 0;
    int Empties = 0;
    int Cooked = 0;
};

TEST_F(Canteen, AManualMealIsServedOnePortionATap)
{
    Mgr.Init(nullptr);
    std::vector<std::int32_t> published;
    const engine::Disposable subscription =
        Mgr.OnFoodNumMaxChange().Subscribe([&](std::int32_t num) { published.push_back(num); });
    // No meal is running yet, so the tap is refused. Subscribing did not deliver the current 0
    // either, as the list checked below starts at 1.
    EXPECT_FALSE(Mgr.MakeOneFood());

    StartMeal(4, false);
    EXPECT_EQ(Starts, 1);
    EXPECT_TRUE(Mgr.IsMealTime());
    for (int tap = 0; tap < 5; ++tap) {
        EXPECT_EQ(Mgr.MakeOneFood(), tap < 4) << tap;
    }
    EXPECT_THAT(published, ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(Served, ElementsAre(1, 1, 1, 1));
    EXPECT_EQ(Mgr.GetLeftFoodNum(), 4);

    // The last portion taken empties the counter; every try at an empty counter says so again.
    for (int take = 0; take < 3; ++take) {
        EXPECT_TRUE(Mgr.RequestOneFoodByClient());
    }
    EXPECT_EQ(Empties, 0);
    EXPECT_TRUE(Mgr.RequestOneFoodByClient());
    EXPECT_EQ(Empties, 1);
    EXPECT_FALSE(Mgr.RequestOneFoodByClient());
    EXPECT_EQ(Empties, 2);

    EndMeal(2);
    EXPECT_FALSE(Mgr.IsMealTime());
    EXPECT_EQ(Mgr.FoodNumMax(), 0);
    // The data outlives the meal and now holds the count from the end notice, 2, instead of the 4
    // it started with.
    EXPECT_EQ(Mgr.MealData()->hungryCnt, 2);
    EXPECT_THAT(Ends, ElementsAre(2));
    // The manager outlives this test and the callback writes to a local vector by reference, so
    // the subscription has to end before the vector does.
    subscription.Dispose();
}

TEST_F(Canteen, NoPortionIsPutOutWithoutFoodOrForAMealThatServesItself)
{
    Mgr.Init(nullptr);
    // Food is looked at on each tap, not once at the start: the meal that refused at 0 serves
    // after the store is refilled.
    SetFood(0);
    StartMeal(2, false);
    EXPECT_FALSE(Mgr.MakeOneFood());
    SetFood(5);
    EXPECT_TRUE(Mgr.MakeOneFood());

    // A start notice replaces the running meal without an end notice in between. This meal is
    // automatic, so the tap is refused and no second request goes out.
    StartMeal(0, true);
    EXPECT_FALSE(Mgr.MakeOneFood());
    EXPECT_THAT(Served, ElementsAre(1));
}

TEST_F(Canteen, ALogInDuringAManualMealWaitsForEveryPortion)
{
    Mgr.Init(Meal(3, false));
    EXPECT_TRUE(Mgr.IsMealTime());
    EXPECT_EQ(Mgr.MealNum(), 3);
    EXPECT_EQ(Mgr.FoodNumMax(), 0);
    EXPECT_TRUE(Mgr.MakeOneFood());
}

TEST_F(Canteen, ALogOutForgetsTheMealAndItsCounters)
{
    Mgr.Init(Meal(3, false));
    ASSERT_TRUE(Mgr.MakeOneFood());
    Ptr<cspb::WorkerAbnormalInfoNtf> hungry = New<cspb::WorkerAbnormalInfoNtf>();
    hungry->hungryCnt = 6;
    MessageMgr::HandleMessage(hungry);
    EXPECT_EQ(Mgr.HungryCount(), 6);
    Mgr.SetPutFoodBubbleId(11);
    Mgr.SetCookBubbleId(12);

    Mgr.DeInit();
    EXPECT_FALSE(Mgr.IsMealTime());
    EXPECT_EQ(Mgr.MealData(), nullptr);
    EXPECT_EQ(Mgr.FoodNumMax(), 0);
    EXPECT_EQ(Mgr.GetLeftFoodNum(), 0);
    EXPECT_EQ(Mgr.MealNum(), 0);
    EXPECT_EQ(Mgr.HungryCount(), 0);
    EXPECT_EQ(Mgr.PutFoodBubbleId(), 0);
    EXPECT_EQ(Mgr.CookBubbleId(), 0);
    std::int32_t queue = -1;
    std::int32_t seat = -1;
    EXPECT_FALSE(Mgr.RequestCanteenSeatIndex(queue, seat));

    // The next log-in outside a meal has nothing left to serve, and the old meal's notices no longer reach it.
    Mgr.Init(nullptr);
    EXPECT_FALSE(Mgr.IsMealTime());
    EXPECT_FALSE(Mgr.MakeOneFood());
    Mgr.DeInit();
    StartMeal(2, false);
    EXPECT_FALSE(Mgr.IsMealTime());
    // The first Init took over a running meal, and that raised no start event either, or the tally
    // would not be 0 here.
    EXPECT_EQ(Starts, 0);
}

TEST_F(Canteen, PlacesAreLetInInOrderHalfASecondApart)
{
    Mgr.Init(Meal(3, false));
    // The place's layout is that of the settings, three places a line.
    Mgr.CanteenPlace().Init(*Layout(), {0, 0, 4, 4});

    EXPECT_FALSE(Mgr.RequestEnqueue(1));
    EXPECT_TRUE(Mgr.RequestEnqueue(0));
    EXPECT_FALSE(Mgr.RequestEnqueue(1));
    RunFor(0.4);
    EXPECT_FALSE(Mgr.RequestEnqueue(1));
    RunFor(0.2);
    // A second queue's place 0 goes in at the pause's end too, but does not move the pacing on.
    EXPECT_TRUE(Mgr.RequestEnqueue(0));
    // Letting in the second place 0 starts the pause anew, so place 1 waits once more although 0.6
    // seconds have passed since the first.
    EXPECT_FALSE(Mgr.RequestEnqueue(1));
    RunFor(0.6);
    // The pause is over, but the turn belongs to place 1, and place 2 cannot skip ahead.
    EXPECT_FALSE(Mgr.RequestEnqueue(2));
    EXPECT_TRUE(Mgr.RequestEnqueue(1));
    RunFor(0.6);
    // A negative place is refused and does not use up the turn, which place 2 gets right after.
    EXPECT_FALSE(Mgr.RequestEnqueue(-1));
    EXPECT_TRUE(Mgr.RequestEnqueue(2));
    // Every place was let in once: from now on all go at once.
    EXPECT_TRUE(Mgr.RequestEnqueue(1));
    EXPECT_TRUE(Mgr.RequestEnqueue(0));

    // A new meal paces again from place 0.
    StartMeal(3, false);
    EXPECT_FALSE(Mgr.RequestEnqueue(1));
    EXPECT_TRUE(Mgr.RequestEnqueue(0));
}

TEST_F(Canteen, TheCookHouseRunsWhileAWorkerIsInsideDuringCooking)
{
    City.Add(kHallId, XCfg::BuildingIDType::CityHall, 1);
    Ptr<cspb::DistributionCenterCookInfoNtf> cook = New<cspb::DistributionCenterCookInfoNtf>();
    // Cooking lasts another 60 seconds, given in milliseconds; the house needs both this and a
    // worker in the hall.
    cook->lastCookTs = TimeUtil::GetUtcTime() + 60'000;
    LRationCenterMgr::I().Init(nullptr, cook);
    Mgr.Init(nullptr);
    std::vector<std::pair<CookHouseState, CookHouseState>> changes;
    const engine::Disposable subscription = Mgr.OnCookStateChange().Subscribe(
        [&](CookHouseState now, CookHouseState old) { changes.emplace_back(now, old); });
    // The waits below are sized for a cycle of ten seconds, so another interval would make their
    // results meaningless.
    ASSERT_EQ(Mgr.CookFoodInterval(), 10);

    // Another building's workers change nothing.
    BuildWorkerInteractionMgr::I().RequestArriveBuild(kHallId + 1, 1);
    EXPECT_EQ(Mgr.CookState(), CookHouseState::None);
    BuildWorkerInteractionMgr::I().RequestArriveBuild(kHallId, 1);
    BuildWorkerInteractionMgr::I().RequestArriveBuild(kHallId, 2);
    EXPECT_EQ(Mgr.CookState(), CookHouseState::Cooking);
    EXPECT_EQ(changes.size(), 1U);

    // Just over one cycle: one round of cooking is finished and the cycle clock stands near 0.1
    // again, not at 10.1.
    RunFor(10.1);
    EXPECT_EQ(Cooked, 1);
    EXPECT_LT(Mgr.CookFoodTime(), 1);

    // It stops with the last worker out, and starts its cycle afresh.
    BuildWorkerInteractionMgr::I().RequestLeaveBuild(kHallId, 1);
    EXPECT_EQ(Mgr.CookState(), CookHouseState::Cooking);
    // Takes the cycle clock to about 1.1 seconds, so that the 0 read after the last worker leaves
    // shows a real reset.
    RunFor(1);
    BuildWorkerInteractionMgr::I().RequestLeaveBuild(kHallId, 2);
    EXPECT_EQ(Mgr.CookState(), CookHouseState::None);
    EXPECT_EQ(Mgr.CookFoodTime(), 0);
    EXPECT_THAT(changes, ElementsAre(std::pair(CookHouseState::Cooking, CookHouseState::None),
                                     std::pair(CookHouseState::None, CookHouseState::Cooking)));

    // Once the cooking is over, an arrival starts nothing.
    TheClock.AdvanceSeconds(120);
    BuildWorkerInteractionMgr::I().RequestArriveBuild(kHallId, 3);
    EXPECT_EQ(Mgr.CookState(), CookHouseState::None);
    subscription.Dispose();
}

} // namespace
} // namespace Q7::ScriptGame
