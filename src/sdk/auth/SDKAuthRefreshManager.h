#pragma once

#include "engine/tasks/Cancellation.h"
#include "sdk/Fwd.h"

#include <string>

namespace ZUB {

/// Keeps a logged-in session's tokens fresh: every hour it asks the account service for a new account token, and
/// then renews the character's token at the gateway. Main thread.
///
/// The facade stops it while it authorises a character, and starts it again after each success.
class SDKAuthRefreshManager
{
public:
    static constexpr double refreshInterval = 3600;

    static SDKAuthRefreshManager& Instance();

    /// The first refresh comes one interval later. A running refresh keeps its schedule.
    void Init();
    void Stop();
    void OnDestroy();

    bool isInit = false;

private:
    static void RefreshAccountToken();
    static void RefreshAccountTokenCallback(bool success, const std::string& message, const std::string& data);
    static void RefreshCharacterToken();
    static void RefreshCharacterTokenCallback(bool success, const std::string& message, const std::string& data);

    bool m_IsRunning = false;
    bool m_IsWatchingShutdown = false;
    CancellationSource m_Timer;
};

} // namespace ZUB
