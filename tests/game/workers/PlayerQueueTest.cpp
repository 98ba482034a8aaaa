/*
 * Checks how the client keeps its copy of the player's queues and what it derives from them: state
 * of a slot, time left, progress, price and the speed-up request. Notifications go in through
 * NotifyQueues, PlayerQueueMgr stores them by id and raises an event for each, and the tests read
 * the results back through the manager or through the stateless PlayerQueueUtil. Two hooks, an
 * event listener and a message handler, write what comes out into the fixture's lists. Both
 * capture the fixture, so TearDown has to remove them before it goes away.
 */
#include "base/text/Format.h"
#include "config/tables/buildings.h"
#include "core/events/EventMgr.h"
#include "core/module/ModuleMgr.h"
#include "game/workers/queue/PlayerQueueMgr.h"
#include "game/workers/queue/PlayerQueueUtil.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/queue.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"
#include "support/game/BuildQueues.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame::Queue {
namespace {

using testing::ElementsAre;

// Two build slots and one research slot, so that a lookup by type can return several rows or a
// single one.
constexpr const char* kRows = R"yaml(
table Queue:
  1: {Typ: QueueType.Build}
  2: {Typ: QueueType.Build}
  3: {Typ: QueueType.Research}
)yaml";

const char* const kListener = "PlayerQueueTest";

class PlayerQueueTest : public test::CoreTest
{
protected:
    void SetUp() override
    {
        cspb::RegisterTypes();
        ModuleMgr::I().Register(GameTime::I());
        ModuleMgr::I().Register(PlayerQueueMgr::I());
        EventMgr::I().RegisterEvent(kListener,
                                    [this](const TEventQueueUpdate& event) { Updates.push_back(event.Queue->id); });
        // Turns each speed-up request into text at the moment it is sent. Keeping a pointer would
        // not do, since a request that is used again would show its last id in both entries.
        MessageMgr::LogMessageHandler = [this](const cspb::IMessage& message, std::string_view /*name*/) {
            if (const auto* speedup = dynamic_cast<const cspb::DiamondSpeedupReq*>(&message)) {
                Sent.push_back(Format("DiamondSpeedupReq {0}", speedup->queueID));
            }
            return false;
        };
    }

    // The hooks go first, then the modules in the reverse order of their registration.
    void TearDown() override
    {
        MessageMgr::LogMessageHandler = {};
        EventMgr::I().UnregisterEvent(kListener);
        ModuleMgr::I().UnRegister(PlayerQueueMgr::I());
        ModuleMgr::I().UnRegister(GameTime::I());
        CoreTest::TearDown();
    }

    // The type comes from the table row, so cfgId must be one of the rows in kRows.
    static Ptr<cspb::PlayerQueue> Queue(std::int64_t id, std::int32_t cfgId, cspb::PlayerQueueState state,
                                        std::int64_t user = 0)
    {
        const Ptr<cspb::PlayerQueue> queue = New<cspb::PlayerQueue>();
        queue->id = id;
        queue->cfgID = cfgId;
        queue->typ = XCfg::Queue::I().Get(cfgId)->Typ;
        queue->state = state;
        queue->userID = user;
        return queue;
    }

    static std::int64_t Now() { return GameTime::I().Time(); }

    // A member, so the rows are loaded before SetUp registers the manager and stay until after
    // TearDown.
    test::BakedTables Tables{kRows};
    PlayerQueueMgr& Queues = PlayerQueueMgr::I();
    // Queue ids in the order in which their update events arrived.
    std::vector<std::int64_t> Updates;
    std::vector<std::string> Sent;
};

TEST_F(PlayerQueueTest, NotificationsReplaceQueuesAndAnnounceEachOne)
{
    test::NotifyQueues(
        {Queue(10, 1, cspb::PlayerQueueState::Idle), Queue(11, 3, cspb::PlayerQueueState::Working, 500)});
    test::NotifyQueues({Queue(10, 1, cspb::PlayerQueueState::Preparing, 700)});
    // The second notification names queue 10 alone: it replaces that entry and raises one more
    // event, while queue 11 stays as it was.
    EXPECT_THAT(Updates, ElementsAre(10, 11, 10));

    EXPECT_EQ(Queues.GetQueueById(10)->userID, 700);
    EXPECT_EQ(Queues.GetQueueById(12), nullptr);
    EXPECT_EQ(Queues.GetQueueByCfgId(3)->id, 11);
    EXPECT_EQ(Queues.GetQueueByTypeAndUser(XCfg::QueueType::I().Research(), 500)->id, 11);
    // Type and user must both match: user 500 has the research queue, not a build queue.
    EXPECT_EQ(Queues.GetQueueByTypeAndUser(XCfg::QueueType::I().Build(), 500), nullptr);

    // The caller's list is added to, not replaced.
    std::vector<Ptr<cspb::PlayerQueue>> builds{Queues.GetQueueById(11)};
    Queues.GetQueuesByType(XCfg::QueueType::I().Build(), builds);
    ASSERT_EQ(builds.size(), 2U);
    EXPECT_EQ(builds[1]->id, 10);

    // A log-out forgets them all.
    Queues.DeInit();
    EXPECT_EQ(Queues.GetQueueById(10), nullptr);
    Queues.Init();
    test::NotifyQueues({Queue(20, 2, cspb::PlayerQueueState::Idle)});
    // Just the queue sent after Init is there, so 10 and 11 have not come back.
    EXPECT_EQ(Queues.Queues().size(), 1U);
}

