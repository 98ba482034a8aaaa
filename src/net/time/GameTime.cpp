/*
 * Derives the server's time from the device's clock, an offset and a delay, both measured by
 * heartbeats. A successful login sends the first request and starts the cycle; from then on Update
 * drives the heartbeat, which asks for a new request or reports a missed answer. Each answer goes
 * through OnHeartBeatAck, which renews the offset and the delay and mirrors them into
 * GameServerTimeMgr. Init hands Time to TimeUtil as the server clock, and DeInit has to take it
 * back.
 */
#include "net/time/GameTime.h"

#include "base/math/Scalar.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "core/time/GameServerTimeMgr.h"
#include "core/time/TimeUtil.h"
#include "net/events/NetEventMgr.h"
#include "net/events/NetReports.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/player.h"

namespace QEL {
namespace {

constexpr const char* kListener = "GameTime";
constexpr int64_t kTicksPerMillisecond = 10'000;

/// Keeps the arithmetic on a timestamp from outside within range. The limit is the end of the year 9999.
int64_t Plausible(int64_t timestamp)
{
    constexpr int64_t kLatest = 253'402'300'799'999;
    return std::clamp<int64_t>(timestamp, 0, kLatest);
}

} // namespace

GameTime::GameTime() : m_HeartBeatReq(New<cspb::HeartBeatReq>()) {}

void GameTime::Init()
{
    m_Time.reset();
    m_TimeDiff = 0;
    m_Delay = 0;
    m_Estimator = {};
    GameServerTimeMgr::m_TimeDiff = 0;
    GameServerTimeMgr::m_Delay = 0;
    m_LocalTimeStampOnLastAppPause.reset();
    TimeUtil::SetServerClock([this] { return Time(); });
    EventMgr::I().RegisterEvent(kListener, [this](const TEventNetEvent& event) { OnNetEvent(event); });
}

void GameTime::DeInit()
{
    HeartBeatStop();
    EventMgr::I().UnregisterEvent(kListener);
    // The clock that Init installed captures this object, so it must not stay behind once the
    // module is shut down.
    TimeUtil::SetServerClock(nullptr);
}

void GameTime::Update(float dt)
{
    // Drops the time of the frame before; the next call of Time computes it afresh.
    m_Time.reset();
    if (NetEventMgr::I().IsLoginSuccess()) {
        HeartBeatUpdate(dt);
    }
}

int64_t GameTime::Time() const
{
    if (!m_Time) {
        // With the device at 1,000,000, an offset of 500 and a delay of 40.5 the result is
        // 1,000,540: the fraction is cut off.
        m_Time = static_cast<int64_t>(static_cast<double>(TimeUtil::GetUtcTimestamp() + m_TimeDiff) + m_Delay);
    }
    return *m_Time;
}

int64_t GameTime::LocalTime() const
{
    return TimeUtil::GetLocalTimestamp();
}

int64_t GameTime::DurationSinceLastAppPause() const
{
    // A clock that was set back during the pause gives 0, not a negative duration.
    return m_LocalTimeStampOnLastAppPause ? std::max<int64_t>(LocalTime() - *m_LocalTimeStampOnLastAppPause, 0) : 0;
}

int64_t GameTime::ServerTimeToEngineTick(int64_t serverTime)
{
    return TimeUtil::UTC_1970_TICK + serverTime * kTicksPerMillisecond;
}

int64_t GameTime::EngineTickToServerTime(int64_t ticks)
{
    return (ticks - TimeUtil::UTC_1970_TICK) / kTicksPerMillisecond;
}

void GameTime::OnHeartBeatAck(const cspb::HeartBeatAck& ack)
{
    const int64_t now = TimeUtil::GetUtcTimestamp();
    // Half the round trip: a request stamped 920 and answered at 1000 gives 40. A stamp later than
    // now counts as 0.
    const double sample = static_cast<double>(std::max<int64_t>(now - Plausible(ack.clientTS), 0)) * 0.5;
    m_Estimator.Add(sample);
    // The offset leaves out the time the answer spent on its way, which Time adds as the delay. A
    // time already computed in this frame stays as it is until the next Update.
    m_TimeDiff = Plausible(ack.serverTS) - now;
    m_Delay = m_Estimator.Estimate();
    GameServerTimeMgr::m_TimeDiff = m_TimeDiff;
    GameServerTimeMgr::m_Delay = m_Delay;

    NetReports::I().ClientPing(ToInt(sample), ToInt(m_Delay));
    D::I().Log("[GameTime] HeartBeatAck utc:{0} diff:{1} delay:{2}", now, m_TimeDiff, m_Delay);
}

void GameTime::OnNetEvent(const TEventNetEvent& event)
{
    // Removing the listener first keeps a repeated login from registering it twice. After an event
    // of another type it stays removed.
    HeartBeatStop();
    if (event.Type == NetEventType::LoginSuccess) {
        // The first beat goes out before the cycle starts, and waits for its answer without a time-out.
        SyncServerTime();
        HeartBeatStart();
    }
}

void GameTime::HeartBeatStart()
{
    m_Heartbeat.Start();
    MessageMgr::RegisterMsg(kListener, [this](const cspb::HeartBeatAck& ack) {
        // The clock is set before the wait for an answer is called off.
        OnHeartBeatAck(ack);
        m_Heartbeat.OnAnswer();
    });
}

void GameTime::HeartBeatStop()
{
    MessageMgr::UnregisterMsg(kListener);
}

void GameTime::HeartBeatUpdate(float dt)
{
    switch (m_Heartbeat.Advance(dt)) {
    case Heartbeat::Due::Beat:
        SyncServerTime();
        break;
    case Heartbeat::Due::Miss:
        NetEventMgr::I().Trigger(NetEventType::HeartBeatMiss);
        break;
    case Heartbeat::Due::Nothing:
        break;
    }
}

void GameTime::SyncServerTime()
{
    // Stamped with the device's own clock and not with Time, because OnHeartBeatAck subtracts it
    // from that same clock.
    m_HeartBeatReq->clientTS = TimeUtil::GetUtcTimestamp();
    D::I().Log("[GameTime] HeartBeatReq: {0}.", m_HeartBeatReq->clientTS);
    MessageMgr::Send(*m_HeartBeatReq);
}

} // namespace QEL
