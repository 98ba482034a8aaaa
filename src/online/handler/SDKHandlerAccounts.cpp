#include "online/handler/SDKHandler.h"

#include "core/log/D.h"
#include "engine/tasks/Combine.h"
#include "engine/tasks/Wait.h"
#include "online/platform/AppInfos.h"
#include "online/platform/PlatformInfo.h"
#include "online/settings/SDKConfig.h"
#include "sdk/auth/SDKAuth.h"

// The account operations, which go through the SDK's log-in facade.

namespace QEL {

ZUB::SDKAuthInitparameter SDKHandler::GenAuthInitParameter(Platform platform, const std::any& userData,
                                                           int forcedServerID)
{
    ZUB::SDKAuthInitparameter param;
    param.Platform = platform;
    param.AppId = "q7:" + AppInfos::Version();
    param.AppKey = AppInfos::ClientKey();
    param.Udid = PlatformInfo::I().GetUDID();
    switch (platform) {
    case Platform::Anonymous: {
        const auto* data = std::any_cast<LoginUserData>(&userData);
        if (!data) {
            throw std::invalid_argument("the anonymous log-in needs the device's account");
        }
        param.Account = data->passport;
        param.Password = data->password;
        break;
    }
    case Platform::Facebook:
        param.Permissions = "public_profile;email";
        break;
    case Platform::GooglePlusV3:
        param.AppKey = SDKConfig::GoogleApiOAuth2ClientID();
        break;
    default:
        break;
    }
    ZUB::SDKAuth::DefaultScope() = {"auth", "pay", "message", "mail", "chat"};
    D::G("Login").Log("platform: {0}, client id: {1}, account: {2}, udid: {3}", EnumName(platform), param.AppId,
                      param.Account, param.Udid);
    if (forcedServerID >= 1) {
        param.ClientInfo["force_server_id"] = std::to_string(forcedServerID);
    }
    return param;
}

Task<Ptr<AuthCallBack>> SDKHandler::AutoLogin(int serverID, Platform platform, std::any userData)
{
    D::G("Login").Log("auto login, server id: {0}, platform: {1}, sdk ready: {2}", serverID, EnumName(platform),
                      m_InitBasicSDKCompleted);
    std::vector<Task<>> startOrTimeOut;
    startOrTimeOut.push_back(AsTask(WaitUntil([] { return m_InitBasicSDKCompleted; })));
    startOrTimeOut.push_back(AsTask(Delay(5)));
    co_await WhenAny(std::move(startOrTimeOut));
    ZUB::SDKAuthInitparameter param = GenAuthInitParameter(platform, userData, serverID);
    D::G("Login").Log("auth init parameter: {0}", param.ToString());

    auto auth = New<AuthCallBack>(serverID);
    ZUB::SDKAuth::AutoLogin(std::move(param), platform, auth);
    co_await WaitUntil([auth] { return auth->Completed; });
    D::G("Login").Log("auto login completed, code: {0}, msg: {1}", auth->Code, auth->Message);
    s_AuthInfo = auth;
    co_return auth;
}

void SDKHandler::BindAccount(Platform platform, BindCallback callback)
{
    ZUB::SDKAuthInitparameter param = GenAuthInitParameter(platform, {}, 0);
    ZUB::SDKAuth::BindAccountV3(
        std::move(param),
        [platform, callback](ZUB::AuthV3CallbackCode code, const std::string& message, const ZUB::AuthData& data) {
            callback(platform, code, message, data.ToString());
        });
}

void SDKHandler::FindAccountBondPlatforms(BoundPlatformsCallback callback)
{
    ZUB::SDKAuth::FindAccount(
        [callback](ZUB::AuthV3CallbackCode code, const std::string& message, const ZUB::AuthData& data) {
            if (code != ZUB::AuthV3CallbackCode::AUTH_SUCCESS) {
                D::Error("Failed to find account, error code: {0}, message: {1}", code, message);
            }
            // The answer is the account's record, whose accounts are the platforms bound to it.
            std::set<Platform> platforms;
            if (const auto* info = data.As<ZUB::AccountInfo>()) {
                for (const ZUB::ChannelAccount& account : info->Accounts) {
                    platforms.insert(account.UserType);
                }
            }
            callback(code == ZUB::AuthV3CallbackCode::AUTH_SUCCESS, platforms);
        });
}

void SDKHandler::Logout()
{
    ZUB::SDKAuth::LogOutV3(Platform::Anonymous, {});
}

} // namespace QEL