// Idle and Preparing carry over, Working reads as Busy, and a slot for which no queue has arrived
// is Lock.
TEST_F(PlayerQueueTest, TheStateOfASlotFollowsItsQueue)
{
    test::NotifyQueues({Queue(10, 1, cspb::PlayerQueueState::Idle), Queue(11, 2, cspb::PlayerQueueState::Preparing)});
    EXPECT_EQ(Queues.GetQueueStateByCfgId(1), QueueState::Idle);
    Ptr<cspb::PlayerQueue> found;
    EXPECT_EQ(Queues.GetQueueStateByCfgId(2, found), QueueState::Preparing);
    EXPECT_EQ(found->id, 11);
    EXPECT_EQ(Queues.GetQueueStateByCfgId(3, found), QueueState::Lock);
    // The pointer still held queue 11 from the call before, so the lookup must clear it when it
    // finds nothing.
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(Queues.IsQueueUnlocked(2));
    EXPECT_FALSE(Queues.IsQueueUnlocked(3));

    test::NotifyQueues({Queue(11, 2, cspb::PlayerQueueState::Working)});
    EXPECT_EQ(Queues.GetQueueStateByCfgId(2), QueueState::Busy);

    // The ids come from the table, not from the queues received: slot 3 is listed although it is
    // locked. A type without rows gives null, so check before dereferencing.
    EXPECT_THAT(*Queues.GetQueueCfgIdsByType(XCfg::QueueType::I().Build()), ElementsAre(1, 2));
    EXPECT_THAT(*Queues.GetQueueCfgIdsByType(XCfg::QueueType::I().Research()), ElementsAre(3));
    EXPECT_EQ(Queues.GetQueueCfgIdsByType(9999), nullptr);
}

TEST_F(PlayerQueueTest, TimeProgressAndPriceComeFromTheServersClock)
{
    const Ptr<cspb::PlayerQueue> queue = Queue(10, 1, cspb::PlayerQueueState::Working);
    queue->userStartTs = Now() - 1000;
    queue->userEndTs = Now() + 3000;
    // These exact values need a clock that stands still between Now() and the call. The span is
    // 1000 + 3000 = 4000 ms with 1000 passed, hence a quarter.
    EXPECT_EQ(PlayerQueueUtil::RemainTime(*queue), 3000);
    EXPECT_FLOAT_EQ(PlayerQueueUtil::Progress(*queue), 0.25F);

    // Past its end: nothing left, a full bar, and still one diamond.
    queue->userEndTs = Now() - 10;
    EXPECT_EQ(PlayerQueueUtil::RemainTime(*queue), 0);
    EXPECT_FLOAT_EQ(PlayerQueueUtil::Progress(*queue), 1);
    EXPECT_EQ(PlayerQueueUtil::SpeedUpDiamond(*queue), 1);

    // Not started yet, or an empty span.
    queue->userStartTs = Now() + 100;
    queue->userEndTs = Now() + 200;
    EXPECT_FLOAT_EQ(PlayerQueueUtil::Progress(*queue), 0);
    queue->userStartTs = queue->userEndTs;
    // Start and end are equal here, so a plain division would be by zero; the answer is 0.
    EXPECT_FLOAT_EQ(PlayerQueueUtil::Progress(*queue), 0);

    // The sample's price is a tenth of a diamond a second; halves go to the even neighbour.
    const struct
    {
        std::int64_t RemainMs;
        std::int64_t Diamonds;
    } prices[] = {{100'000, 10}, {15'000, 2}, {25'000, 2}, {45'000, 4}, {55'000, 6}, {4'000, 1}, {0, 1}};
    // Traced: 15 s cost 1.5 and round to 2, 25 s cost 2.5 and also round to 2, 55 s cost 5.5 and
    // round to 6. 4 s cost 0.4, which rounds to 0 and is raised to the least price of 1.
    for (const auto& price : prices) {
        queue->userEndTs = Now() + price.RemainMs;
        EXPECT_EQ(PlayerQueueUtil::SpeedUpDiamond(*queue), price.Diamonds) << price.RemainMs;
    }
}

TEST_F(PlayerQueueTest, TheExtraTypeIsReadOnlyWhenItIsANumber)
{
    const Ptr<cspb::PlayerQueue> queue = Queue(10, 1, cspb::PlayerQueueState::Working);
    // Starts at -1 so that the 0 written on failure can be seen.
    std::int32_t type = -1;
    EXPECT_FALSE(PlayerQueueUtil::GetExtType(*queue, type));
    EXPECT_EQ(type, 0);
    queue->ext["Type"] = "2";
    EXPECT_TRUE(PlayerQueueUtil::GetExtType(*queue, type));
    EXPECT_EQ(type, 2);
    queue->ext["Type"] = "2x";
    // The whole text has to be a number. A leading digit is not enough, and the 2 read before is
    // reset to 0.
    EXPECT_FALSE(PlayerQueueUtil::GetExtType(*queue, type));
    EXPECT_EQ(type, 0);
}

TEST_F(PlayerQueueTest, ASpeedUpReusesOneRequest)
{
    Queues.RequestDiamondSpeedup(10);
    Queues.RequestDiamondSpeedup(11);
    // The second request must carry its own id, with nothing left over from the first.
    EXPECT_THAT(Sent, ElementsAre("DiamondSpeedupReq 10", "DiamondSpeedupReq 11"));
}

} // namespace
} // namespace Q7::ScriptGame::Queue
