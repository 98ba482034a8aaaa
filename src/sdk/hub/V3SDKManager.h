#pragma once

#include "base/object/CallbackList.h"
#include "engine/http/HttpRequest.h"
#include "engine/tasks/Cancellation.h"
#include "sdk/hub/EventTable.h"
#include "sdk/hub/ManagerCallbacks.h"
#include "sdk/hub/SDKAppInfo.h"
#include "sdk/login/LoginCallbacks.h"
#include "sdk/records/SDKAuthResultInfo.h"
#include "sdk/records/SDKCharacterInfo.h"
#include "sdk/records/SDKGateWayResultInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace ZUB {

/// The hub of the SDK: it starts the other parts, and holds the application's settings, the log-in results and the
/// events by which the services talk to each other. Main thread; only the events are for any thread.
class V3SDKManager
{
public:
    static constexpr std::string_view Version = "v3.1.1-stable";

    static V3SDKManager& Instance();

    /// `foundationCallback` tells that the device id is ready. `callback` reports every attempt to reach the name
    /// service; a failed one is repeated until one succeeds.
    void Init(SDKAppInfo info, ManagerCallback callback, FoundationCallback foundationCallback = {});
    /// Starts the name service alone, at the environment's own address.
    void Init(std::string clientID, std::string clientKey, std::string clientVersion, Names::NamesInitCallBack callBack,
              Names::Env env = Names::Env::gold);
    static bool HasRegisterUpdate();

    /// Stops the SDK's timers and forgets all that is not on disk, as the end of the process would.
    void Shutdown();
    /// Where a service that keeps state of its own drops it.
    CallbackList<> ShuttingDown;
    /// Cancelled by `Shutdown`: for the waits of the SDK's timers.
    CancellationToken Running() const { return m_Running.Token(); }

    void SetGooglePlayServiceCheck(bool enable);
    void SetInternalLogEnable(bool enable);

    bool HasChannelExitDialog() const;
    void ExitGame(const ManagerCallback& callback);
    /// Hears of the channel's play-time limit, forced update and rejected privacy policy.
    void SetCommonCallback(const ExitCallBack& callBack);

    /// With a deadline, the request ends by then at the latest, as a failure.
    void GetEntrance(const EntranceCallBack& entranceCallBack, const std::string& udid = "",
                     std::optional<HttpDeadline> deadline = std::nullopt);
    void GetPackagedEntrance(EntranceResultCallback callback, const std::string& udid = "");
    void GetClientConfig(const std::string& udid, ClientConfigCallBack callBack);

    const std::string& AccountToken() const { return AuthResultInfo.jwt; }
    const std::string& AccountId() const { return AuthResultInfo.account_id_str; }
    const std::string& CharacterIdToken() const { return GateWayResultInfo.character_id_token; }
    /// Empties the three log-in results.
    void Logout();

    /// `listener` only names the registration, which replaces that listener's earlier one for the event.
    void RegisterEvent(V3EventType type, EventCallback callback, const void* listener);
    void RegisterEvent(const std::string& eventName, EventCallback callback, const void* listener);
    void UnregisterEvent(V3EventType type, const void* listener);
    void UnregisterEvent(const std::string& eventName, const void* listener);
    void UnregisterEvent(V3EventType type);
    void UnregisterEvent(const std::string& eventName);
    /// Removes the listener from every event type. Its named events stay.
    void UnregisterListener(const void* listener);
    /// Runs the callbacks on this thread. What one throws ends the firing and reaches the caller.
    void FireEvent(V3EventType type, const EventArgs& args = {});
    void FireEvent(const std::string& eventName, const EventArgs& args = {});
    std::vector<std::string> GetEventNames() const;

    /// Copies of one callback count as the same listener.
    void RegistNotificationListener(const NotificationDelegate& listener);
    void PushNotification(V3NotificationType type, const std::any& obj);
    void RemoveNotification(const NotificationDelegate& listener);
    void RemoveAllNotification();

    /// The result of the latest attempt to reach the name service.
    bool isInit = false;
    std::optional<SDKAppInfo> appInfo;

    SDKAuthResultInfo AuthResultInfo;
    SDKGateWayResultInfo GateWayResultInfo;
    SDKCharacterInfo CharacterInfo;

    // Only the short form of `Init` sets these. The client id of requests is `SDKCore::ClientId()`.
    std::string ClientID;
    std::string ClientKey;
    std::string ClientVersion;
    Names::Env Env = Names::Env::gold;
    bool IsInit = false;

private:
    void OnNamesResult(bool success, const std::string& message, const ManagerCallback& callback);

    CancellationSource m_Running;
    EventTable<V3EventType> m_EventsByType;
    // The chat client fires its connection and room events by name ("ChatHandlerOnLogin" and the others) and turns
    // mail announcements into the mail events by type; the mail service listens to both, and the game's mail client
    // fires its refresh, page and sync events by name ("ZUB_OnMailRefresh" and the others).
    EventTable<std::string> m_EventsByName;
    std::vector<NotificationDelegate> m_NotificationListeners;
};

} // namespace ZUB
