#include "sdk/auth/SDKAuthImplement.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "core/settings/ClientSettings.h"
#include "engine/platform/Device.h"
#include "sdk/android/ZubSdk.h"
#include "sdk/auth/AuthReports.h"
#include "sdk/device/Foundation.h"
#include "sdk/eventlog/UploadLogUtil.h"
#include "sdk/gateway/SDKGateway.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/login/SDKLogin.h"
#include "sdk/proxies/LoginProxies.h"
#include "sdk/proxies/MailboxLoginProxy.h"
#include "sdk/proxies/PhoneLoginProxy.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"
#include "sdk/util/ReflectionUtils.h"
#include "sdk/util/Secrets.h"

#include <algorithm>

namespace ZUB {
namespace {

using Code = AuthV3CallbackCode;
using AuthReports::Batch;
using AuthReports::Line;
using Login::Platform;
using Login::ResultCode;

constexpr const char* kUserCanceled = "user canceled";

/// Platforms whose init runs again each time, because their record carries what the player typed or the store.
bool IsInitRepeated(Platform platform)
{
    switch (platform) {
    case Platform::HuaweiHms:
    case Platform::OpenWeixin:
    case Platform::Anonymous:
    case Platform::Phone:
    case Platform::Email:
    case Platform::Android:
    case Platform::XiaoMi:
    case Platform::Oppo:
    case Platform::NineGame:
        return true;
    default:
        return false;
    }
}

/// The extension as a record may carry it: a Facebook permission list as it is, anything else masked.
std::string MaskedExtension(Platform platform, const std::string& extension)
{
    return platform == Platform::Facebook ? extension : Secrets::MaskData(extension);
}

int ErrorCodeOf(const std::string& data)
{
    if (IsBlank(data) || !SDKAuth::AuthResultInfo) {
        return static_cast<int>(Code::AUTH_UNKNOWN_ERROR);
    }
    return SDKAuth::AuthResultInfo->error_code;
}

} // namespace

SDKAuthImplement& SDKAuthImplement::Instance()
{
    static SDKAuthImplement instance;
    return instance;
}

void SDKAuthImplement::Reset()
{
    SDKAuthImplement& auth = Instance();
    auth.Extension.clear();
    auth.Udid.clear();
    auth.DefaultScope = {"auth", "pay", "message"};
    auth.CurrentPlatform = auth.CurrentCcnPlatform = Platform::Unknown;
    auth._bindUser.clear();
    auth._bindPassword.clear();
    auth._bindAccountId.clear();
    auth._bindAccountJWTToken.clear();
    auth._boundSns.clear();
    auth._bindPlatform = Platform::Anonymous;
    auth.mInitializeed.clear();
}

SDKAuthImplement::SDKAuthImplement()
{
    LoginProxies::BootstrapInit();
}

std::string SDKAuthImplement::ClientID() const
{
    return SDKCore::ClientId();
}

std::string SDKAuthImplement::ClientKey() const
{
    const std::optional<SDKAppInfo>& app = V3SDKManager::Instance().appInfo;
    return app ? app->ClientKey : "";
}

std::string SDKAuthImplement::AnonymousUserID() const
{
    const SDKAuthInitparameter* param = GetSDKAuthInitialedParameter(Platform::Anonymous);
    return param ? param->Account : "";
}

std::string SDKAuthImplement::AnonymousPassword() const
{
    const SDKAuthInitparameter* param = GetSDKAuthInitialedParameter(Platform::Anonymous);
    return param ? param->Password : "";
}

std::string SDKAuthImplement::CurrentAccountID() const
{
    return V3SDKManager::Instance().AccountId();
}

std::string SDKAuthImplement::AnonymousDefaultPassword()
{
    return QEL::ClientSettings::Current().AnonymousPassword;
}

std::string SDKAuthImplement::JoinedScope() const
{
    return Join(",", DefaultScope);
}

const SDKAuthInitparameter* SDKAuthImplement::GetSDKAuthInitialedParameter(Platform platform) const
{
    const Platform key = platform == Platform::Unknown ? CurrentPlatform : platform;
    const auto found = mInitializeed.find(key);
    return found == mInitializeed.end() ? nullptr : &found->second;
}

void SDKAuthImplement::SilentRequestLogDataAsync()
{
    Foundation::RequestGoogleAdvertisingIDAsync([](const std::string&) {});
    Foundation::RequestPushInstanceIDAsync([](const std::string&) {});
}

void SDKAuthImplement::InitV3(SDKAuthInitparameter param, const AuthCallBack& callBack)
{
    const Platform platform = param.Platform;
    SdkLog("Auth InitV3, platform:{0}", EnumName(platform));
    Batch(LogAction::SdkLoginInit, param.ToString(), platform);
    if (platform == Platform::Phone && IsBlank(param.Phone) && !PhoneLoginProxy::CheckPassWordIsSaved()) {
        callBack(Code::AUTH_PHONE_LOGIN_NONE_CACHED_ERROR,
                 Format("Init Platform:{0}.phone is empty and none saved phone", EnumName(platform)), std::string());
        return;
    }
    if (platform == Platform::Email && IsBlank(param.MailAddress) && !MailboxLoginProxy::IsMailboxPasswordSaved()) {
        callBack(Code::AUTH_MAILBOX_LOGIN_NONE_CACHED_ERROR,
                 Format("Init Platform:{0}.mail is empty and none saved mail", EnumName(platform)), std::string());
        return;
    }
    if (const SDKAuthInitparameter* stored = GetSDKAuthInitialedParameter(platform);
        stored && stored->InitSuccess && !IsInitRepeated(platform)) {
        SdkLog("Auth InitV3 platform:{0}, already init", EnumName(platform));
        callBack(Code::AUTH_SUCCESS, "Already init.", std::string());
        return;
    }
    if (platform == Platform::Facebook) {
        Extension = param.Permissions;
    } else if (platform == Platform::Android) {
        Extension = Json(param.Args).Dump();
    } else {
        Extension = param.AppKey;
    }
    param.InitSuccess = false;
    mInitializeed.insert_or_assign(platform, param);
    // Set at each log-in rather than once in the process: hooks put back as they stood before the first log-in leave
    // the next log-in's requests their device id all the same.
    Http2::UdidSource = [] {
        const SDKAuthInitparameter* stored = Instance().GetSDKAuthInitialedParameter();
        return stored ? stored->Udid : std::string();
    };
    SdkLog("Auth InitV3, start SDKLogin.Init");
    SDKLogin::Init(platform, [this, platform, callBack](ResultCode code, const std::string& msg, const AuthData& data) {
        if (code != ResultCode::OK) {
            callBack(Code::AUTH_UNKNOWN_ERROR, msg, data);
            return;
        }
        CurrentPlatform = platform;
        mInitializeed.at(platform).InitSuccess = true;
        SilentRequestLogDataAsync();
        callBack(Code::AUTH_SUCCESS, msg, data);
    });
}

void SDKAuthImplement::InitV3(Platform platform, const AuthCallBack& callback, const std::string& extension)
{
    SDKLogin::Init(
        platform,
        [this, platform, callback](ResultCode code, const std::string& msg, const AuthData& data) {
            if (code != ResultCode::OK) {
                callback(Code::AUTH_UNKNOWN_ERROR, msg, data);
                return;
            }
            CurrentPlatform = platform;
            SilentRequestLogDataAsync();
            callback(Code::AUTH_SUCCESS, msg, data);
        },
        extension);
}

Platform SDKAuthImplement::MapChannelPlatform(Platform platform, std::string_view logLine)
{
    CurrentPlatform = platform;
    CurrentCcnPlatform = platform;
    if (platform != Platform::Android) {
        return platform;
    }
    Platform mapped = platform;
    try {
        mapped = ZubSdk::GetPlatformFromCcn(Platform::Android);
    } catch (...) {
        SdkLog("GetPlatformFromCcn failed: {0}", CommonUtil::CurrentExceptionMessage());
    }
    SdkLog(logLine, EnumName(mapped));
    if (mapped != CurrentCcnPlatform) {
        if (const auto found = mInitializeed.find(CurrentCcnPlatform); found != mInitializeed.end()) {
            mInitializeed.insert_or_assign(mapped, found->second);
        }
    }
    CurrentPlatform = mapped;
    return mapped;
}

void SDKAuthImplement::RefreshTokenV3(Platform platform, const AuthCallBack& callBack, const std::string& extension)
{
    SdkLog("Auth platform:{0} RefreshTokenV3", EnumName(platform));
    Batch(LogAction::SdkRefreshToken, MaskedExtension(platform, extension), platform);
    SDKLogin::RefreshAccessToken(platform, [this, platform, callBack](ResultCode code, const std::string& msg,
                                                                      const AuthData& data) {
        if (code != ResultCode::OK) {
            SdkLog("Auth platform:{0} RefreshTokenV3 failed, code:{1}, message:{2}, data:{3}", EnumName(platform),
                   EnumName(code), msg, data.ToString());
            callBack(msg == kUserCanceled ? Code::AUTH_USER_CANCEL : Code::AUTH_THIRD_CHANNEL_LOGIN_ERROR, msg, data);
            return;
        }
        SdkLog("Auth platform:{0} RefreshTokenV3 Success, start PrivateAuthorize", EnumName(platform));
        AuthorizeAfterRefresh(MapChannelPlatform(platform, "refreshAccessToken ccn platform: {0}"), callBack);
    });
}

void SDKAuthImplement::AuthorizeAfterRefresh(Platform platform, const AuthCallBack& callBack)
{
    PrivateAuthorize(
        platform, [this, platform, callBack](bool success, const std::string& message, const AuthData& data) {
            if (!success) {
                SdkLog("Auth platform:{0} RefreshTokenV3...PrivateAuthorize callback failed, message:{1}, data:{2}",
                       EnumName(platform), message, data.ToString());
                RespondsLoginError(platform, message, data.Text(), callBack);
                return;
            }
            SdkLog("Auth platform:{0} RefreshTokenV3...PrivateAuthorize callback success", EnumName(platform));
            if (platform == Platform::Anonymous) {
                callBack(Code::AUTH_SUCCESS, message, data);
            } else {
                CheckTheAccountHasCharacter(CurrentAccountID(), callBack);
            }
        });
}

void SDKAuthImplement::LoginV3(Platform platform, const AuthCallBack& callBack, const std::string& extension,
                               bool queryCharacterWhenLogin, bool needReLogin)
{
    SdkLog("Auth Platform:{0} LoginV3", EnumName(platform));
    Batch(LogAction::SdkLogin, MaskedExtension(platform, extension), platform);
    SDKLogin::Login(
        platform,
        [this, platform, callBack, extension, queryCharacterWhenLogin,
         needReLogin](ResultCode code, const std::string& msg, const AuthData& data) {
            const std::string loginText = Line(EnumName(code), msg, data);
            Batch(LogAction::SdkLoginCallback, loginText, platform);
            if (code == ResultCode::OK) {
                SdkLog("Auth Platform:{0} LoginV3 success, start PrivateAuthorize", EnumName(platform));
                AuthorizeAfterLogin(MapChannelPlatform(platform, "login ccn platform: {0}"), callBack, extension,
                                    queryCharacterWhenLogin, needReLogin, loginText);
                return;
            }
            SdkLog("Auth Platform:{0} LoginV3 failed, code:{1}, msg:{2}", EnumName(platform), EnumName(code), msg);
            if (msg == kUserCanceled) {
                callBack(Code::AUTH_USER_CANCEL, msg, data);
                Batch(LogAction::CpPayInitCallback, loginText, platform);
            } else if (platform == Platform::Anonymous) {
                SDKAuth::SetAuthAccountInfo(data.Text());
                RespondsLoginError(platform, msg, data.Text(), callBack);
            } else {
                RespondsLoginFailure(platform, msg, data, callBack);
                Batch(LogAction::CpPayInitCallback, loginText, platform);
            }
        },
        needReLogin, Extension);
}

void SDKAuthImplement::RespondsLoginFailure(Platform platform, const std::string& message, const AuthData& data,
                                            const AuthCallBack& callBack)
{
    if (IsErrorCodeMatched(data.Text(), {Code::AUTH_PHONE_LOGIN_CODE_NOT_MATCH})) {
        callBack(Code::AUTH_PHONE_LOGIN_CODE_NOT_MATCH, message, data);
    } else if (IsErrorCodeMatched(data.Text(), {Code::AUTH_PHONE_LOGIN_ACCOUNT_NOT_EXIST})) {
        callBack(Code::AUTH_PHONE_LOGIN_ACCOUNT_NOT_EXIST, message, data);
    } else {
        SdkLog("Auth Platform:{0} LoginV3 failed at the channel", EnumName(platform));
        callBack(Code::AUTH_THIRD_CHANNEL_LOGIN_ERROR, message, data);
    }
}

void SDKAuthImplement::AuthorizeAfterLogin(Platform platform, const AuthCallBack& callBack,
                                           const std::string& extension, bool queryCharacterWhenLogin, bool needReLogin,
                                           const std::string& loginText)
{
    PrivateAuthorize(platform, [=, this](bool success, const std::string& message, const AuthData& data) {
        Batch(LogAction::SdkServerAuthorizeCallback, loginText, platform);
        if (!success) {
            SdkLog("Auth Platform:{0} LoginV3...PrivateAuthorize failed, message:{1}, data:{2}", EnumName(platform),
                   message, data.ToString());
            RespondsLoginError(platform, message, data.Text(), callBack, queryCharacterWhenLogin, extension,
                               needReLogin);
            return;
        }
        SdkLog("Auth Platform:{0} LoginV3...PrivateAuthorize success", EnumName(platform));
        if (platform != Platform::Anonymous && queryCharacterWhenLogin) {
            CheckTheAccountHasCharacter(CurrentAccountID(), callBack);
        } else {
            callBack(Code::AUTH_SUCCESS, message, data);
            Batch(LogAction::CpPayInitCallback, loginText, platform);
        }
    });
}

std::string SDKAuthImplement::AuthorizeUrl(std::string_view path)
{
    std::string url = Names::SharedInstance().GetServerUrl(Names::ServerName::Auth) + std::string(path);
    url += Contains(url, "?") ? "&client_id=" : "?client_id=";
    return url + SDKCore::ClientId();
}

std::string SDKAuthImplement::GetUser(Platform platform) const
{
    const Login::Proxy* proxy = Login::Proxy::POrAndroid(platform);
    const Platform named = platform == Platform::OneClickLogin ? Platform::Phone : platform;
    return ToLower(EnumName(named)) + ":" + (proxy ? proxy->UserId : "");
}

std::string SDKAuthImplement::GetPassword(Platform platform) const
{
    const Login::Proxy* proxy = Login::Proxy::POrAndroid(platform);
    const std::string token = proxy ? proxy->Token : "";
    return platform == Platform::Anonymous && token.empty() ? AnonymousDefaultPassword() : token;
}

void SDKAuthImplement::PrivateAuthorize(Platform platform, const AuthLoginCallBack& callBack)
{
    SdkLog("Auth platform:{0} PrivateAuthorize", EnumName(platform));
    Batch(LogAction::SdkServerAuthorize, "", platform);
    const SDKAuthInitparameter* record = GetSDKAuthInitialedParameter(platform);
    const TextMap fields{
        {"client_id", ClientID()},
        {"user", GetUser(platform)},
        {"password", GetPassword(platform)},
        {"scope", JoinedScope()},
        {"device_id", Device::UniqueId()},
        {"udid", record ? record->Udid : ""},
        {"iso_country_code", record && !IsBlank(record->IsoCountryCode) ? record->IsoCountryCode : ""},
        {"bundle_id", Foundation::BundleIdentifier()},
    };
    SdkLog("Auth platform:{0} PrivateAuthorize do post", EnumName(platform));
    Http2::Post(
        AuthorizeUrl("/authorize"), Names::ServerName::Auth, fields,
        [this, platform, callBack, fields](bool success, const std::string& message, const std::string& content) {
            SdkLog("Auth platform:{0} PrivateAuthorize do post finished, success:{1}, msg:{2} content:{3}",
                   EnumName(platform), success, message, Secrets::MaskData(content));
            if (!success) {
                callBack(false,
                         Format("Private authorize request fail. platform= {0}, msg={1}", EnumName(platform), message),
                         AuthData());
                return;
            }
            const bool ok = SetAuth2Info(platform, content);
            callBack(ok, message, content);
            if (platform == Platform::NineGame && Login::Proxy::P(Platform::Android)) {
                ReflectionUtils::GetInstance().ExecuteReflection(
                    Login::Proxy::P(Platform::Android), "ZUB.AndroidLoginProxy", "NotifyNineGameAuthorizeSucceed");
            }
            if (platform == Platform::OneClickLogin) {
                if (Login::Proxy* oneClick = Login::Proxy::P(Platform::OneClickLogin)) {
                    ReflectionUtils::GetInstance().ExecuteReflection(oneClick, "ZUB.OneClickLogin",
                                                                     "NotifyAuthorizeSucceed");
                }
                if (Login::Proxy* android = Login::Proxy::P(Platform::Android)) {
                    ReflectionUtils::GetInstance().ExecuteReflection(android, "ZUB.AndroidLoginProxy",
                                                                     "NotifyOneClickAuthorizeSucceed");
                }
            }
            if (!ok) {
                const std::string failure =
                    Format("Private authorize fail. platform= {0}, msg={1} param={2} content={3}", EnumName(platform),
                           message, Secrets::Mask(Json::ObjectOf(fields)).Dump(), Secrets::MaskData(content));
                SdkLog(failure);
                UploadLogUtil::Instance().UploadCallback(
                    LogAction::CN_ZUB_LOGIN_AUTH, EnumName(Code::AUTH_UNKNOWN_ERROR), failure, EnumName(platform));
            }
        });
}

bool SDKAuthImplement::SetAuth2Info(Platform platform, const std::string& content)
{
    V3SDKManager::Instance().AuthResultInfo.SetAuth2Info(platform, content);
    SDKAuth::SetAuthAccountInfo(content);
    return V3SDKManager::Instance().AccountToken().size() > 1;
}

void SDKAuthImplement::CheckTheAccountHasCharacter(const std::string& accountID, const AuthCallBack& callBack)
{
    SdkLog("CheckTheAccountHasCharacter Instance.CurrentAccountID={0}", CurrentAccountID());
    const AuthCallBack report = [callBack](Code code, const std::string& message, const AuthData& data) {
        callBack(code, message, data);
        Batch(LogAction::CpPayInitCallback, message);
    };
    SDKGateway::CharacterList(
        accountID, [report](bool success, const std::string& message, const std::string& content) {
            if (!success) {
                SdkLog("Character list fail! message={0}", message);
                report(Code::AUTH_UNKNOWN_ERROR, "Character list fail! message=" + message, content);
                return;
            }
            SdkLog("SDKGateway.CharacterList jsonString = {0}", content);
            try {
                const Json answer = CommonUtil::String2dict(content);
                if (!answer.IsObject() || !answer.Contains("characters")) {
                    SdkLog("Get Character list error! message={0}", message);
                    report(Code::AUTH_UNKNOWN_ERROR, "Get Character list error! message=" + message, content);
                } else if (const Json& characters = answer.Get("characters");
                           characters.IsArray() && !characters.Items().empty()) {
                    report(Code::AUTH_SUCCESS, "Has character! message=" + message, content);
                } else {
                    report(Code::AUTH_EMPTY_CHARACTER, "Character list is empty! message=" + message, content);
                }
            } catch (...) {
                SdkLog("CheckTheAccountHasCharacter json error! message={0}", message);
                report(Code::AUTH_UNKNOWN_ERROR, "CheckTheAccountHasCharacter json error! message=" + message, content);
            }
        });
}

void SDKAuthImplement::RespondsLoginError(Platform platform, const std::string& message, const std::string& data,
                                          const AuthCallBack& callBack, bool queryCharacterWhenLogin,
                                          const std::string& extension, bool wasForcedSignIn)
{
    const int code = ErrorCodeOf(data);
    Batch(LogAction::CpPayInitCallback, Line(std::to_string(code), message, data), platform);
    if (code == 5005 || code == 5006 || code == 6014) {
        if (platform == Platform::OneClickLogin) {
            SdkLog("ZUB one click login failed, local password is invalid...");
            LogOutInternal();
            callBack(Code::AUTH_ONE_CLICK_LOGIN_PASSWORD_INVALID, message, data);
        } else if (platform == Platform::Email) {
            LogOutInternal();
            callBack(Code::AUTH_MAILBOX_LOGIN_PASSWORD_INVALID, message, data);
            SdkLog("ZUB Email login failed, local email code is invalid...");
        } else if (platform == Platform::Phone) {
            LogOutInternal();
            callBack(Code::AUTH_PHONE_LOGIN_PASSWORD_INVALID, message, data);
            SdkLog("ZUB Phone login failed,local phone_password is invalid...");
        } else {
            callBack(Code::AUTH_UNKNOWN_ERROR, message, data);
        }
        return;
    }
    if (code == 9006 || code == 9011) {
        callBack(static_cast<Code>(code), message, data);
        return;
    }
    if (platform == Platform::GooglePlusV3 && !wasForcedSignIn) {
        // One forced sign-in per log-in: a second refusal is reported as at every other platform.
        Batch(LogAction::SdkServerAuthorizeCallback, Secrets::MaskData(data), platform);
        LoginV3(platform, callBack, extension, queryCharacterWhenLogin, true);
        return;
    }
    callBack(Code::AUTH_UNKNOWN_ERROR, message, data);
    const std::string failure = "ZUB login failed, message:" + message + ", data:" + Secrets::MaskData(data);
    UploadLogUtil::Instance().UploadCallback(LogAction::CN_ZUB_LOGIN, EnumName(Code::AUTH_UNKNOWN_ERROR), failure,
                                             EnumName(platform));
    SdkLog(failure);
}

bool SDKAuthImplement::IsErrorCodeMatched(const std::string& response,
                                          const std::vector<AuthV3CallbackCode>& targetCodes)
{
    if (targetCodes.empty() || IsBlank(response)) {
        return false;
    }
    try {
        const Json answer = CommonUtil::String2dict(response);
        const Json& code = answer.Get("error_code");
        if (!answer.IsObject() || code.IsNull()) {
            return false;
        }
        return std::ranges::any_of(targetCodes, [&code](AuthV3CallbackCode target) {
            return code.Text() == std::to_string(static_cast<int>(target));
        });
    } catch (...) {
        SdkLog("Exception parse error code matched,e={0} response={1}", CommonUtil::CurrentExceptionMessage(),
               Secrets::MaskData(response));
        return false;
    }
}

void SDKAuthImplement::HandleInnerAuthorizeResult(Platform platform, bool success, const std::string& message,
                                                  const AuthData& result, const AuthCallBack& callBack)
{
    if (!success) {
        SdkLog("Auth Platform:{0} LoginV3...PrivateAuthorize failed, message:{1}, data:{2}", EnumName(platform),
               message, result.ToString());
        RespondsLoginError(platform, message, result.Text(), callBack);
        return;
    }
    SdkLog("Auth Platform:{0} LoginV3...PrivateAuthorize success", EnumName(platform));
    if (platform == Platform::Anonymous) {
        callBack(Code::AUTH_SUCCESS, message, result);
    } else {
        CheckTheAccountHasCharacter(CurrentAccountID(), callBack);
    }
}

void SDKAuthImplement::LogOutEveryProxy()
{
    for (const Platform platform : LoginProxies::Platforms()) {
        SDKLogin::Logout(platform);
    }
}

bool SDKAuthImplement::LogOut(Platform platform)
{
    V3SDKManager::Instance().Logout();
    SDKAuth::AuthResultInfo.reset();
    if (platform == CurrentPlatform) {
        SDKLogin::Logout(platform);
    }
    LogOutEveryProxy();
    return false;
}

void SDKAuthImplement::LogOutV3(const AuthCallBack& callBack)
{
    SDKAuth::AuthResultInfo.reset();
    LogOutInternal(callBack);
}

void SDKAuthImplement::LogOutInternal(const AuthCallBack& callBack)
{
    V3SDKManager::Instance().Logout();
    LogOutEveryProxy();
    callBack(Code::AUTH_SUCCESS, "success", std::string());
}

void SDKAuthImplement::Init_V3(Platform platform, const AuthLoginCallBack& callBack)
{
    SDKLogin::Init(
        platform,
        [this, platform, callBack](ResultCode code, const std::string& msg, const AuthData& data) {
            if (code != ResultCode::OK) {
                callBack(false,
                         Format("请添加登录实现: code={0} platform={1} message={2}", EnumName(code), EnumName(platform),
                                msg),
                         data);
                return;
            }
            SDKLogin::RefreshAccessToken(
                platform, [this, platform, callBack](ResultCode refreshed, const std::string&, const AuthData&) {
                    if (refreshed == ResultCode::OK) {
                        PrivateAuthorize(platform, callBack);
                        return;
                    }
                    SDKLogin::Login(
                        platform,
                        [this, platform, callBack](ResultCode loggedIn, const std::string& message,
                                                   const AuthData& result) {
                            if (loggedIn != ResultCode::OK) {
                                callBack(false,
                                         Format("{0} login error : \n message -> {1} \n data -> {2}",
                                                EnumName(platform), message, result.ToString()),
                                         result);
                                return;
                            }
                            PrivateAuthorize(platform, callBack);
                        },
                        false, "");
                });
        },
        Extension);
}

void SDKAuthImplement::PublicAuthorize(const std::string& clientID, const std::string& user,
                                       const std::string& password, const std::string& udid, Platform platform,
                                       const AuthLoginCallBack& callBack, const std::string& scope)
{
    const bool isAnonymous = platform == Platform::Anonymous;
    const TextMap fields{
        {"client_id", clientID},
        {"user", ToLower(EnumName(platform)) + ":" + user},
        {"password", password},
        {"scope", scope.empty() ? JoinedScope() : scope},
        {"device_id", Device::UniqueId()},
        {"udid", udid},
    };
    SdkLog("Auth platform:{0} PublicAuthorize", EnumName(platform));
    Http2::Post(AuthorizeUrl(isAnonymous ? "/authorize/anonymous" : "/authorize"), Names::ServerName::Auth, fields,
                [platform, callBack](bool success, const std::string& message, const std::string& content) {
                    // The service refuses with an answer of its own, which holds no token.
                    if (success && CommonUtil::String2dict(content).Get("jwt").Text().empty()) {
                        success = false;
                    }
                    if (success) {
                        callBack(true, "success", content);
                    } else {
                        callBack(false, Format("{0} Authorize error, {1}", EnumName(platform), message), content);
                    }
                });
}

} // namespace ZUB
