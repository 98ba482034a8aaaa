#include "net/events/ReconnectManager.h"

#include "core/app/GameApp.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "engine/loop/Lifecycle.h"
#include "net/connection/GameServer.h"
#include "net/events/NetEventMgr.h"
#include "net/messages/MessageMgr.h"

namespace QEL {
namespace {

bool CallsForReconnect(NetEventType type)
{
    return type == NetEventType::NetUnreachable ||
           (type >= NetEventType::ReconnectError && type <= NetEventType::ReplyMissed);
}

} // namespace

void ReconnectManager::Init()
{
    m_CurReconnectType = ReconnectType::None;
    m_NeedReconnectAgain = false;
    EventMgr::I().RegisterEvent(this, &ReconnectManager::OnNetEvent);
    engine::Lifecycle::Quitting().Add(this, &ReconnectManager::OnQuitting);
}

void ReconnectManager::DeInit()
{
    engine::Lifecycle::Quitting().RemoveAll(this);
    EventMgr::I().UnregisterEvent(this);
    // A reconnect that ends with the modules has no log-in to send its held requests to.
    if (MessageMgr::IsHoldingRequests()) {
        MessageMgr::ResetState();
    }
    m_CurReconnectType = ReconnectType::None;
    m_EnabelReconnect = false;
    m_NeedReconnectAgain = false;
}

Task<> ReconnectManager::OnReconnectFailed()
{
    ICommonUIProxy& ui = GameApp::I()->UIProxy();
    ui.HideLoadingMask();
    co_await ui.RecconectConfirm(BtnType::Cancel, BtnType::Ok);
    GameApp::I()->Restart();
}

void ReconnectManager::OnNetEvent(const TEventNetEvent& event)
{
    if (event.Type == NetEventType::LoginSuccess) {
        m_EnabelReconnect = true;
        if (IsReconnecting()) {
            FinishReconnect();
        }
    } else if (m_EnabelReconnect && CallsForReconnect(event.Type)) {
        if (IsReconnecting()) {
            D::I().Log("reconnect again failed {0}, reason: {1}", m_NeedReconnectAgain, event.Type);
        } else {
            StartReconnect(ReconnectType::AutoConnect, event.Type);
        }
    }
}

void ReconnectManager::StartReconnect(ReconnectType type, NetEventType reason)
{
    D::I().Log("start reconnect, type: {0} reason: {1}", type, reason);
    m_CurReconnectType = type;
    m_NeedReconnectAgain = true;
    MessageMgr::HoldRequests();
    NetEventMgr::I().Trigger(NetEventType::ReConnecting);
    EventMgr::I().FireEvent(this, TEventStartReconnect{});

    if (GameServer::I().IsConnected()) {
        D::I().Log("start reconnect : game server is connected, disconnect first");
        GameServer::I().Disconnect();
    }
    // What the connection had not got out when it ended never reached the server: it goes out after the log-in, first.
    MessageMgr::HoldUnsent(GameServer::I().TakeUnsent());
    // The mask comes first, so that a flow which fails at once can take it away again.
    Guarded([] { GameApp::I()->UIProxy().ShowLoadingMask(); });
    GameApp::I()->ReConnect();
}

void ReconnectManager::OnQuitting()
{
    m_EnabelReconnect = false;
}

void ReconnectManager::FinishReconnect()
{
    D::I().Log("reconnect success");
    m_NeedReconnectAgain = false;
    m_CurReconnectType = ReconnectType::None;
    EventMgr::I().FireEvent(this, TEventReconnectSuccess{});
}

} // namespace QEL
