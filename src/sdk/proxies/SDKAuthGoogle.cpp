#include "sdk/proxies/SDKAuthGoogle.h"

#include "base/log/Log.h"
#include "engine/java/Java.h"
#include "sdk/auth/SDKAuthImplement.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/GlobalUtil.h"
#include "sdk/util/LogUtil.h"

#include <algorithm>

namespace ZUB {
namespace {

using Login::ResultCode;

constexpr const char* kSha1Hint = "Please check APP SHA1 signing certificates config and make sure SHA-1 fingerprints "
                                  "are added to the firebase project settings";

/// Calls the wrapper; if it is missing or raises, the pending callback hears the error once, with its message.
template <class Call>
void CallWrapper(const char* consoleLine, LoginCallBack& pending, Call call)
{
    try {
        call(Java::Class(SDKAuthGoogle::kInterfaceClass));
    } catch (const JavaException& error) {
        LogError(Concat(consoleLine, error.what()));
        const LoginCallBack answer = std::exchange(pending, nullptr);
        answer(ResultCode::Error, error.what(), std::string());
    }
}

} // namespace

std::string SDKAuthGoogle::FailureMessage(const std::string& extension)
{
    std::string digits;
    std::ranges::copy_if(extension, std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
    SdkLog("SDKAuthGoogle onLoginResult failed:{0}", digits);
    if (digits == "12501") {
        return "user canceled";
    }
    if (digits == "12500" || digits == "10") {
        return kSha1Hint;
    }
    return extension;
}

JavaObject SDKAuthGoogle::Listener()
{
    const Ref<SDKAuthGoogle> self(this);
    JavaObject listener(kListenerClass);
    listener.Define("onInitResult", [self](bool success, const std::string& message, const std::string& data) {
        SdkLog("SDKAuthGoogle onInitResult:{0}", success);
        if (self) {
            self->isInit = success;
        }
        ThreadManager::RunInMainThread([self, success, message, data] {
            if (self) {
                self->mInitCallback(success ? ResultCode::OK : ResultCode::Error, message, data);
            }
        });
    });
    listener.Define("onLoginResult", [self](bool success, const std::string& id, const std::string& idToken,
                                            const std::string& email, const std::string& extension) {
        ThreadManager::RunInMainThread([self, success, id, idToken, email, extension] {
            if (self) {
                self->OnLogin(success, id, idToken, email, extension);
            }
        });
    });
    listener.Define("onLogoutResult", [self](bool success, const std::string& data) {
        SdkLog("SDKAuthGoogle onLogoutResult:{0}", success);
        ThreadManager::RunInMainThread([self, success, data] {
            if (self) {
                const LoginCallBack answer = std::exchange(self->mLogoutCallback, nullptr);
                answer(success ? ResultCode::OK : ResultCode::Error, data, std::string());
            }
        });
    });
    return listener;
}

void SDKAuthGoogle::Init(const LoginCallBack& cb, const std::string& arg0, const std::string& /*arg1*/,
                         bool /*debugMode*/)
{
    mInitCallback = cb;
    mClientId = arg0.empty() ? SDKAuthImplement::Instance().Extension : arg0;
    SdkLog("SDKAuthGoogle Init");
    mListener = Listener();
    CallWrapper("Google Auth NativeInit error.e=", mInitCallback, [this](const JavaObject& wrapper) {
        wrapper.Call("Initialize", Java::CurrentActivity(), mClientId, mListener);
    });
}

void SDKAuthGoogle::Login(const LoginCallBack& cb, bool force, const std::string& /*pers*/)
{
    mLoginCallback = cb;
    SdkLog("SDKAuthGoogle Login");
    if (!CommonUtil::isGooglePlayServicesAvailable()) {
        const LoginCallBack answer = std::exchange(mLoginCallback, nullptr);
        answer(ResultCode::Error, GlobalUtil::sGoogleServiceNotAvailable, std::string());
        return;
    }
    CallWrapper("Google Auth NativeLogin error: ", mLoginCallback,
                [force](const JavaObject& wrapper) { wrapper.Call("Login", force); });
}

void SDKAuthGoogle::OnLogin(bool success, const std::string& id, const std::string& idToken, const std::string& email,
                            const std::string& extension)
{
    std::string message = extension;
    if (success) {
        SdkLog("SDKAuthGoogle onLoginResult success");
        UserId = id + "@" + mClientId;
        Token = idToken;
        Profile().Email = email;
        SDKAuthChannelUserInfo info{.Token = Token, .UserId = UserId, .Email = email, .JsonString = extension};
        if (const std::optional<Json> profile = Json::TryParse(extension); profile && profile->IsObject()) {
            info.UserName = profile->Get("displayName").Text();
            info.FirstName = profile->Get("givenName").Text();
            info.LastName = profile->Get("familyName").Text();
            info.AvatarURL = profile->Get("photoUrl").Text();
            info.ServerAuthCode = profile->Get(kServerAuthCodeMember).Text();
            Profile().UserName = info.UserName;
            Profile().ServerAuthCode = info.ServerAuthCode;
        }
        m_UserInfo = std::move(info);
    } else {
        message = FailureMessage(extension);
    }
    const LoginCallBack answer = std::exchange(mLoginCallback, nullptr);
    answer(success ? ResultCode::OK : ResultCode::Error, message, std::string());
}

void SDKAuthGoogle::Logout(const LoginCallBack& cb)
{
    if (!isInit) {
        cb(ResultCode::OK, "None initialed.", std::string());
        return;
    }
    mLogoutCallback = cb;
    Token.clear();
    UserId.clear();
    SdkLog("SDKAuthGoogle Logout");
    CallWrapper("Google Auth NativeLogout error: ", mLogoutCallback,
                [](const JavaObject& wrapper) { wrapper.Call("Logout"); });
}

void SDKAuthGoogle::RefreshAccessToken(const LoginCallBack& cb, bool /*force*/)
{
    cb(ResultCode::Error, "Not support refresh token.", std::string());
}

void SDKAuthGoogle::GetUserInfoWithThirdChannel(const LoginCallBack& cb, const Json& /*extension*/)
{
    cb(ResultCode::OK, "success", m_UserInfo ? AuthData(*m_UserInfo) : AuthData());
}

} // namespace ZUB
