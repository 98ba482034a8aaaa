#include "sdk/chat/ConnectionMgr.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "base/text/Strings.h"
#include "sdk/chat/ChatImplement.h"
#include "sdk/chat/InternalChatHandler.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"

#include <algorithm>

namespace ZUB::Chat {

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
    HeartBeat::Instance().StartHeartBeat();
    Guarded([this] { networkReachability = ReadReachability(); });
    StartNetCheck();
}

void ConnectionMgr::OnLoginFail(ReconnectType type)
{
    TaskType = type;
    IsOnline = false;
    isReconnecting = false;
    if (autoReconnect) {
        StartReconnect();
    }
}

void ConnectionMgr::Reconnect(ReconnectType type)
{
    if (isReconnecting) {
        return;
    }
    IsOnline = false;
    isReconnecting = true;
    StopNetCheck();
    StopNetDoubleCheck();
    HeartBeat::Instance().StopHeartBeat();
    ChatImplement::I().Connect(type, autoReconnect);
}

void ConnectionMgr::OnDisconnect()
{
    if (const LogUtil* log = LogUtil::I()) {
        log->Log("检测到网路连接已断开，尝试重新连接......");
    }
    InternalChatHandler::I().OnDisconnect();
    Reconnect(ReconnectType::HeartBeat);
}

void ConnectionMgr::HeartBeatFailed()
{
    Instance().OnDisconnect();
}

void ConnectionMgr::DoubleCheckInternet()
{
    if (HeartBeat::Instance().HeartBeatFiredIdList.empty()) {
        HeartBeat::Instance().Ping();
    }
    StartNetDoubleCheck();
}

void ConnectionMgr::StopNetDoubleCheck()
{
    m_NetDoubleCheckTimer.Stop();
    netDoubleCheckCount = 0;
}

void ConnectionMgr::StopAll()
{
    StopReconnect();
    StopNetCheck();
    StopNetDoubleCheck();
    HeartBeat::Instance().StopHeartBeat();
    IsOnline = false;
    isReconnecting = false;
}

void ConnectionMgr::OnReconnectTick()
{
    StopReconnect();
    if (IsOnline) {
        return;
    }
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
        networkReachability = now;
        if (now != NetworkReachability::NotReachable) {
            // A change of network forces a new connection, even while the old one still works.
            Reconnect(ReconnectType::NetCheck);
        } else {
            DoubleCheckInternet();
        }
    });
}

void ConnectionMgr::OnNetDoubleCheckTick()
{
    ++netDoubleCheckCount;
    if (HeartBeat::Instance().HeartBeatFiredIdList.empty()) {
        StopNetDoubleCheck();
        return;
    }
    if (netDoubleCheckCount < NET_DOUBLE_CHECK_MAX_COUNT) {
        return;
    }
    StopNetDoubleCheck();
    if (!HeartBeat::Instance().HeartBeatFiredIdList.empty()) {
        Reconnect(ReconnectType::DoubleNetCheck);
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
    if (isPaused) {
        return;
    }
    if (HeartBeatFiredIdList.empty()) {
        Ping();
        return;
    }
    if (CommonUtil::CurrentTimeMillis() - mReceiveStanzaUtcTime > mHeartBeatInterval) {
        ConnectionMgr::Instance().HeartBeatFailed();
    }
}

} // namespace ZUB::Chat
