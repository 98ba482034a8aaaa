#include "sdk/auth/SDKAuth.h"

#include "base/text/Strings.h"
#include "sdk/auth/AuthReports.h"
#include "sdk/auth/SDKAuthImplement.h"
#include "sdk/login/SDKLogin.h"
#include "sdk/proxies/MailboxLoginProxy.h"
#include "sdk/proxies/PhoneLoginProxy.h"

namespace ZUB {
namespace {

SDKAuthImplement& Engine()
{
    return SDKAuthImplement::Instance();
}

} // namespace

void SDKAuth::InitV3(SDKAuthInitparameter param, const AuthCallBack& callBack)
{
    Engine().InitV3(std::move(param), AuthReports::Once(callBack));
}

void SDKAuth::RefreshTokenV3(Platform platform, const AuthCallBack& callBack, const std::string& extension)
{
    Engine().RefreshTokenV3(platform, AuthReports::Once(callBack), extension);
}

void SDKAuth::Login(Platform platform, const AuthLoginCallBack& callBack, const std::string& udid,
                    const std::string& extension)
{
    Engine().Udid = udid;
    Engine().Extension = extension;
    Engine().CurrentPlatform = platform;
    Engine().Init_V3(platform, AuthReports::Once(callBack));
}

bool SDKAuth::LogOut(Platform platform)
{
    return Engine().LogOut(platform);
}

void SDKAuth::LogOutV3(const AuthCallBack& callBack)
{
    Engine().LogOutV3(callBack);
}

void SDKAuth::RequestPhoneCode(const std::string& phone, const AuthCallBack& callBack)
{
    Engine().RequestPhoneCode(phone, AuthReports::Once(callBack));
}

void SDKAuth::GetMailboxCode(const std::string& mailAddress, const AuthCallBack& callback)
{
    Engine().GetMailboxCode(mailAddress, AuthReports::Once(callback));
}

void SDKAuth::makeCertification(const std::string& name, const std::string& idCard, const AuthCallBack& callBack)
{
    Engine().MakeCertification(name, idCard, AuthReports::Once(callBack));
}

AntiAddictionInfo SDKAuth::GetCertificationInfo()
{
    return SDKAuthImplement::GetCertificationInfo();
}

bool SDKAuth::CheckLocalPhoneData()
{
    return PhoneLoginProxy::CheckPassWordIsSaved();
}

bool SDKAuth::CheckLocalMailboxData()
{
    return MailboxLoginProxy::IsMailboxPasswordSaved();
}

void SDKAuth::SetAuthAccountInfo(const std::string& content)
{
    AuthAccountInfo info;
    info.SetAuthAccountInfo(content);
    AuthResultInfo = std::move(info);
}

AccountBannedType SDKAuth::GetCurrentAccountBannedType()
{
    if (!AuthResultInfo || AuthResultInfo->forbid_type.empty()) {
        return AccountBannedType::AccountBannedTypeNone;
    }
    if (AuthResultInfo->forbid_type == "0") {
        return AccountBannedType::AccountBannedTypeTime;
    }
    if (AuthResultInfo->forbid_type == "1") {
        return AccountBannedType::AccountBannedTypePermanent;
    }
    return AccountBannedType::AccountBannedTypeNone;
}

int64_t SDKAuth::GetCurrentAccountBannedTime()
{
    if (!AuthResultInfo || AuthResultInfo->forbid_until == 0) {
        return 0;
    }
    switch (GetCurrentAccountBannedType()) {
    case AccountBannedType::AccountBannedTypeTime:
        return AuthResultInfo->forbid_until;
    case AccountBannedType::AccountBannedTypePermanent:
        return -1;
    default:
        return 0;
    }
}

std::vector<std::string>& SDKAuth::DefaultScope()
{
    return Engine().DefaultScope;
}

const SDKAuthInitparameter* SDKAuth::GetSDKAuthInitialedParameter(Platform platform)
{
    return Engine().GetSDKAuthInitialedParameter(platform);
}

std::string SDKAuth::Token(Platform platform)
{
    const Login::Proxy* proxy = Login::Proxy::POrAndroid(platform);
    return proxy ? proxy->Token : "";
}

std::string SDKAuth::UserId(Platform platform)
{
    const Login::Proxy* proxy = Login::Proxy::POrAndroid(platform);
    return proxy ? proxy->UserId : "";
}

const Login::ChannelProfile& SDKAuth::Profile()
{
    return Login::Proxy::Profile();
}

void SDKAuth::BindAccount(Platform platform, const AuthCallBack& callback, const std::string& extension)
{
    Engine().BindAccount(platform, AuthReports::Once(callback), extension);
}

void SDKAuth::BindAccountV3(SDKAuthInitparameter param, const AuthCallBack& callBack)
{
    Engine().BindAccountV3(std::move(param), AuthReports::Once(callBack));
}

void SDKAuth::FindAccount(const AuthCallBack& callBack)
{
    Engine().FindAccount(AuthReports::Once(callBack));
}

void SDKAuth::AccountFind(const AuthCallBack& callBack)
{
    Engine().AccountFind(AuthReports::Once(callBack));
}

void SDKAuth::GetChannelUserInfo(Platform platform, const AuthCallBack& callback, const Json& extension)
{
    SDKLogin::GetUserInfoWithThirdChannel(
        platform,
        [callback](Login::ResultCode code, const std::string& message, const AuthData& data) {
            callback(code == Login::ResultCode::Error ? AuthV3CallbackCode::AUTH_UNKNOWN_ERROR
                                                      : AuthV3CallbackCode::AUTH_SUCCESS,
                     message, data);
        },
        extension);
}

} // namespace ZUB
