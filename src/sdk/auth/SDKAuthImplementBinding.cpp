#include "base/log/Log.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "engine/platform/Device.h"
#include "sdk/auth/SDKAuthImplement.h"
#include "sdk/login/SDKLogin.h"
#include "sdk/records/AccountInfo.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"
#include "sdk/util/Secrets.h"

// Binding a further platform to the account that is logged in, and listing the bound platforms.

namespace ZUB {
namespace {

using Code = AuthV3CallbackCode;
using Login::Platform;
using Login::ResultCode;

constexpr const char* kUserCanceled = "user canceled";

/// A "success" of false, as a flag or as text in any case, is no success: taken for one, a refused link was told as
/// bound.
bool IsConfirmed(const Json& success)
{
    if (success.IsBool()) {
        return success.AsBool();
    }
    const std::string text = success.Text();
    return !text.empty() && !EqualsIgnoreCase(text, "false");
}

} // namespace

void SDKAuthImplement::BindAccount(Platform platform, const AuthCallBack& callback, const std::string& extension)
{
    _bindUser.clear();
    _bindPassword.clear();
    _bindAccountId.clear();
    _bindAccountJWTToken.clear();
    SDKLogin::Init(
        platform,
        [this, platform, callback](ResultCode code, const std::string& msg, const AuthData&) {
            if (code != ResultCode::OK) {
                callback(Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_INIT_ERROR,
                         Format("{0} init error. code={1} message={2}", EnumName(platform), EnumName(code), msg),
                         std::string());
                return;
            }
            RespodnsBindAccountLogin(platform, callback);
        },
        extension);
}

void SDKAuthImplement::BindAccountV3(SDKAuthInitparameter param, const AuthCallBack& callBack)
{
    const Platform platform = param.Platform;
    const std::string boundSns = param.BoundSns;
    InitV3(std::move(param),
           [this, platform, boundSns, callBack](Code code, const std::string& message, const AuthData& data) {
               if (code != Code::AUTH_SUCCESS) {
                   callBack(code, message, data);
                   return;
               }
               _bindUser.clear();
               _bindPassword.clear();
               _bindAccountId.clear();
               _bindAccountJWTToken.clear();
               _boundSns = platform == Platform::Email ? boundSns : "";
               RespodnsBindAccountLogin(platform, callBack);
           });
}

void SDKAuthImplement::RespodnsBindAccountLogin(Platform platform, const AuthCallBack& callback)
{
    SDKLogin::Logout(platform);
    _bindPlatform = platform;
    SDKLogin::Login(
        platform,
        [this, platform, callback](ResultCode code, const std::string& msg, const AuthData& data) {
            LogInfo(Format("RespodnsBindAccountLogin...loginCode: {0}, loginMessage: {1}", EnumName(code), msg));
            if (code == ResultCode::OK) {
                RespondsBindAccountAuthorize(
                    MapChannelPlatform(platform, "RespodnsBindAccountLogin login ccn platform: {0}"), callback);
            } else if (msg == kUserCanceled) {
                SdkLog("third account login failed while user canceled. message = {0} data = {1}", msg,
                       data.ToString());
                callback(Code::AUTH_USER_CANCEL, "Fail response bind account while login fail. loginMsg=" + msg, data);
            } else if (IsErrorCodeMatched(data.Text(), {Code::AUTH_PHONE_LOGIN_CODE_NOT_MATCH})) {
                SdkLog("third account login failed while code not match. message = {0} data = {1}", msg,
                       data.ToString());
                callback(Code::AUTH_PHONE_LOGIN_CODE_NOT_MATCH,
                         "Fail response bind account while login code not matched. loginMsg=" + msg, data);
            } else if (IsErrorCodeMatched(data.Text(), {Code::AUTH_PHONE_LOGIN_ACCOUNT_NOT_EXIST})) {
                SdkLog("third account login failed while account not exist. message = {0} data = {1}", msg,
                       data.ToString());
                callback(Code::AUTH_PHONE_LOGIN_ACCOUNT_NOT_EXIST,
                         "Fail response bind account while login account not exist. loginMsg=" + msg, data);
            } else {
                SdkLog("third account login failed. message = {0} data = {1}", msg, data.ToString());
                callback(Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_LOGIN_ERROR,
                         "Fail response bind account while login fail. loginMsg=" + msg, data);
            }
        },
        false, Extension);
}

void SDKAuthImplement::RespondsBindAccountAuthorize(Platform platform, const AuthCallBack& callback)
{
    const Login::Proxy* proxy = Login::Proxy::POrAndroid(platform);
    _bindUser = proxy ? proxy->UserId : "";
    _bindPassword = proxy ? proxy->Token : "";
    if (_bindUser.empty() || _bindPassword.empty()) {
        LogInfo("Error responds bind account while user id or password empty.");
        callback(Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_PARAMETER_ERROR, "User id or password empty.",
                 std::string());
        return;
    }
    const SDKAuthInitparameter* record = GetSDKAuthInitialedParameter(platform);
    const std::string udid = record && !record->Udid.empty() ? record->Udid : Udid;
    BindAuthorize(
        ClientID(), _bindUser, _bindPassword, udid, platform,
        [this, platform, callback](bool success, const std::string& message, const AuthData& data) {
            LogInfo(Format("BindAuthorize...success: {0}, message: {1}, data: {2}", success, message, data.ToString()));
            if (!success) {
                callback(Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_ERROR,
                         "Fail bind authorize.message=" + message, data);
                return;
            }
            RespondsBindAccountGetCharacterList(platform, data.Text(), callback);
        });
}

void SDKAuthImplement::BindAuthorize(const std::string& clientID, const std::string& user, const std::string& password,
                                     const std::string& udid, Platform platform, const AuthLoginCallBack& callBack,
                                     const std::string& scope)
{
    const bool isAnonymous = platform == Platform::Anonymous;
    const std::string fullUser = isAnonymous ? user : ToLower(EnumName(platform)) + ":" + user;
    const std::string scopes = scope.empty() ? JoinedScope() : scope;
    const TextMap fields{
        {"client_id", clientID},           {"user", fullUser}, {"password", password},      {"scope", scopes},
        {"device_id", Device::UniqueId()}, {"udid", udid},     {"client_key", ClientKey()},
    };
    if (std::ranges::any_of(fields, [](const auto& field) { return field.second.empty(); }) || user.empty()) {
        callBack(false, "param error", std::string());
        return;
    }
    Http2::Post(AuthorizeUrl(isAnonymous ? "/authorize/anonymous" : "/authorize"), Names::ServerName::Auth, fields,
                [platform, callBack](bool success, const std::string& message, const std::string& content) {
                    if (!success) {
                        callBack(false, Format("{0} Authorize error, {1}", EnumName(platform), message), content);
                    } else if (!CommonUtil::String2dict(content).Get("account_id").Text().empty()) {
                        callBack(true, "success", content);
                    } else {
                        callBack(false, "auth error", content);
                    }
                });
}

void SDKAuthImplement::RespondsBindAccountGetCharacterList(Platform platform, const std::string& data,
                                                           const AuthCallBack& callback)
{
    const Json answer = CommonUtil::String2dict(data);
    if (!answer.IsObject() || answer.Members().empty()) {
        callback(Code::AUTHBIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_JSON_ERROR, "Characters dict data empty", data);
        return;
    }
    _bindAccountJWTToken = answer.Get("jwt").Text();
    if (_bindAccountJWTToken.empty()) {
        callback(Code::AUTHBIND_ACCOUNT_THIRD_CHANNEL_JWT_ERROR, "JWT token is empty", data);
        return;
    }
    _bindAccountId = answer.Get("account_id_str").Text();
    if (_bindAccountId.empty()) {
        callback(Code::AUTHBIND_ACCOUNT_THIRD_CHANNEL_JWT_ERROR, "Bind account id empty", data);
        return;
    }
    if (platform != Platform::Facebook) {
        _bindUser = answer.Get("account_name").Text();
    }
    if (_bindUser.empty()) {
        callback(Code::AUTHBIND_ACCOUNT_THIRD_CHANNEL_JWT_ERROR, "Bind user id empty", data);
        return;
    }
    SDKCore::ZUBResuest(
        Names::ServerName::GateWay, "/characters", SDKCore::Method::Post, {{"account_id", _bindAccountId}},
        [this, platform, callback](bool success, const std::string& message, const std::string& result) {
            LogInfo(Format("SDKCore.ZUBResuest(Names.ServerName.GateWay...success: {0}, message: {1}, result: {2}",
                           success, message, Secrets::MaskData(result)));
            if (!success) {
                callback(Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_GET_CHARACTER_LIST_ERROR,
                         "Response fail. message=" + message, result);
                return;
            }
            RespondsBindAccountCheckCharacterList(platform, result, callback);
        },
        {{std::string(SDKCore::JWTTokenKey), SDKCore::CreateJWTToken(_bindAccountJWTToken)}});
}

void SDKAuthImplement::RespondsBindAccountCheckCharacterList(Platform platform, const std::string& data,
                                                             const AuthCallBack& callback)
{
    SdkLog("RespondsBindAccountCheckCharacterList platform = {0} data = {1}", EnumName(platform), data);
    const Json answer = CommonUtil::String2dict(data);
    const std::string errorCode = answer.Get("error_code").Text();
    if (!answer.IsObject() || !errorCode.empty()) {
        callback(Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_GET_CHARACTER_LIST_ERROR, "Error code. errorCode=" + errorCode,
                 data);
        return;
    }
    if (const Json& characters = answer.Get("characters"); characters.IsArray() && !characters.Items().empty()) {
        SdkLog("this third channel {0} has characters.", EnumName(platform));
        callback(Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_HAS_CHARACTERS, "Has characters.", data);
        return;
    }
    RespondsBindAccount(platform, callback);
}

void SDKAuthImplement::RespondsBindAccount(Platform platform, const AuthCallBack& callback)
{
    std::string user = _bindUser;
    if (platform == Platform::Facebook) {
        user = ToLower(EnumName(platform)) + ":" + _bindUser.substr(0, _bindUser.find(':'));
    }
    SDKCore::ZUBAccountRequest(
        Names::ServerName::Auth, "/account_link", SDKCore::Method::Post,
        {{"for_user", "me"}, {"user", user}, {"bound_sns", _boundSns}, {"password", _bindPassword}},
        [callback](bool success, const std::string& message, const std::string& data) {
            LogInfo(Format("SDKCore.ZUBAccountRequest(Names.ServerName.Auth...success: {0}, message:{1}, data: {2}",
                           success, message, Secrets::MaskData(data)));
            if (!success) {
                SdkLog("bind account error. message = {0} data = {1}", message, Secrets::MaskData(data));
                callback(Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_BIND_ERROR,
                         "Response account request fail.message=" + message, data);
                return;
            }
            RespondsBindAccountResult(data, callback);
        });
}

void SDKAuthImplement::RespondsBindAccountResult(const std::string& data, const AuthCallBack& callback)
{
    SdkLog("RespondsBindAccountResult data = {0}", Secrets::MaskData(data));
    const Json success = CommonUtil::String2dict(data).Get("success");
    if (IsConfirmed(success)) {
        callback(Code::AUTH_SUCCESS, "BIND_SUCCESS!", data);
    } else {
        callback(Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_BIND_ERROR,
                 "Responds bind account without success result.result=" + success.Text(), data);
    }
}

void SDKAuthImplement::FindAccount(const AuthCallBack& callBack)
{
    if (IsBlank(CurrentAccountID())) {
        SdkLog("Fail find account while Missing account id.");
        callBack(Code::AUTH_MISSING_PARAMTERS, "Missing account id!", std::string());
        return;
    }
    SDKCore::ZUBAccountRequest(
        Names::ServerName::Auth, "/account/find", SDKCore::Method::Get, {{"account_id", CurrentAccountID()}},
        [callBack](bool success, const std::string& message, const std::string& content) {
            if (!success) {
                // A request that failed has found nothing, which is no answer of the service.
                SdkLog("Fail find account while the request failed. message={0}", message);
                callBack(Code::AUTH_UNKNOWN_ERROR, "Request failed. message=" + message, AccountInfo());
                return;
            }
            try {
                const Json answer = CommonUtil::String2dict(content);
                if (answer.IsObject() && AccountInfo::IsFailureAnswer(answer)) {
                    const std::string code = answer.Get("error_code").Text();
                    SdkLog("Fail find account while response error code.errorCode={0} message={1}", code, message);
                    callBack(Code::AUTH_UNKNOWN_ERROR,
                             Format("Response error code.errorCode={0} message={1}", code, message), AccountInfo());
                    return;
                }
                callBack(Code::AUTH_SUCCESS, "Success!",
                         answer.IsObject() ? AccountInfo::FromJson(answer) : AccountInfo());
            } catch (...) {
                const std::string error = CommonUtil::CurrentExceptionMessage();
                SdkLog("Exception find account e={0} message={1}", error, message);
                callBack(Code::AUTH_UNKNOWN_ERROR,
                         Format("Exception find account! e={0} message={1} data={2}", error, message, content),
                         AccountInfo());
            }
        });
}

void SDKAuthImplement::AccountFind(const AuthCallBack& callBack)
{
    if (CurrentAccountID().empty()) {
        SdkLog("Fail find account while Missing account id.");
        callBack(Code::AUTH_MISSING_PARAMTERS, "Missing account id!", std::string());
        return;
    }
    SDKCore::ZUBAccountRequest(
        Names::ServerName::Auth, "/account/find", SDKCore::Method::Get, {{"account_id", CurrentAccountID()}},
        [callBack](bool, const std::string& message, const std::string& content) {
            SdkLog("AccountFind jsonString = {0}", content);
            const Json answer = CommonUtil::String2dict(content);
            if (answer.IsObject() && AccountInfo::IsFailureAnswer(answer)) {
                callBack(
                    Code::AUTH_UNKNOWN_ERROR,
                    Format("Response error code.errorCode={0} message={1}", answer.Get("error_code").Text(), message),
                    std::vector<ChannelAccount>());
            } else if (answer.IsObject() && answer.Contains("accounts")) {
                callBack(Code::AUTH_SUCCESS, "Success!", ChannelAccount::ListOf(answer.Get("accounts")));
            } else {
                const std::string error = "the answer holds no accounts";
                SdkLog("Exception find account e={0} message={1}", error, message);
                callBack(Code::AUTH_UNKNOWN_ERROR, Format("Exception find account! e={0} message={1}", error, message),
                         std::vector<ChannelAccount>());
            }
        });
}

} // namespace ZUB
