#include "sdk/proxies/AndroidLoginProxy.h"

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "engine/platform/Preferences.h"
#include "sdk/android/DesktopAndroid.h"
#include "sdk/android/ZubSdk.h"
#include "sdk/auth/SDKAuth.h"
#include "sdk/auth/SDKAuthImplement.h"
#include "sdk/dispatch/ZubThreadMgr.h"
#include "sdk/login/StoredCredential.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"
#include "sdk/util/Secrets.h"

namespace ZUB {
namespace {

using Login::Platform;
using Login::ResultCode;

void Answer(const LoginCallBack& cb, ResultCode code, const std::string& message, const AuthData& data = {})
{
    ZubThreadMgr::RunInMainThread([cb, code, message, data] { cb(code, message, data); });
}

/// A listener whose two callbacks answer success with `okMessage` and failure with the channel's text.
JavaObject SimpleListener(const char* javaInterface, const char* okMethod, const char* okMessage,
                          const LoginCallBack& cb)
{
    JavaObject listener(javaInterface);
    listener.Define(okMethod, [cb, okMessage] { Answer(cb, ResultCode::OK, okMessage); });
    listener.Define("onFailed", [cb](const std::string& msg) { Answer(cb, ResultCode::Error, msg); });
    return listener;
}

enum class Logged
{
    No,
    Yes,
};

/// Calls the channel SDK; without one, or when it raises, `cb` hears the failure.
void CallChannel(ZubSdk::Action action, const JavaObject& listener, const char* failure, const LoginCallBack& cb,
                 Logged logged = Logged::Yes)
{
    try {
        if (!ZubSdk::Call(action, listener)) {
            Answer(cb, ResultCode::Error, DesktopAndroid::kNotAvailable);
        }
    } catch (const JavaException& error) {
        if (logged == Logged::Yes) {
            SdkLog("{0}{1}", failure, error.what());
        }
        Answer(cb, ResultCode::Error, failure + std::string(error.what()));
    }
}

/// The error of a log-in whose credentials have no proxy to go to.
std::string NoHolder(Platform platform)
{
    const std::string message = Format("no proxy keeps the credentials of {0}", EnumName(platform));
    SdkError("{0}", message);
    return message;
}

} // namespace

Login::Proxy* AndroidLoginProxy::HolderOf(Platform platform)
{
    return Login::Proxy::POrAndroid(platform);
}

void AndroidLoginProxy::Init(const LoginCallBack& cb, const std::string& /*arg0*/, const std::string& /*arg1*/,
                             bool /*debugMode*/)
{
    CallChannel(ZubSdk::Action::LoginInit,
                SimpleListener("com.k8zzub.listener.ILoginInitListener", "onSuccess", "Login init succeed.", cb),
                "Exception init android login.e=", cb);
}

void AndroidLoginProxy::Login(const LoginCallBack& cb, bool /*force*/, const std::string& pers)
{
    SdkLog("AndroidLoginProxy...Login, pers: {0}", Secrets::MaskText(pers));
    const Ref<AndroidLoginProxy> self(this);
    JavaObject listener("com.k8zzub.listener.ILoginListener");
    listener.Define("onSuccess", [self, cb](const JavaObject& userInfo) {
        ZubThreadMgr::RunInMainThread([self, cb, userInfo] {
            if (self) {
                self->OnLogin(userInfo, cb);
            }
        });
    });
    listener.Define("onFailed", [cb](const std::string& message) {
        Answer(cb, ResultCode::Error, "login fail message: " + message, std::string());
    });
    listener.Define("onCancel", [cb] { Answer(cb, ResultCode::Error, "login cancel", std::string()); });
    // The extra info tells the channel which kind of account signs in; without it the account could land under
    // another platform, so the log-in fails.
    try {
        ZubSdk::Call(ZubSdk::Action::SetLoginExtraInfo, pers);
    } catch (const JavaException& error) {
        SdkLog("Exception login android.e={0}", error.what());
        Answer(cb, ResultCode::Error, "Exception login android.e=" + std::string(error.what()));
        return;
    }
    CallChannel(ZubSdk::Action::Login, listener, "Exception login android.e=", cb);
}

void AndroidLoginProxy::OnLogin(const JavaObject& userInfo, const LoginCallBack& cb)
{
    try {
        Platform platform = ZubSdk::GetPlatformFromCcn(Platform::Unknown);
        SdkLog("ZubLoginListener...onSuccess...platform: {0}", EnumName(platform));
        const auto token = userInfo.Call<std::string>("getToken");
        if (platform == Platform::OpenWeixin) {
            GetWechatAccessToken(token, cb);
            return;
        }
        if (!Login::Proxy::P(platform)) {
            SdkLog("Proxies has no {0}", EnumName(platform));
            platform = Platform::Android;
        }
        Login::Proxy* holder = HolderOf(platform);
        if (!holder) {
            cb(ResultCode::Error, NoHolder(platform), AuthData());
            return;
        }
        holder->Token = token;
        holder->UserId = userInfo.Call<std::string>("getUid");
        cb(ResultCode::OK, "login success", token);
    } catch (const JavaException& error) {
        cb(ResultCode::Error, "Exception login android.e=" + std::string(error.what()), AuthData());
    }
}

void AndroidLoginProxy::GetWechatAccessToken(const std::string& code, const LoginCallBack& loginCallBack)
{
    SdkLog("ZubLoginListener...onSuccess...GetWechatAccessToken");
    const SDKAuthInitparameter* param = SDKAuth::GetSDKAuthInitialedParameter(Platform::Android);
    SDKAuthImplement& engine = SDKAuthImplement::Instance();
    engine.BindAuthorize(
        engine.ClientID(), "AUTH_BY_CODE", code, param ? param->Udid : "", Platform::OpenWeixin,
        [loginCallBack](bool success, const std::string& message, const AuthData& data) {
            SdkLog("GetWechatAccessToken success:{0}, message:{1}", success, message);
            const std::string extra = success ? CommonUtil::String2dict(data.Text()).Get("ext_info").Text() : "";
            if (extra.size() <= 1) {
                loginCallBack(ResultCode::Error, message, data);
                return;
            }
            const Json info = CommonUtil::String2dict(extra);
            Login::Proxy* holder = HolderOf(Platform::OpenWeixin);
            if (!holder) {
                loginCallBack(ResultCode::Error, NoHolder(Platform::OpenWeixin), data);
                return;
            }
            holder->UserId = info.Get("openid").Text();
            holder->Token = info.Get("access_token").Text();
            const bool isUsable = holder->UserId.size() > 1 && holder->Token.size() > 1;
            loginCallBack(isUsable ? ResultCode::OK : ResultCode::Error, message, data);
        },
        Join(",", engine.DefaultScope));
}

void AndroidLoginProxy::RefreshAccessToken(const LoginCallBack& cb, bool /*force*/)
{
    const std::string extension = SDKAuthImplement::Instance().Extension;
    SdkLog("AndroidLoginProxy...RefreshAccessToken, pers: {0}", Secrets::MaskText(extension));
    try {
        ZubSdk::Call(ZubSdk::Action::SetLoginExtraInfo, extension);
    } catch (const JavaException& error) {
        SdkLog("Exception refresh android login access token.e={0}", error.what());
        Answer(cb, ResultCode::Error, "Exception refresh android login access token.e=" + std::string(error.what()));
        return;
    }
    const Json args = CommonUtil::String2dict(extension);
    if (args.IsObject() && args.Get("login_type").Text() == EnumName(Platform::OneClickLogin)) {
        Login::Proxy* holder = HolderOf(Platform::OneClickLogin);
        if (!holder) {
            Answer(cb, ResultCode::Error, NoHolder(Platform::OneClickLogin));
            return;
        }
        holder->UserId = Preferences::GetString(PREFS_LAST_ONE_CLICK_ADDRESS);
        holder->Token = StoredCredential::Load(PREFS_LAST_ONE_CLICK_PASSWORD);
        SdkLog("One click login RefreshAccessToken...user: {0}", holder->UserId);
        if (IsBlank(holder->UserId) || IsBlank(holder->Token)) {
            SdkLog("One click login RefreshAccessToken...failed, msg:Not Exit Local one click login data");
            Answer(cb, ResultCode::Error, "Not Exit Local one click login data");
        } else {
            SdkLog("One click login RefreshAccessToken...success");
            Answer(cb, ResultCode::OK, "Token refreshed.", holder->Token);
        }
        return;
    }
    JavaObject listener("com.k8zzub.listener.ILoginRefreshTokenListener");
    listener.Define("onTokenRefreshed",
                    [cb](const std::string& data) { Answer(cb, ResultCode::OK, "Token refreshed.", data); });
    listener.Define("onFailed", [cb](const std::string& msg) { Answer(cb, ResultCode::Error, msg); });
    CallChannel(ZubSdk::Action::LoginRefreshToken, listener, "Exception refresh android login access token.e=", cb);
}

void AndroidLoginProxy::Logout(const LoginCallBack& cb)
{
    CallChannel(ZubSdk::Action::Logout,
                SimpleListener("com.k8zzub.listener.ILogoutListener", "onSuccess", "LoginOut succeed.", cb),
                "Exception logout android.e=", cb, Logged::No);
}

void AndroidLoginProxy::NotifyOneClickAuthorizeSucceed()
{
    SdkLog("AndroidLogin NotifyOneClickAuthorizeSucceed");
    if (!SDKAuth::AuthResultInfo) {
        return;
    }
    SaveOneClickLoginInfo(SDKAuth::AuthResultInfo->GetAccountPhoneNumber().value_or(""),
                          SDKAuth::AuthResultInfo->phone_password);
}

void AndroidLoginProxy::SaveOneClickLoginInfo(const std::string& accountAddress, const std::string& password)
{
    if (IsBlank(accountAddress) || IsBlank(password)) {
        return;
    }
    const std::string token = Json::Object({{"password", password}}).Dump();
    Preferences::SetString(PREFS_LAST_ONE_CLICK_ADDRESS, accountAddress);
    StoredCredential::Save(PREFS_LAST_ONE_CLICK_PASSWORD, token);
    Login::Proxy* holder = HolderOf(Platform::OneClickLogin);
    if (!holder) {
        NoHolder(Platform::OneClickLogin);
        return;
    }
    holder->UserId = accountAddress;
    holder->Token = token;
}

void AndroidLoginProxy::NotifyNineGameAuthorizeSucceed()
{
    SdkLog("AndroidLogin NotifyNineGameAuthorizeSucceed");
    const std::string prefix = ToLower(EnumName(Platform::NineGame)) + ":";
    const std::string name = SDKAuth::AuthResultInfo ? SDKAuth::AuthResultInfo->account_name : "";
    const std::string uid = name.starts_with(prefix) ? Replace(name, prefix, "") : "";
    SdkLog("nine game uid: {0}", uid);
    ZubSdk::SetUserInfoUid(uid);
}

} // namespace ZUB
