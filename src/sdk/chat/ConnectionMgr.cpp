/*
 * Keeps a chat session alive and brings it back after it fails. A successful connect starts the
 * heartbeat and a periodic look at the device's network; an unanswered ping or a change of network
 * then leads to ReconnectAfterWait, which connects at once or leaves it to the reconnect timer, as
 * the back-off decides. The result comes back through OnLoginSuccess or OnLoginFail, which clear
 * isReconnecting and so let the next attempt through. The heartbeat tick and the network double
 * check both judge the connection by HeartBeat's list of unanswered pings.
 */
#include "sdk/chat/ConnectionMgr.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "base/random/Random.h"
#include "base/text/Strings.h"
#include "base/time/Clock.h"
#include "sdk/chat/ChatImplement.h"
#include "sdk/chat/InternalChatHandler.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ZUB::Chat {

void ReconnectBackoff::SessionUp()
{
    m_UpSince = base::Clock::Steady();
}

double ReconnectBackoff::NextWait()
{
    // Taking the start time out makes a session count once: a connect that fails afterwards finds
    // none and is a miss.
    const std::optional<base::TimeSpan> upSince = std::exchange(m_UpSince, std::nullopt);
    if (upSince && (base::Clock::Steady() - *upSince).TotalSeconds() >= kLongSessionSeconds) {
        m_Misses = 0;
        return 0;
    }
    // On the third miss in a row the longest wait is 5 * 2^2 = 20 s, of which 10 to 20 s remain
    // after the random cut; from the fifth on, 80 s and more are held to 60. The cap on the count
    // only keeps the exponent small.
    m_Misses = std::min(m_Misses + 1, 30);
    const double longest = std::min(kMaxWaitSeconds, std::ldexp(kFirstWaitSeconds, m_Misses - 1));
    return longest * (1 - 0.5 * base::Random::NextDouble());
}

void ReconnectBackoff::Reset()
{
    m_UpSince.reset();
    m_Misses = 0;
}

ConnectionMgr& ConnectionMgr::Instance()
{
    return Immortal<ConnectionMgr>();
}

void ConnectionMgr::Init(bool autoReconnectOn, int heartbeat, bool /*longterm*/)
{
    TaskType = ReconnectType::None;
    ReconnectCount = 0;
    autoReconnect = autoReconnectOn;
    IsOnline = false;
    // The timers are made once, so a repeated Init leaves them as they are.
    if (!m_HasTimers) {
        m_HasTimers = true;
        m_ReconnectTimer = RepeatingTimer(reconnectInterval, [] { Instance().OnReconnectTick(); });
        m_NetCheckTimer = RepeatingTimer(netCheckInterval, [] { Instance().OnNetCheckTick(); });
        m_NetDoubleCheckTimer = RepeatingTimer(netDoubleCheckInterval, [] { Instance().OnNetDoubleCheckTick(); });
    }
    HeartBeat::Instance().SetHeartBeatInterval(std::max(heartbeat, 1));
}

void ConnectionMgr::OnLoginSuccess(ReconnectType /*type*/)
{
    TaskType = ReconnectType::None;
    ReconnectCount = 0;
    IsOnline = true;
    isReconnecting = false;
    Backoff.SessionUp();
    HeartBeat::Instance().StartHeartBeat();
    // The network check compares with this reading, so only a change after the log-in counts.
    Guarded([this] { networkReachability = ReadReachability(); });
    StartNetCheck();
}

void ConnectionMgr::OnLoginFail(ReconnectType type)
{
    // The reconnect tick hands this type on to the next attempt, and counts the attempts when it
    // is Login.
    TaskType = type;
    IsOnline = false;
    isReconnecting = false;
    if (autoReconnect) {
        StartReconnect(Backoff.NextWait());
    }
}

