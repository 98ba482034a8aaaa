#pragma once

#include "sdk/auth/SDKAuth.h"

#include <map>
#include <string>
#include <vector>

namespace ZUB {

/// The work behind `SDKAuth`: channel init, token refresh, channel log-in, the authorisation at the account service,
/// the character check that ends a log-in, the error handling that turns failures into codes, binding and log-out.
/// Main thread.
///
/// Two flows that run at once share the current platform, the extension, the binding state and the init records.
class SDKAuthImplement
{
public:
    using Platform = Login::Platform;
    using AuthCallBack = SDKAuth::AuthCallBack;
    using AuthLoginCallBack = SDKAuth::AuthLoginCallBack;

    /// Registers the log-in proxies, if that has not been done.
    static SDKAuthImplement& Instance();
    /// For tests: forgets the init records, the platforms, the extension and the binding state, as a new process
    /// would. The game keeps them for the whole process, across log-outs.
    static void Reset();

    // Channel init, refresh and log-in, each with the account's authorisation.
    void InitV3(SDKAuthInitparameter param, const AuthCallBack& callBack);
    void InitV3(Platform platform, const AuthCallBack& callback, const std::string& extension);
    void RefreshTokenV3(Platform platform, const AuthCallBack& callBack, const std::string& extension);
    /// `needReLogin` asks the channel for a fresh sign-in; the error handling asks for one at most once.
    void LoginV3(Platform platform, const AuthCallBack& callBack, const std::string& extension,
                 bool queryCharacterWhenLogin = true, bool needReLogin = false);
    /// Trades the platform's user and token for the account token. The data is the answer's body.
    void PrivateAuthorize(Platform platform, const AuthLoginCallBack& callBack);
    /// Whether the answer gave a usable account token.
    bool SetAuth2Info(Platform platform, const std::string& content);
    void CheckTheAccountHasCharacter(const std::string& accountID, const AuthCallBack& callBack);
    /// `data` is the failing step's answer; without one the failure has no code of the service's.
    void RespondsLoginError(Platform platform, const std::string& message, const std::string& data,
                            const AuthCallBack& callBack, bool queryCharacterWhenLogin = true,
                            const std::string& extension = "", bool wasForcedSignIn = false);
    static bool IsErrorCodeMatched(const std::string& response, const std::vector<AuthV3CallbackCode>& targetCodes);
    void HandleInnerAuthorizeResult(Platform platform, bool success, const std::string& message, const AuthData& result,
                                    const AuthCallBack& callBack);

    /// "platform:user id" as the account service knows the platform's user.
    std::string GetUser(Platform platform) const;
    std::string GetPassword(Platform platform) const;
    const SDKAuthInitparameter* GetSDKAuthInitialedParameter(Platform platform = Platform::Unknown) const;
    void SilentRequestLogDataAsync();

    bool LogOut(Platform platform);
    /// Also forgets the facade's account information.
    void LogOutV3(const AuthCallBack& callBack);
    /// Keeps the facade's account information, whose error code the error handling still reads.
    void LogOutInternal(const AuthCallBack& callBack = {});

    // The domestic log-in: no batch records of its own and no channel mapping.
    void RefreshTokenV3Domestic(Platform platform, const AuthCallBack& callBack, const std::string& extension);
    void LoginV3Domestic(Platform platform, const AuthCallBack& callBack);

    /// The older chain: init, refresh or else log-in, then authorisation.
    void Init_V3(Platform platform, const AuthLoginCallBack& callBack);
    /// Trades a user and password that the caller names for an account token, without a channel; the data is the
    /// answer's body, and only an answer that carries a token counts. An empty scope means the default one.
    void PublicAuthorize(const std::string& clientID, const std::string& user, const std::string& password,
                         const std::string& udid, Platform platform, const AuthLoginCallBack& callBack,
                         const std::string& scope = "");

    // Binding and account finding.
    void BindAccount(Platform platform, const AuthCallBack& callback, const std::string& extension);
    void BindAccountV3(SDKAuthInitparameter param, const AuthCallBack& callBack);
    void BindAuthorize(const std::string& clientID, const std::string& user, const std::string& password,
                       const std::string& udid, Platform platform, const AuthLoginCallBack& callBack,
                       const std::string& scope = "");
    void FindAccount(const AuthCallBack& callBack);
    void AccountFind(const AuthCallBack& callBack);

    // Verification codes and the certification of the player's identity, as the logged-in account.
    void RequestPhoneCode(const std::string& phone, const AuthCallBack& callBack);
    void GetMailboxCode(const std::string& mailAddress, const AuthCallBack& callback);
    void VerifyPhoneCode(const std::string& phone, const std::string& code, const AuthCallBack& callBack);
    void VerifyMailboxCode(const std::string& mailAddress, const std::string& code, const AuthCallBack& callback);
    void MakeCertification(const std::string& name, const std::string& idCard, const AuthCallBack& callBack);
    static AntiAddictionInfo GetCertificationInfo();

    std::string ClientID() const;
    std::string ClientKey() const;
    std::string AnonymousUserID() const;
    std::string AnonymousPassword() const;
    std::string CurrentAccountID() const;
    /// The password of device accounts that were given none.
    static std::string AnonymousDefaultPassword();

    std::string Extension;
    std::string Udid;
    std::vector<std::string> DefaultScope{"auth", "pay", "message"};
    Platform CurrentPlatform = Platform::Unknown;
    Platform CurrentCcnPlatform = Platform::Unknown;

    std::string _bindUser;
    std::string _bindPassword;
    std::string _bindAccountId;
    std::string _bindAccountJWTToken;
    std::string _boundSns;
    Platform _bindPlatform = Platform::Anonymous;

private:
    SDKAuthImplement();

    /// After a successful refresh or log-in: the Android channel becomes the store's own platform.
    Platform MapChannelPlatform(Platform platform, std::string_view logLine);
    std::string JoinedScope() const;
    /// The account service's address of the path, with this client's id.
    static std::string AuthorizeUrl(std::string_view path);
    void AuthorizeAfterRefresh(Platform platform, const AuthCallBack& callBack);
    void AuthorizeAfterLogin(Platform platform, const AuthCallBack& callBack, const std::string& extension,
                             bool queryCharacterWhenLogin, bool needReLogin, const std::string& loginText);
    void RespondsLoginFailure(Platform platform, const std::string& message, const AuthData& data,
                              const AuthCallBack& callBack);
    void LogOutEveryProxy();

    void RespodnsBindAccountLogin(Platform platform, const AuthCallBack& callback);
    void RespondsBindAccountAuthorize(Platform platform, const AuthCallBack& callback);
    void RespondsBindAccountGetCharacterList(Platform platform, const std::string& data, const AuthCallBack& callback);
    void RespondsBindAccountCheckCharacterList(Platform platform, const std::string& data,
                                               const AuthCallBack& callback);
    void RespondsBindAccount(Platform platform, const AuthCallBack& callback);
    static void RespondsBindAccountResult(const std::string& data, const AuthCallBack& callback);

    std::map<Platform, SDKAuthInitparameter> mInitializeed;
};

} // namespace ZUB
