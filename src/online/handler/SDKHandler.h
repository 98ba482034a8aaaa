#pragma once

#include "base/object/Callback.h"
#include "base/text/EnumNames.h"
#include "core/singleton/Singleton.h"
#include "engine/tasks/Task.h"
#include "online/handler/AuthCallBack.h"
#include "online/handler/LoginUserData.h"
#include "sdk/names/Names.h"
#include "sdk/records/SDKAuthInitparameter.h"

#include <any>
#include <cstdint>
#include <set>
#include <string>

namespace QEL {

class ISDKInfoProvider;

/// One purchase, as the game reports it to the analytics.
class IPurchaseInfo
{
public:
    virtual ~IPurchaseInfo() = default;

    virtual bool IsOldUser() const = 0;
    virtual float Price() const = 0;
    virtual std::string Currency() const = 0;
    virtual std::string ProductType() const = 0;
    virtual std::string ProductId() const = 0;
    virtual int ItemCount() const = 0;
};

enum class UdidInitState
{
    None = 0,
    Success = 1,
    Failed = 2,
};
ENUM_NAMES(UdidInitState, None, Success, Failed)

/// The game's bridge to the game-services SDK: it starts the SDK and the analytics, keeps the log upload's
/// credentials fresh, logs the player in and keeps the result for the game server's log-in, and relays binding and
/// log-out. Main thread only; every callback comes on it.
///
///     co_await SDKHandler::I().InitBasicSDK();                       // the boot's preparation
///     const Ptr<AuthCallBack> auth = co_await SDKHandler::I().AutoLogin(serverId, platform,
///     LLogin::GetAnonymousLoginUserData()); if (auth->Code != ZUB::AuthV3CallbackCode::AUTH_SUCCESS) { ... }
class SDKHandler final : public Singleton<SDKHandler>
{
public:
    using Platform = ZUB::Login::Platform;
    using BindCallback = Action<Platform, ZUB::AuthV3CallbackCode, const std::string&, const std::string&>;
    using BoundPlatformsCallback = Action<bool, const std::set<Platform>&>;

    /// The interval at which the client configuration is fetched again, in milliseconds of server time.
    static constexpr int64_t SDKTokenUpdateTimeMs = 1'500'000;

    /// Starts the SDK hub and waits for the device id, then starts the client configuration's fetch, the plug-ins,
    /// the analytics and the statistics. A failed hub does not end it.
    Task<> InitBasicSDK();
    /// One frame after the framework's modules: the statistics' pipeline, the pay glue, customer support and
    /// sharing.
    void InitExtraSDK(ISDKInfoProvider& provider);
    /// Each frame, first: fetches the client configuration when it is due.
    void OnUpdate();
    Task<> GetClientConfig();

    /// Waits at most 5 s for the hub, then logs in. The result is kept in `AuthInfo`. `userData` is a
    /// `LoginUserData` for the anonymous platform; throws std::invalid_argument without one.
    Task<Ptr<AuthCallBack>> AutoLogin(int serverID, Platform platform, std::any userData);
    static void BindAccount(Platform platform, BindCallback callback);
    /// The platforms bound to the current account; false and an empty set when the query fails.
    static void FindAccountBondPlatforms(BoundPlatformsCallback callback);
    void Logout();

    /// Throws std::invalid_argument for the anonymous platform without a `LoginUserData`.
    static ZUB::SDKAuthInitparameter GenAuthInitParameter(Platform platform, const std::any& userData,
                                                          int forcedServerID);
    /// The account id of the SDK's log-in; 0, after an error, when it is no number.
    static int64_t GetAccountID();

    void AddSessionCallbackParameter(const std::string& open_udid, const std::string& user_id);
    void TraceLogin();
    void TraceDNU();
    void TracePurchase(const IPurchaseInfo& info);
    void TraceRetainPrediction(double value);

    static Platform GetPlatform(SDKLoginType loginType);
    static ZUB::Names::Env GetEnv(const std::string& env);

    /// Null before `InitBasicSDK`.
    static SDKStatistics* Statistics();
    /// The last automatic log-in that ended; null before. A log-out keeps it.
    static const Ptr<AuthCallBack>& AuthInfo() { return s_AuthInfo; }
    static bool InitBasicSDKCompleted() { return m_InitBasicSDKCompleted; }
    static bool InitUdidCompleted() { return m_UdidInitState != UdidInitState::None; }

    std::string DevicePushToken;
    std::string DevicePushType;

private:
    static inline Ptr<AuthCallBack> s_AuthInfo;
    static inline bool m_InitBasicSDKCompleted = false;
    static inline UdidInitState m_UdidInitState = UdidInitState::None;

    Ptr<SDKStatistics> mStatistics;
    int64_t m_SDKTokenUpdateTimer = 0;
};

} // namespace QEL
