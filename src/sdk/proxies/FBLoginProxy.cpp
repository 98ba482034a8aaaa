#include "sdk/proxies/FBLoginProxy.h"

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "sdk/auth/SDKAuth.h"
#include "sdk/proxies/FacebookSdk.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"

namespace ZUB {
namespace {

using Login::ResultCode;

std::unique_ptr<FacebookSdk>& Installed()
{
    static std::unique_ptr<FacebookSdk> sdk = std::make_unique<FacebookSdk>();
    return sdk;
}

} // namespace

FacebookSdk& FacebookSdk::Current()
{
    return *Installed();
}

void FacebookSdk::Install(std::unique_ptr<FacebookSdk> sdk)
{
    Installed() = sdk ? std::move(sdk) : std::make_unique<FacebookSdk>();
}

std::string FBLoginProxy::getFbCustomUserId(const std::string& userId)
{
    SdkLog("gFCU");
    try {
        const std::vector<std::string> appIds = FacebookSdk::Current().AppIds();
        std::string id = userId;
        if (appIds.size() > 1) {
            SdkLog("gFCU...if");
            id = userId + ":" + Join("_", appIds);
        }
        SdkLog("gFCU ret:{0}", id);
        return id;
    } catch (...) {
        SdkLog("Exception get fb custom user id.e={0}", CommonUtil::CurrentExceptionMessage());
        return userId;
    }
}

void FBLoginProxy::Init(const LoginCallBack& cb, const std::string& /*arg0*/, const std::string& /*arg1*/,
                        bool /*debugMode*/)
{
    SdkLog("Facebook Start Init!");
    FacebookSdk& sdk = FacebookSdk::Current();
    if (sdk.IsInitialized()) {
        cb(ResultCode::OK, "", AuthData());
        return;
    }
    SdkLog("Facebook FB Init!");
    sdk.Init(
        [cb](bool success, const std::string& message) {
            if (!success) {
                cb(ResultCode::Error, message, AuthData());
                return;
            }
            SdkLog("Facebook FB Init! Success! Start Init Callback");
            cb(ResultCode::OK, "", AuthData());
        },
        [](bool flag) { LogError(Format("{0}", flag)); });
    SdkLog("Facebook End Init!");
}

void FBLoginProxy::Login(const LoginCallBack& cb, bool /*force*/, const std::string& /*pers*/)
{
    const SDKAuthInitparameter* param = SDKAuth::GetSDKAuthInitialedParameter(Login::Platform::Facebook);
    if (!param || !param->InitSuccess) {
        cb(ResultCode::Error, "FB login,Parameter is empty", std::string());
        return;
    }
    std::vector<std::string> perms;
    try {
        perms = Split(param->Permissions.empty() ? kDefaultPermissions : param->Permissions, ';');
    } catch (...) {
        const std::string error = CommonUtil::CurrentExceptionMessage();
        cb(ResultCode::Error, "Exception login FB.e=" + error, error);
        return;
    }
    NormalLogin(perms, cb);
}

void FBLoginProxy::NormalLogin(const std::vector<std::string>& perms, const LoginCallBack& cb)
{
    SdkLog("ZubLog...FB...NormalLogin");
    const Ref<FBLoginProxy> self(this);
    FacebookSdk::Current().LogInWithReadPermissions(perms, [self, cb](const FacebookLoginResult& result) {
        if (FacebookSdk::Current().IsLoggedIn() && !result.AccessToken.empty()) {
            self->TakeToken(result);
            cb(ResultCode::OK, "FB normal login while already login,Error=" + result.Error, std::string());
        } else if (result.IsCancelled) {
            SdkLog("FB normal login,User canceled.");
            cb(ResultCode::Error, "user canceled", std::string());
        } else if (!result.Error.empty() || result.AccessToken.empty()) {
            // Without an error and without a token it is no log-in either.
            cb(ResultCode::Error, "FB normal login, Unknown error=" + result.Error, std::string());
        } else {
            self->TakeToken(result);
            cb(ResultCode::OK, "FB normal login,Error=" + result.Error, std::string());
        }
    });
}

void FBLoginProxy::TakeToken(const FacebookLoginResult& result)
{
    Token = result.AccessToken;
    UserId = getFbCustomUserId(result.UserId);
    Profile().ExpiresTime = std::to_string(result.ExpiryTicks);
    Profile().UserProfile.clear();
}

void FBLoginProxy::RefreshAccessToken(const LoginCallBack& cb, bool /*force*/)
{
    SdkLog("ZubLog...FB...RefreshAccessToken");
    const Ref<FBLoginProxy> self(this);
    FacebookSdk::Current().RefreshCurrentAccessToken([self, cb](const FacebookLoginResult& result) {
        if (FacebookSdk::Current().IsLoggedIn() && !result.AccessToken.empty()) {
            SdkLog("ZubLog...FB...RefreshAccessToken if");
            self->TakeToken(result);
            cb(ResultCode::OK, "FB refresh token while already login,Error=" + result.Error, std::string());
        } else {
            SdkLog("ZubLog...FB...RefreshAccessToken else");
            cb(ResultCode::Error, "FB refresh token with Unknown platform,Error=" + result.Error, std::string());
        }
    });
}

void FBLoginProxy::Logout(const LoginCallBack& cb)
{
    if (FacebookSdk::Current().IsLoggedIn()) {
        FacebookSdk::Current().LogOut();
    }
    cb(ResultCode::OK, "", std::string());
}

void FBLoginProxy::GetUserInfoWithThirdChannel(const LoginCallBack& cb, const Json& /*extension*/)
{
    GetUserInfo(cb);
}

void FBLoginProxy::GetUserInfo(const LoginCallBack& cb)
{
    try {
        GetNormalUserInfo(cb);
    } catch (...) {
        // The request has answered already.
    }
}

void FBLoginProxy::FBGetAPPLinkUrl()
{
    FacebookSdk::Current().GetAppLink([](const std::string& error, const std::string& url) {
        if (!error.empty()) {
            SdkLog("Facebook app link: {0}", error);
            return;
        }
        Profile().AppLinkUrl = url;
    });
}

void FBLoginProxy::GetNormalUserInfo(const LoginCallBack& cb)
{
    SdkLog("ZubLog...FB...GetNormalUserInfo");
    const Ref<FBLoginProxy> self(this);
    const auto answer = [self, cb](const std::string& error, const Json& result) {
        if (!error.empty()) {
            SdkLog("ZubLog...FB...GetNormalUserInfo error");
            cb(ResultCode::Error, "Fail get normal fb user info.Error=" + error, AuthData());
            return;
        }
        SDKAuthChannelUserInfo info;
        try {
            const FacebookSdk& sdk = FacebookSdk::Current();
            info.Token = sdk.CurrentAccessToken();
            info.UserId = sdk.CurrentUserId();
            info.AvatarURL = Concat(FacebookSdk::kGraphHost, "/", info.UserId, "/picture?access_token=", info.Token);
            info.FirstName = result.Get("first_name").Text();
            info.LastName = result.Get("last_name").Text();
            info.Email = result.Get("email").Text();
            info.UserName = info.FirstName + ":" + info.LastName;
            info.JsonString = result.IsObject() ? result.Dump() : "{}";
        } catch (...) {
            const std::string message = CommonUtil::CurrentExceptionMessage();
            SdkLog("ZubLog...FB...GetNormalUserInfo e:{0}", message);
            cb(ResultCode::Error, "Exception get normal fb user info.e=" + message, AuthData());
            return;
        }
        Profile().AvatarURL = info.AvatarURL;
        Profile().Email = info.Email;
        Profile().UserName = info.UserName;
        Profile().UserProfile = info.JsonString;
        SdkLog("ZubLog...FB...GetNormalUserInfo success");
        if (self) {
            self->UserInfo = info;
        }
        cb(ResultCode::OK, "success", info);
    };
    try {
        FacebookSdk::Current().GraphGet("/me?fields=first_name,last_name,email", answer);
    } catch (...) {
        const std::string message = CommonUtil::CurrentExceptionMessage();
        SdkLog("ZubLog...FB...call API exception:{0}", message);
        cb(ResultCode::Error, "FB call API exception = " + message, AuthData());
    }
}

} // namespace ZUB
