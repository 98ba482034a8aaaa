#pragma once

#include "base/object/Callback.h"
#include "core/module/SingletonModule.h"
#include "engine/tasks/Task.h"
#include "net/connection/SocketError.h"
#include "online/handler/LoginUserData.h"
#include "online/login/CharacterData.h"
#include "online/login/LoginInfo.h"
#include "protocol/messages/Fwd.h"
#include "sdk/auth/AuthV3CallbackCode.h"
#include "sdk/login/Platform.h"
#include "sdk/records/SDKAuthChannelUserInfo.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace QEL {

/// The framework's log-in module: it connects the game server to the entrance's gateway, logs the character that the
/// SDK chose in with the account's tokens and a description of the client, publishes the answer, keeps and binds the
/// platforms of the account, and keeps a cache of the characters played on the device. A module; main thread only.
///
/// It offers the steps; the boot's log-in node runs them in order, with its own time-outs.
class LLogin final : public SingletonModule<LLogin>
{
public:
    using Platform = ZUB::Login::Platform;

    /// The seconds that the log-in waits for the gateway, the server list and the log-in answer.
    static constexpr int TimeoutThreshold = 10;
    static constexpr std::string_view AccountLoginCacheKey = "CacheAccount";
    static constexpr std::string_view LogoutAccountKey = "LogoutAccount";
    static constexpr std::string_view m_LoginUsernameTempPf = "monkey_";

    /// The platforms offered for binding.
    static const std::vector<Platform>& AvailableLoginPlatforms();

    void Init() override;
    void DeInit() override;

    /// Connects the game server to the debug gateway or the entrance's "gate_addr". A missing or malformed address
    /// is reported to the player, and the callback hears `NotConnected` inside the call. Throws std::invalid_argument
    /// for a port that is no number.
    static void ConnectGateway(Action<SocketError> callback);

    /// Asks the game server for its list, and gives the first recommended server, or 0 when none is. Gives nothing
    /// when no list comes within `TimeoutThreshold` seconds; no callback is left behind then.
    static Task<std::optional<int>> RequestRecommendServer();

    /// Sends the log-in for the character that the SDK chose. Always true.
    bool Login();
    /// Always true.
    bool LoginInternal(bool firstTime, LoginAction action, int64_t playerID, int serverID);
    /// Sends `LoginReq`; the answer comes to `OnLoginAck`.
    void LoginCharacter();
    static cspb::ClientInfo GetClientInfo();
    /// The device account: the UDID, with the anonymous password of the settings.
    static LoginUserData GetAnonymousLoginUserData();
    /// The password of the accounts made for a device, from the settings.
    static std::string AnonymousAccountToken();

    void OnLoginAck(const Ptr<cspb::LoginAck>& ack);

    void SetLoginAccountInfo(const std::string& loginType, const std::string& userID);
    std::string LoginType() const;
    /// Saved to the preferences.
    void SetLoginType(const std::string& type);
    void SetCurrentLoginType(const std::string& type) { SetLoginType(type); }
    static std::string LastLoginType();
    /// 0 with no log-in state.
    int GetLoginServerID() const;
    /// The character that the last log-in answer named; 0 with no log-in state.
    int64_t GetLoginPlayerID() const { return m_LoginInfo ? m_LoginInfo->playerID : 0; }
    /// The user id, or the device's UDID.
    std::string GetLoginUserID();
    /// The entrance's "iso_code", or the device's country.
    static std::string GetLocaleCountryCode();

    bool IsLogin() const { return m_IsLogin; }
    const std::optional<ZUB::SDKAuthChannelUserInfo>& UserInfo() const { return m_UserInfo; }
    void SetUserInfo(std::optional<ZUB::SDKAuthChannelUserInfo> info) { m_UserInfo = std::move(info); }
    const Ptr<cspb::LoginAck>& LoginAck() const { return m_LoginAck; }
    int64_t FirstPlayerID() const { return m_FirstPlayerId; }

    /// Binds a platform to the current account; the end is `TEventPlayerAccountBinding`, or a switch to the
    /// platform's account when that owns characters already.
    void BindAccount(Platform platform);
    static bool IsAccountLinked(Platform platform);
    /// Any platform but `Anonymous`.
    static bool IsAccountLinkedAnyPlatform();
    /// Logs out of the SDK, keeps the platform for the next log-in and restarts the game.
    void SwitchPlatformAccount(Platform platform);
    static void RequestBILogBindAccount(Platform /*platform*/) {}
    void Logout();
    static void LogoutAccount();
    static void SetAccountLogoutFlag(bool loggedOut);
    static bool IsAccountLogout();

    // The cache of characters, in the preference "CacheAccount".
    void LoadCacheAccounts();
    void SaveAccounts();
    void SaveCacheCharacter(const CharacterData* character);
    void ClearCacheAccounts();
    void SetCharacterOrder(const CharacterData& character, size_t index);
    void DeleteCacheByAction(LoginAction action);
    const std::vector<CharacterData>& GetCacheAccounts() const { return m_CachedAccounts.Account_List; }
    const CharacterData* GetLastCharacter() const;
    const CharacterData* FindCharacterByServerID(int serverID) const;

    /// "monkey_" and a number from the clock.
    static std::string GetFirstName();

private:
    void OnBindAccount(Platform platform, ZUB::AuthV3CallbackCode code, const std::string& message,
                       const std::string& data);
    /// After the player has seen that the platform's account has characters of its own.
    Task<> AskToSwitch(Platform platform);

    static inline std::optional<std::set<Platform>> m_AccountBoundPlatforms;

    bool m_IsLogin = false;
    std::optional<ZUB::SDKAuthChannelUserInfo> m_UserInfo;
    Ptr<cspb::LoginAck> m_LoginAck;
    std::optional<LoginInfo> m_LoginInfo;
    int64_t m_FirstPlayerId = 0;
    AccountSaveData m_CachedAccounts;
};

} // namespace QEL
