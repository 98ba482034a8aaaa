#include "sdk/proxies/TwitterLogin.h"

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "engine/java/Java.h"
#include "sdk/auth/SDKAuth.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/util/LogUtil.h"

namespace ZUB {
namespace {

using Login::ResultCode;

} // namespace

void TwitterLogin::Init(const LoginCallBack& cb, const std::string& /*arg0*/, const std::string& /*arg1*/,
                        bool /*debugMode*/)
{
    const SDKAuthInitparameter* param = SDKAuth::GetSDKAuthInitialedParameter(Login::Platform::Twitter);
    _clientId = param ? param->AppId : "";
    _clientSecret = param ? param->AppKey : "";
    _redirectURL = param ? param->RedirectURL : "";
    mInitCallBack = cb;
    const char* missing = _clientId.empty()       ? "Twitter Init error:AppId (Client Id) is Null"
                          : _clientSecret.empty() ? "Twitter Init error:AppKey(Client Secret) is Null"
                          : _redirectURL.empty()  ? "Twitter Init error:RedirectURL is Null"
                                                  : nullptr;
    if (missing) {
        cb(ResultCode::Error, missing, AuthData());
        return;
    }
    ZUBTwitterAndroidInit();
}

void TwitterLogin::ZUBTwitterAndroidInit()
{
    const Ref<TwitterLogin> self(this);
    mListener = JavaObject(kListenerClass);
    mListener.Define("onInitResult", [self](bool success, const std::string& message, const std::string& data) {
        SdkLog("SDKAuthTwitter onInitResult:{0}", success);
        if (self) {
            self->isInit = success;
        }
        ThreadManager::RunInMainThread([self, success, message, data] {
            if (self) {
                self->mInitCallBack(success ? ResultCode::OK : ResultCode::Error, message, data);
            }
        });
    });
    mListener.Define("onLoginResult", [self](bool success, const std::string& message, const std::string& token) {
        ThreadManager::RunInMainThread([self, success, message, token] {
            if (!self) {
                return;
            }
            if (success) {
                SdkLog("SDKAuthTwitter onLoginResult success");
                self->UserId = kUser;
                self->Token = token;
            } else {
                SdkLog("SDKAuthTwitter onLoginResult Failed,message is : {0}", message);
            }
            const LoginCallBack answer = std::exchange(self->mLoginCallBack, nullptr);
            answer(success ? ResultCode::OK : ResultCode::Error, message, std::string());
        });
    });
    try {
        Java::Class(kManagerClass)
            .Call("Initialize", Java::CurrentActivity(), _clientId, _redirectURL, _clientSecret, mListener);
    } catch (const JavaException& error) {
        LogError(Concat("Twitter NativeInit error.e=", error.what()));
        mInitCallBack(ResultCode::Error, error.what(), AuthData());
    }
}

void TwitterLogin::Login(const LoginCallBack& cb, bool /*force*/, const std::string& /*pers*/)
{
    SdkLog("Twitter Start Login...");
    mLoginCallBack = cb;
    ZUBTwitterAndroidLogin();
}

void TwitterLogin::ZUBTwitterAndroidLogin()
{
    if (!isInit) {
        // A wrapper that has not started has nothing to sign in with.
        const LoginCallBack answer = std::exchange(mLoginCallBack, nullptr);
        answer(ResultCode::Error, "Twitter login,not initialed?", std::string());
        return;
    }
    try {
        Java::Class(kManagerClass).Call("Login");
    } catch (const JavaException& error) {
        LogError(Concat("Twitter NativeLogin error: ", error.what()));
        const LoginCallBack answer = std::exchange(mLoginCallBack, nullptr);
        answer(ResultCode::Error, error.what(), std::string());
    }
}

void TwitterLogin::Logout(const LoginCallBack& cb)
{
    mLogOutCallBack = cb;
    cb(ResultCode::OK, "success", std::string());
}

void TwitterLogin::RefreshAccessToken(const LoginCallBack& cb, bool /*force*/)
{
    cb(ResultCode::Error, "Not support refresh token.", std::string());
}

} // namespace ZUB
