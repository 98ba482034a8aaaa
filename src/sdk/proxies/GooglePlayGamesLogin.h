#pragma once

#include "engine/java/JavaObject.h"
#include "sdk/login/Proxy.h"
#include "sdk/request/Results.h"
#include "sdk/util/DictObject.h"

namespace ZUB {

/// What the Play Games wrapper starts with; the game hands it as the `Args` of the log-in parameter.
class GooglePlayGamesLoginArgs : public DictObject
{
public:
    using DictObject::DictObject;

    GooglePlayGamesLoginArgs& SetClientId(const std::string& clientId);
    std::string GetClientId() const;
};

/// The thin wrapper over the Android side's Play Games class. Its answers come on the Java side's thread. Each call
/// throws JavaException when there is no Android side.
class AndroidGooglePlayGames
{
public:
    static constexpr const char* kJavaClass = "com.k8z.sdkauth.googleplaygames.GooglePlayGames";

    void Init(const GooglePlayGamesLoginArgs& args, const OnZubSDKFinish<std::string>& callback);
    void RequestServerSideAccess(bool forceRefreshToken, const OnZubSDKFinish<std::string>& callback);
    void LoadCurrentPlayer(const OnZubSDKFinish<std::string>& callback);
    void CheckAuthenticated(const OnZubSDKFinish<std::string>& callback);

private:
    JavaObject Games();

    JavaObject m_Games;
};

/// Google Play Games: the account service gets the player id and the server auth code, as {"server_auth_code": ...}.
/// Main thread. Without the Android side `Init` and `Login` answer `Error` with the bridge's message.
class GooglePlayGamesLogin final : public Login::Proxy
{
public:
    GooglePlayGamesLogin() : Proxy(Login::Platform::GooglePlayGames) {}

    void Init(const LoginCallBack& cb, const std::string& arg0, const std::string& arg1, bool debugMode) override;
    void Login(const LoginCallBack& cb, bool force, const std::string& pers) override;
    void Logout(const LoginCallBack& cb) override;
    void RefreshAccessToken(const LoginCallBack& cb, bool force) override;

private:
    void Finish(bool success, int code, const std::string& message, const Json& result, const LoginCallBack& cb);

    AndroidGooglePlayGames _androidGooglePlayGames;
};

} // namespace ZUB
