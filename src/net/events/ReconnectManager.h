#pragma once

#include "core/module/SingletonModule.h"
#include "engine/tasks/Task.h"
#include "net/events/NetEvents.h"

namespace QEL {

enum class ReconnectType
{
    None,
    AutoConnect,
    ForceConnect,
};
ENUM_NAMES(ReconnectType, None, AutoConnect, ForceConnect)

/// Once the player has logged in, answers a failure of the connection with `GameApp::ReConnect`, one at a time.
/// Main thread only.
class ReconnectManager final : public SingletonModule<ReconnectManager>
{
public:
    void Init() override;
    void DeInit() override;

    bool IsReconnecting() const { return m_CurReconnectType != ReconnectType::None; }

    /// For the reconnect flow, when it fails without having been replaced: tells the player, then restarts the game.
    Task<> OnReconnectFailed();

private:
    void OnNetEvent(const TEventNetEvent& event);
    void StartReconnect(ReconnectType type, NetEventType reason);
    void FinishReconnect();
    /// A quitting game closes its connection and takes its scenes down, whose last messages then find no server:
    /// that is no failure to answer with a reconnect.
    void OnQuitting();

    bool m_EnabelReconnect = false;
    bool m_NeedReconnectAgain = false;
    ReconnectType m_CurReconnectType = ReconnectType::None;
};

} // namespace QEL