void ConnectionMgr::Reconnect(ReconnectType type)
{
    // Holds from here until the connect's result or StopAll, so that two connects never overlap.
    if (isReconnecting) {
        return;
    }
    IsOnline = false;
    isReconnecting = true;
    StopNetCheck();
    StopNetDoubleCheck();
    HeartBeat::Instance().StopHeartBeat();
    ChatImplement::I().Connect(type, autoReconnect || std::exchange(m_IsForGame, false));
}

void ConnectionMgr::ReconnectAfterWait(ReconnectType type)
{
    // Must come before NextWait, which would count a miss for a connect that is already under way.
    if (isReconnecting) {
        return;
    }
    const double wait = Backoff.NextWait();
    if (wait <= 0) {
        Reconnect(type);
        return;
    }
    // Until the wait is over the client is offline, watches nothing and holds no connection: what waits to be sent is
    // told as not sent now, rather than when the next connect drops the old connection.
    IsOnline = false;
    TaskType = type;
    StopNetCheck();
    StopNetDoubleCheck();
    HeartBeat::Instance().StopHeartBeat();
    ChatImplement::I().DropConnection();
    StartReconnect(wait);
}

void ConnectionMgr::ReconnectForGame()
{
    if (isReconnecting || m_ReconnectTimer.IsRunning()) {
        // A connect still waiting for its timer takes the flag along, because Reconnect reads it
        // only when it starts. Returning here also keeps repeated calls from adding misses or
        // starting the wait anew.
        m_IsForGame = m_IsForGame || m_ReconnectTimer.IsRunning();
        return;
    }
    m_IsForGame = true;
    ReconnectAfterWait(ReconnectType::None);
}

void ConnectionMgr::OnDisconnect()
{
    if (const LogUtil* log = LogUtil::I()) {
        log->Log("检测到网路连接已断开，尝试重新连接......");
    }
    InternalChatHandler::I().OnDisconnect();
    ReconnectAfterWait(ReconnectType::HeartBeat);
}

void ConnectionMgr::HeartBeatFailed()
{
    Instance().OnDisconnect();
}

void ConnectionMgr::DoubleCheckInternet()
{
    // A ping that is already unanswered serves for the check as well; a second one would tell
    // nothing more.
    if (HeartBeat::Instance().HeartBeatFiredIdList.empty()) {
        HeartBeat::Instance().Ping();
    }
    StartNetDoubleCheck();
}

void ConnectionMgr::StartReconnect(double seconds)
{
    // The timer runs out once: its tick stops it.
    m_ReconnectTimer.Stop();
    m_ReconnectTimer.SetInterval(seconds);
    m_ReconnectTimer.Start();
}

void ConnectionMgr::StopNetDoubleCheck()
{
    m_NetDoubleCheckTimer.Stop();
    // Each double check starts with its full number of ticks.
    netDoubleCheckCount = 0;
}

void ConnectionMgr::StopAll()
{
    m_IsForGame = false;
    StopReconnect();
    StopNetCheck();
    StopNetDoubleCheck();
    HeartBeat::Instance().StopHeartBeat();
    // With the flag down, a return to the foreground does not start the heartbeat again.
    IsOnline = false;
    isReconnecting = false;
}

void ConnectionMgr::OnReconnectTick()
{
    StopReconnect();
    if (IsOnline) {
        return;
    }
    // Only log-in attempts are limited: three ticks connect, the fourth gives up. The count starts
    // over at Init and after a successful log-in.
    if (TaskType == ReconnectType::Login && ++ReconnectCount > MaxReconnectSize) {
        return;
    }
    Reconnect(TaskType);
}

void ConnectionMgr::OnNetCheckTick()
{
    Guarded([this] {
        const NetworkReachability now = ReadReachability();
        if (now == networkReachability) {
            return;
        }
        // Stored before acting, so one change is acted on once. Losing the network starts the
        // double check, and its return on a later tick forces a reconnect.
        networkReachability = now;
        if (now != NetworkReachability::NotReachable) {
            // A change of network forces a new connection, even while the old one still works.
            ReconnectAfterWait(ReconnectType::NetCheck);
        } else {
            DoubleCheckInternet();
        }
    });
}

