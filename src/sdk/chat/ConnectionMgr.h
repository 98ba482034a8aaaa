#pragma once

#include "sdk/chat/RepeatingTimer.h"

#include <functional>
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
    void OnDisconnect();
    void HeartBeatFailed();
    void DoubleCheckInternet();

    void StartReconnect() { m_ReconnectTimer.Start(); }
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

private:
    void OnReconnectTick();
    void OnNetCheckTick();
    void OnNetDoubleCheckTick();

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
