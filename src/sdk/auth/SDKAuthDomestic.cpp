#include "base/text/Strings.h"
#include "sdk/auth/AuthReports.h"
#include "sdk/auth/SDKAuth.h"
#include "sdk/auth/SDKAuthImplement.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/login/SDKLogin.h"
#include "sdk/util/LogUtil.h"
#include "sdk/util/ReflectionUtils.h"

#include <any>

// The domestic log-in, and the device queries of the one-click log-in and of WeChat.

namespace ZUB {
namespace {

using Code = AuthV3CallbackCode;
using Login::Platform;
using Login::ResultCode;

constexpr const char* kOneClickClass = "ZUB.OneClickLogin";
constexpr const char* kNoOneClick = "NONE one click login platform registered.";

SDKAuthImplement& Engine()
{
    return SDKAuthImplement::Instance();
}

/// The one-click proxy's method of that name, or no value without the proxy.
std::any OneClick(const char* method, const ReflectionUtils::Arguments& arguments = {})
{
    Login::Proxy* proxy = Login::Proxy::P(Platform::OneClickLogin);
    return proxy ? ReflectionUtils::GetInstance().ExecuteReflection(proxy, kOneClickClass, method, arguments)
                 : std::any();
}

template <class T>
std::optional<T> OneClickValue(const char* method)
{
    const std::any value = OneClick(method);
    const T* result = std::any_cast<T>(&value);
    return result ? std::optional<T>(*result) : std::nullopt;
}

void LoginV3Domestic(Platform platform, const SDKAuth::AuthCallBack& callBack)
{
    SdkLog("Auth platform:{0} LoginV3Domestic", EnumName(platform));
    Engine().RefreshTokenV3Domestic(
        platform,
        [platform, callBack](Code code, const std::string& message, const AuthData& data) {
            if (code == Code::AUTH_PHONE_LOGIN_PASSWORD_INVALID && platform == Platform::Phone) {
                callBack(code, message, data);
            } else if (code == Code::AUTH_SUCCESS) {
                SdkLog("Auth platform:{0} RefreshTokenV3Domestic success", EnumName(platform));
                callBack(code, message, data);
            } else {
                SdkLog("Auth platform:{0} RefreshTokenV3 failed, start AuthImplement LoginV3", EnumName(platform));
                Engine().LoginV3Domestic(platform, callBack);
            }
        },
        Engine().Extension);
}

} // namespace

void SDKAuthImplement::RefreshTokenV3Domestic(Platform platform, const AuthCallBack& callBack,
                                              const std::string& extension)
{
    SdkLog("Auth platform:{0} RefreshTokenV3", EnumName(platform));
    (void)extension;
    SDKLogin::RefreshAccessToken(platform, [this, platform, callBack](ResultCode code, const std::string& msg,
                                                                      const AuthData& data) {
        if (code != ResultCode::OK) {
            SdkLog("Auth platform:{0} RefreshTokenV3 failed, code:{1}, message:{2}, data:{3}", EnumName(platform),
                   EnumName(code), msg, data.ToString());
            callBack(msg == "user canceled" ? Code::AUTH_USER_CANCEL : Code::AUTH_THIRD_CHANNEL_LOGIN_ERROR, msg, data);
            return;
        }
        SdkLog("Auth platform:{0} RefreshTokenV3 Success, start PrivateAuthorize", EnumName(platform));
        PrivateAuthorize(platform,
                         [this, platform, callBack](bool success, const std::string& message, const AuthData& result) {
                             HandleInnerAuthorizeResult(platform, success, message, result, callBack);
                         });
    });
}

void SDKAuthImplement::LoginV3Domestic(Platform platform, const AuthCallBack& callBack)
{
    SdkLog("Auth Platform:{0} LoginV3Domestic", EnumName(platform));
    SDKLogin::Login(
        platform,
        [this, platform, callBack](ResultCode code, const std::string& msg, const AuthData& data) {
            if (code == ResultCode::OK) {
                CurrentPlatform = platform;
                SdkLog("Auth Platform:{0} LoginV3Domestic success, start PrivateAuthorize", EnumName(platform));
                PrivateAuthorize(platform, [this, platform, callBack](bool success, const std::string& message,
                                                                      const AuthData& result) {
                    HandleInnerAuthorizeResult(platform, success, message, result, callBack);
                });
                return;
            }
            SdkLog("Auth Platform:{0} LoginV3Domestic failed, code:{1}, msg:{2}", EnumName(platform), EnumName(code),
                   msg);
            if (msg == "user canceled") {
                callBack(Code::AUTH_USER_CANCEL, msg, data);
            } else if (platform == Platform::Anonymous) {
                SDKAuth::SetAuthAccountInfo(data.Text());
                RespondsLoginError(platform, msg, data.Text(), callBack);
            } else {
                callBack(Code::AUTH_THIRD_CHANNEL_LOGIN_ERROR, msg, data);
            }
        },
        false, Extension);
}

void SDKAuth::LoginDomestic(SDKAuthInitparameter param, const AuthCallBack& callBack)
{
    const AuthCallBack answer = AuthReports::Once(callBack);
    const Platform platform = param.Platform;
    SdkLog("Auth platform:{0} LoginDomestic", EnumName(platform));
    if (!V3SDKManager::Instance().isInit) {
        SdkLog("Auth platform:{0} Fail LoginDomestic,None init?", EnumName(platform));
        answer(Code::AUTH_UNKNOWN_ERROR, "Fail LoginDomestic,None init?", AuthData());
        return;
    }
    Engine().InitV3(param, [param, platform, answer](Code code, const std::string& message, const AuthData& data) {
        SdkLog("Auth platform:{0} LoginDomestic...InitV3 callback, code:{1}, message:{2}", EnumName(platform),
               EnumName(code), message);
        if (code != Code::AUTH_SUCCESS) {
            SdkLog("Auth platform:{0} LoginDomestic...InitV3 failed, code:{1}, message:{2}", EnumName(platform),
                   EnumName(code), message);
            answer(code, message, data);
            return;
        }
        SdkLog("Auth platform:{0} LoginDomestic...InitV3 success, start LoginV3Domestic", EnumName(platform));
        LoginV3Domestic(platform, [param, platform, answer](Code result, const std::string& text, const AuthData& got) {
            SdkLog("Auth platform:{0} LoginV3Domestic...code: {1}, message: {2}, data: {3}", EnumName(platform),
                   EnumName(result), text, got.ToString());
            if (result == Code::AUTH_EMPTY_CHARACTER && platform == Platform::HuaweiHms) {
                BindAnonymousAccount(param, answer);
            } else {
                answer(result, text, got);
            }
        });
    });
}

void SDKAuth::BindAnonymousAccount(SDKAuthInitparameter param, const AuthCallBack& callBack)
{
    SdkLog("BindAnonymousAccount");
    param.Platform = Platform::Anonymous;
    BindAccountV3(std::move(param), callBack);
}

bool SDKAuth::IsWechatAppInstalled()
{
    Login::Proxy* proxy = Login::Proxy::P(Platform::OpenWeixin);
    if (!proxy) {
        return false;
    }
    // The reflective call answers nothing when the type or the method is missing, or when it throws.
    const std::any value =
        ReflectionUtils::GetInstance().ExecuteReflection(proxy, "ZUB.WechatLoginProxy", "IsWechatAppInstalled");
    const bool* installed = std::any_cast<bool>(&value);
    return installed && *installed;
}

void SDKAuth::VerifySelfNumberToken(int timeout, const LoginCallBack& cb)
{
    if (!Login::Proxy::P(Platform::OneClickLogin)) {
        cb(ResultCode::Error, kNoOneClick, AuthData());
        return;
    }
    OneClick("VerifySelfNumberToken", {timeout, cb});
}

void SDKAuth::HideLoginLoading()
{
    OneClick("HideLoginLoading");
}

void SDKAuth::CancelLogin(bool anim, const LoginCallBack& cb)
{
    if (!Login::Proxy::P(Platform::OneClickLogin)) {
        cb(ResultCode::Error, kNoOneClick, AuthData());
        return;
    }
    OneClick("CancelLogin", {anim, cb});
}

bool SDKAuth::IsInsertedSimCard()
{
    return OneClickValue<bool>("IsInsertedSimCard").value_or(false);
}

std::optional<std::string> SDKAuth::GetCurrentCarrierName()
{
    return OneClickValue<std::string>("GetCurrentCarrierName");
}

std::optional<std::string> SDKAuth::GetCurrentMobileNetworkName()
{
    return OneClickValue<std::string>("GetCurrentMobileNetworkName");
}

bool SDKAuth::IsDeviceCellularDataEnable()
{
    return OneClickValue<bool>("IsDeviceCellularDataEnable").value_or(false);
}

} // namespace ZUB