void ConnectionMgr::OnNetDoubleCheckTick()
{
    ++netDoubleCheckCount;
    // No ping is waiting any more, so the connection stays. Otherwise the fifth tick, about 5 s
    // after the start, gives it up.
    if (HeartBeat::Instance().HeartBeatFiredIdList.empty()) {
        StopNetDoubleCheck();
        return;
    }
    if (netDoubleCheckCount < NET_DOUBLE_CHECK_MAX_COUNT) {
        return;
    }
    StopNetDoubleCheck();
    if (!HeartBeat::Instance().HeartBeatFiredIdList.empty()) {
        ReconnectAfterWait(ReconnectType::DoubleNetCheck);
    }
}

HeartBeat& HeartBeat::Instance()
{
    return Immortal<HeartBeat>();
}

HeartBeat::HeartBeat() : mHeartBeatTimer(15, [] { Instance().OnTick(); })
{
    V3SDKManager& hub = V3SDKManager::Instance();
    hub.RegisterEvent("OnApplicationQuit", [](const EventArgs&) { Instance().StopHeartBeat(); }, this);
    hub.RegisterEvent(
        V3EventType::OnApplicationEnterBackground, [](const EventArgs&) { Instance().OnBackgroundChanged(); }, this);
    hub.RegisterEvent(
        V3EventType::OnApplicationEnterForeground, [](const EventArgs&) { Instance().OnForegroundChanged(); }, this);
}

void HeartBeat::SetHeartBeatInterval(int seconds)
{
    // Kept in milliseconds to compare with the clock in OnTick, while the timer takes seconds.
    mHeartBeatInterval = seconds * 1000;
    mHeartBeatTimer.SetInterval(seconds);
}

void HeartBeat::StartHeartBeat()
{
    mHeartBeatTimer.Start();
}

void HeartBeat::StopHeartBeat()
{
    mHeartBeatTimer.Stop();
    // Pings of the old connection get no answer on the next one and would make it look dead.
    HeartBeatFiredIdList.clear();
}

void HeartBeat::Ping()
{
    std::string id;
    if (ChatImplement::I().SendPing(id)) {
        AddHeartBeatFiredId(id);
    }
}

void HeartBeat::AddHeartBeatFiredId(const std::string& id)
{
    // An id is held once, since RemoveHeartBeatFiredId erases a single entry and a duplicate would
    // stay as unanswered.
    if (!IsBlank(id) && !IsFired(id)) {
        HeartBeatFiredIdList.push_back(id);
    }
}

void HeartBeat::RemoveHeartBeatFiredId(const std::string& id)
{
    const auto found = std::ranges::find(HeartBeatFiredIdList, id);
    if (found != HeartBeatFiredIdList.end()) {
        HeartBeatFiredIdList.erase(found);
    }
}

bool HeartBeat::IsFired(const std::string& id) const
{
    return std::ranges::find(HeartBeatFiredIdList, id) != HeartBeatFiredIdList.end();
}

void HeartBeat::OnBackgroundChanged()
{
    isPaused = true;
    mHeartBeatTimer.Stop();
}

void HeartBeat::OnForegroundChanged()
{
    isPaused = false;
    // After the player quit the chat nothing may bring the connection back.
    if (ConnectionMgr::Instance().IsOnline) {
        mHeartBeatTimer.Start();
    }
}

void HeartBeat::OnTick()
{
    // A log-in that completes in the background still starts the timer, so the tick has to check
    // the pause itself.
    if (isPaused) {
        return;
    }
    if (HeartBeatFiredIdList.empty()) {
        Ping();
        return;
    }
    // An unanswered ping alone is not enough. With a 15 s interval, a last stanza 16 s ago means
    // failure, while one 10 s ago shows the connection alive and leaves the decision to a later
    // tick.
    if (CommonUtil::CurrentTimeMillis() - mReceiveStanzaUtcTime > mHeartBeatInterval) {
        ConnectionMgr::Instance().HeartBeatFailed();
    }
}

} // namespace ZUB::Chat
