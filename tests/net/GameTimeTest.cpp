/*
 * Checks how the client derives server time from heartbeat answers, from the averaging of delays
 * to the beat that gets no answer. The fixture supplies a sandbox server with its own clock, a
 * local clock and a frame loop, and the tests move these by hand, so the expected numbers follow
 * from the steps before them. GameTime, NetReports and the event managers are shared singletons,
 * so listeners that capture a test's locals are removed before it ends.
 */
#include "net/time/GameTime.h"

#include "core/events/EventMgr.h"
#include "core/time/GameServerTimeMgr.h"
#include "core/time/TimeUtil.h"
#include "engine/loop/Time.h"
#include "net/events/NetEventMgr.h"
#include "net/events/NetEvents.h"
#include "net/events/NetReports.h"
#include "net/events/ReconnectManager.h"
#include "protocol/messages/player.h"
#include "sandbox/time/ServerClock.h"
#include "support/net/NetTest.h"

namespace QEL {
namespace {

using ServerTime = test::NetTest;

TEST(DelayEstimator, AveragesWhatIsNoOutlier)
{
    // In {40, 300, 42} the 300 is dropped and (40 + 42) / 2 gives 41, while 25 beside two tens
    // still counts: 45 / 3 is 15. An empty list gives 0, and so does the mostly negative one. In
    // the last row the 20 no longer counts once ten tens follow it; with it the mean would be 120
    // / 11.
    const std::pair<std::vector<double>, double> cases[] = {
        {{}, 0},
        {{10, 1000}, 10},
        {{40, 300, 42}, 41},
        {{10, 10, 25}, 15},
        {{-500, -400, 30}, 0},
        {{20, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, 10},
    };
    for (const auto& [samples, expected] : cases) {
        DelayEstimator estimator;
        for (const double sample : samples) {
            estimator.Add(sample);
        }
        EXPECT_DOUBLE_EQ(estimator.Estimate(), expected) << testing::PrintToString(samples);
    }
}

TEST_F(ServerTime, FollowsTheServerAndStandsStillWithinAFrame)
{
    EXPECT_EQ(GameTime::I().Time(), Clock::UnixMilliseconds());
    Sandbox.Time().Advance(TimeSpan::FromSeconds(3600));
    LogIn();
    Step();
    const int64_t now = Sandbox.Time().UnixMilliseconds();
    EXPECT_EQ(now, Clock::UnixMilliseconds() + 3'600'000);
    EXPECT_EQ(GameServerTimeMgr::Time(), now);
    EXPECT_EQ(GameTime::I().Time(), now);

    TheClock.AdvanceSeconds(1);
    EXPECT_EQ(TimeUtil::GetServerTimestamp(), now);
    // A frame of zero length is enough to take up the second that passed on the clock.
    Step(0);
    EXPECT_EQ(GameTime::I().Time(), now + 1000);
}

TEST_F(ServerTime, AddsHalfTheRoundTrip)
{
    std::pair<int, int> ping;
    const CallbackId heard =
        NetReports::I().ClientPing.Add([&](int current, int average) { ping = {current, average}; });
    cspb::HeartBeatAck ack;
    // A round trip of 81 ms halves to 40.5 and the fraction is lost, so 5000 becomes 5040.
    ack.clientTS = Clock::UnixMilliseconds() - 81;
    ack.serverTS = 5000;
    GameTime::I().OnHeartBeatAck(ack);
    EXPECT_EQ(GameTime::I().Time(), 5040);

    // The round trip is now 81 + 119 = 200 ms, a delay of 100. Beside 40 that is an outlier, so
    // the reported average stays 40.
    ack.clientTS -= 119;
    GameTime::I().OnHeartBeatAck(ack);
    EXPECT_EQ(ping, std::pair(100, 40));

    ack.clientTS = ack.serverTS = INT64_MIN;
    GameTime::I().OnHeartBeatAck(ack);
    Step(0);
    // The mean of the delays 40 and 100, added to a server time of 0: the extreme stamps show in
    // neither part.
    EXPECT_EQ(GameTime::I().Time(), 70);
    NetReports::I().ClientPing.Remove(heard);
}

TEST_F(ServerTime, TheHeartBeatsEveryTwentySecondsOfGameTimeWhileLoggedIn)
{
    const auto beats = [&] {
        Settle();
        return Server.Received<cspb::HeartBeatReq>().size();
    };
    LogIn();
    EXPECT_EQ(beats(), 1u);
    // Beats fall at 0, 20 and 40 s; the run stops a quarter of a second before the one at 60.
    PlayFor(59.75, 0.25f);
    EXPECT_EQ(beats(), 3u);

    Time::SetTimeScale(0);
    PlayFor(30, 1);
    Time::SetTimeScale(1);
    EXPECT_EQ(beats(), 3u);

    Step(50);
    EXPECT_EQ(beats(), 4u) << "one long frame makes one beat, and no miss";
    EXPECT_TRUE(NetEventMgr::I().IsLoginSuccess());

    NetEventMgr::I().Trigger(NetEventType::ServerMaintenance, {0});
    PlayFor(30, 1);
    EXPECT_EQ(beats(), 4u);
}

TEST_F(ServerTime, ABeatThatASilentServerLeavesUnansweredForFiveSecondsIsMissedOnce)
{
    Server.On<cspb::HeartBeatReq>([](sandbox::Session&, const cspb::HeartBeatReq&) {});
    ReconnectManager::I().DeInit(); // the heartbeat alone: a miss would start a reconnect
    std::vector<NetEventType> events;
    EventMgr::I().RegisterEvent("Watch", [&](const TEventNetEvent& event) { events.push_back(event.Type); });
    const auto beats = [&] {
        Settle();
        return Server.Received<cspb::HeartBeatReq>().size();
    };
    LogIn();
    events.clear();
    PlayFor(19.9, 0.1f);
    EXPECT_EQ(beats(), 1u) << "the beat of the log-in waits for no answer";
    EXPECT_TRUE(events.empty());

    PlayFor(4.9, 0.1f);
    EXPECT_EQ(beats(), 2u);
    EXPECT_TRUE(events.empty()) << "4.8 s after the beat";

    // The three runs add up to 25.1 s, which is 5.1 s after the beat at 20 s.
    PlayFor(0.3, 0.1f);
    EXPECT_EQ(events, std::vector{NetEventType::HeartBeatMiss});
    EXPECT_FALSE(NetEventMgr::I().IsLoginSuccess());
    PlayFor(40, 1);
    EXPECT_EQ(beats(), 2u) << "the miss stops the heartbeat";
    EXPECT_EQ(events.size(), 1u);
    EventMgr::I().UnregisterEvent("Watch");
    ReconnectManager::I().Init();
}

} // namespace
} // namespace QEL
