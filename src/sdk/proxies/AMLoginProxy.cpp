#include "sdk/proxies/AMLoginProxy.h"

#include "base/log/Log.h"
#include "base/text/Strings.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "sdk/auth/SDKAuth.h"
#include "sdk/device/Foundation.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/login/StoredCredential.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/GlobalUtil.h"

#include <utility>
#include <vector>

namespace ZUB {
namespace {

using Login::ResultCode;

struct InitCheck
{
    bool Failed;
    const char* Message;
    const char* ConsoleLine;
};

} // namespace

const SDKAuthInitparameter* AMLoginProxy::CurrentParam()
{
    return SDKAuth::GetSDKAuthInitialedParameter(Login::Platform::Anonymous);
}

void AMLoginProxy::Init(const LoginCallBack& cb, const std::string& /*arg0*/, const std::string& /*arg1*/,
                        bool /*debugMode*/)
{
    const SDKAuthInitparameter* param = CurrentParam();
    const std::optional<SDKAppInfo>& app = V3SDKManager::Instance().appInfo;
    const std::vector<InitCheck> checks{
        {!param, "Anonymous init, config is empty.", "匿名账号初始化: 账号登录参数没有配置"},
        {param && param->Account.empty(), "Anonymous init, account empty.", "匿名账号初始化: 账号不能为空"},
        {param && param->Password.empty(), "Anonymous init, password is empty.", "匿名账号初始化: 密码不能为空"},
        {!app || app->GameId.empty(), "Anonymous init, game id is empty.Forgot init?",
         "匿名账号初始化: GameId 不能为空, 请先初始化 V3SDKManager"},
        {app && app->GameVersion.empty(), "Anonymous init, game version is empty.Forgot init?",
         "匿名账号初始化: GameVersion 不能为空, 请先初始化 V3SDKManager"},
        {app && app->ClientKey.empty(), "Anonymous init, client key is empty.", "匿名账号初始化: ClientKey 不能为空"},
        {param && param->Udid.empty(), "Anonymous init, uuid is empty.", "匿名账号初始化: Udid 不能为空"},
    };
    for (const InitCheck& check : checks) {
        if (check.Failed) {
            LogError(check.ConsoleLine);
            cb(ResultCode::Error, check.Message, std::string());
            return;
        }
    }
    cb(ResultCode::OK, "Success", std::string());
}

void AMLoginProxy::Login(const LoginCallBack& cb, bool /*force*/, const std::string& /*pers*/)
{
    const SDKAuthInitparameter* param = CurrentParam();
    if (!param) {
        LogError("匿名登录: 账号登录参数没有配置");
        cb(ResultCode::Error, "Anonymous login, config is empty.", std::string());
        return;
    }
    if (!param->InitSuccess) {
        cb(ResultCode::Error, "Anonymous login,not initialed?", std::string());
        return;
    }
    const std::string user = param->Account;
    const std::string password = param->Password;
    const std::optional<SDKAppInfo>& app = V3SDKManager::Instance().appInfo;
    const std::string clientId = SDKCore::ClientId();
    const std::string url =
        Names::SharedInstance().GetServerUrl(Names::ServerName::Auth) + "/authorize/anonymous?client_id=" + clientId;
    const TextMap fields{
        {"client_id", clientId},
        {"client_key", app ? app->ClientKey : ""},
        {"device_id", Device::UniqueId()},
        {"user", user},
        {"password", password},
        {"scope", "auth,pay,message"},
        {"udid", param->Udid},
        {"bundle_id", Foundation::BundleIdentifier()},
    };
    const Ref<AMLoginProxy> self(this);
    Http2::Post(url, Names::ServerName::Auth, fields,
                [self, cb, user, password](bool success, const std::string& message, const std::string& content) {
                    if (!success) {
                        cb(ResultCode::Error, "HTTP Error " + message, content);
                        return;
                    }
                    if (CommonUtil::String2dict(content).Get("jwt").Text().empty()) {
                        cb(ResultCode::Error, "ZUB Request error " + message, content);
                        return;
                    }
                    if (self) {
                        self->Remember(user, password);
                    }
                    cb(ResultCode::OK, "success " + message, content);
                });
}

void AMLoginProxy::Remember(const std::string& user, const std::string& password)
{
    Token = password;
    UserId = user;
    m_UserInfo = SDKAuthChannelUserInfo{.Token = password, .UserId = user};
    Preferences::SetString(PREFS_LAST_KEY_USER, user);
    StoredCredential::Save(PREFS_LAST_KEY_TOKEN, password);
}

void AMLoginProxy::RefreshAccessToken(const LoginCallBack& cb, bool /*force*/)
{
    UserId = Preferences::GetString(PREFS_LAST_KEY_USER);
    Token = StoredCredential::Load(PREFS_LAST_KEY_TOKEN);
    const SDKAuthInitparameter* param = CurrentParam();
    if (!param) {
        cb(ResultCode::Error, "Anonymous refresh token, config is empty.", std::string());
        return;
    }
    if (UserId != param->Account || Token != param->Password) {
        cb(ResultCode::Error, GlobalUtil::sAnonymousNotMatched, std::string());
        return;
    }
    if (IsBlank(Token)) {
        cb(ResultCode::Error, "Token is empty", std::string());
    } else if (IsBlank(UserId)) {
        cb(ResultCode::Error, "User id is empty", std::string());
    } else {
        m_UserInfo = SDKAuthChannelUserInfo{.Token = Token, .UserId = UserId};
        cb(ResultCode::OK, "", std::string());
    }
}

void AMLoginProxy::Logout(const LoginCallBack& cb)
{
    UserId.clear();
    Token.clear();
    m_UserInfo.reset();
    Preferences::SetString(PREFS_LAST_KEY_USER, "");
    StoredCredential::Save(PREFS_LAST_KEY_TOKEN, "");
    cb(ResultCode::OK, "", AuthData());
}

void AMLoginProxy::GetUserInfoWithThirdChannel(const LoginCallBack& cb, const Json& /*extension*/)
{
    cb(ResultCode::OK, "success", m_UserInfo ? AuthData(*m_UserInfo) : AuthData());
}

} // namespace ZUB
