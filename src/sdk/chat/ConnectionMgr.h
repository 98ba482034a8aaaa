#pragma once

#include "base/time/TimeSpan.h"
#include "sdk/chat/RepeatingTimer.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ZUB::Chat {

/// Why a connect runs; it comes back with the connect's result.
enum class ReconnectType : int32_t
{
    None = 0,
    Login = 1,
    HeartBeat = 2,
    NetCheck = 3,
    DoubleNetCheck = 4,
};

enum class NetworkReachability
{
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

/// How long to wait before connecting again. A session that lived long is followed by a connect at once. A failed
/// connect, or a session that ended soon after it came up, is followed by a wait that doubles with each of them in a
/// row, from 5 s up to a minute, of which a random part up to a half is left out, so that the clients of a server that
/// failed do not all come back in the same moment. It tells the time by the one clock and draws from the one random
/// source, which tests set. Main thread.
class ReconnectBackoff
{
public:
    static constexpr double kFirstWaitSeconds = 5;
    static constexpr double kMaxWaitSeconds = 60;
    /// A session that lived at least this long ends a series of misses: the next connect goes at once.
    static constexpr double kLongSessionSeconds = 60;

    /// A session came up now.
    void SessionUp();
    /// The seconds to wait before the next connect, now that a session ended or a connect failed.
    double NextWait();
    /// Forgets the series, as a new log-in does.
    void Reset();

private:
    /// When the session that is up came up, on the steady clock.
    std::optional<base::TimeSpan> m_UpSince;
    /// The failed connects and short sessions in a row so far.
    int m_Misses = 0;
};

/// Keeps the online flag and decides when to connect again: after a failed connect, when the device's network
/// changes, and when the network is lost and a ping stays unanswered. Its timers tick on the main thread. Main
/// thread.
class ConnectionMgr
{
public:
    static constexpr double reconnectInterval = 5;
    static constexpr double netCheckInterval = 5;
    static constexpr double netDoubleCheckInterval = 1;
    static constexpr int MaxReconnectSize = 3;
    static constexpr int NET_DOUBLE_CHECK_MAX_COUNT = 5;

    static ConnectionMgr& Instance();

    /// The platform's report of the device's network. A desktop is always on its local network.
    static inline std::function<NetworkReachability()> ReadReachability = [] {
        return NetworkReachability::ReachableViaLocalAreaNetwork;
    };

    void Init(bool autoReconnect, int heartbeat, bool longterm);
    void OnLoginSuccess(ReconnectType type);
    void OnLoginFail(ReconnectType type);
    void Reconnect(ReconnectType type);
    /// Connects again after the wait that the back-off gives: at once, or once the reconnect timer has run out, with
    /// the connection given up meanwhile. Every automatic reconnect goes through it.
    void ReconnectAfterWait(ReconnectType type);
    /// The game's own call to connect again: through the same back-off, so that a call every frame connects no more
    /// often than failures would. While a connect is under way, or waits for its time, that one is the game's, told
    /// as a re-log-in.
    void ReconnectForGame();
    void OnDisconnect();
    void HeartBeatFailed();
    void DoubleCheckInternet();

    void StartReconnect() { m_ReconnectTimer.Start(); }
    /// Starts the reconnect timer to run out once, after that many seconds.
    void StartReconnect(double seconds);
    void StopReconnect() { m_ReconnectTimer.Stop(); }
    void StartNetCheck() { m_NetCheckTimer.Start(); }
    void StopNetCheck() { m_NetCheckTimer.Stop(); }
    void StartNetDoubleCheck() { m_NetDoubleCheckTimer.Start(); }
    void StopNetDoubleCheck();
    /// Ends every watch: after it nothing connects again by itself.
    void StopAll();

    bool IsOnline = false;
    ReconnectType TaskType = ReconnectType::None;
    int ReconnectCount = 0;
    bool isReconnecting = false;
    bool autoReconnect = false;
    NetworkReachability networkReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    int netDoubleCheckCount = 0;
    ReconnectBackoff Backoff;

private:
    void OnReconnectTick();
    void OnNetCheckTick();
    void OnNetDoubleCheckTick();

    /// Whether the next connect was the game's, and is told as a re-log-in whatever `autoReconnect` says.
    bool m_IsForGame = false;
    RepeatingTimer m_ReconnectTimer;
    RepeatingTimer m_NetCheckTimer;
    RepeatingTimer m_NetDoubleCheckTimer;
    bool m_HasTimers = false;
};

/// Pings the server on a timer, and declares the connection dead when a ping stays unanswered while nothing at all
/// came for longer than one interval. It rests while the app is in the background. Main thread.
class HeartBeat
{
public:
    static HeartBeat& Instance();

    int HeartBeatInterval() const { return mHeartBeatInterval; }
    /// In seconds.
    void SetHeartBeatInterval(int seconds);
    void StartHeartBeat();
    void StopHeartBeat();
    void Ping();
    void AddHeartBeatFiredId(const std::string& id);
    void RemoveHeartBeatFiredId(const std::string& id);
    void ClearHeartBeatFiredList() { HeartBeatFiredIdList.clear(); }
    bool IsFired(const std::string& id) const;
    void OnBackgroundChanged();
    void OnForegroundChanged();

    int64_t mReceiveStanzaUtcTime = 0;
    bool isPaused = false;
    std::vector<std::string> HeartBeatFiredIdList;

    HeartBeat();

private:
    void OnTick();

    int mHeartBeatInterval = 15000;
    RepeatingTimer mHeartBeatTimer;
};

} // namespace ZUB::Chat
