/*
 * Each log-in step looks up the platform's proxy and hands it a callback that wraps the caller's;
 * the answer comes back through that wrapper, which logs it, passes it on and may report an error
 * to the collector. A constant for each operation carries the texts that differ, so one lookup and
 * one wrapper serve them all. The set-up of a channel's SDK goes its own way, because its callback
 * carries no data and its failures are only logged.
 */
#include "sdk/login/SDKLogin.h"

#include "base/text/Format.h"
#include "sdk/eventlog/UploadLogUtil.h"
#include "sdk/util/GlobalUtil.h"
#include "sdk/util/LogUtil.h"
#include "sdk/util/Secrets.h"

namespace ZUB {
namespace {

using Login::Proxy;
using Login::ResultCode;

/// What differs between the operations: their names in the log and at the collector.
struct Operation
{
    const char* StartLine;
    const char* Name;
    const char* Action;
};

// Wrappers refer to these constants for as long as a platform takes to answer, and IsReported
// compares their addresses. So pass the constants themselves, not a copy.
constexpr Operation kInit{"SDKLogin third sdk platform:{0} init", "init", LogAction::CN_CHANNEL_LOGIN_INIT};
constexpr Operation kLogin{"SDKLogin Platform:{0} Login", "Login", LogAction::CN_CHANNEL_LOGIN};
constexpr Operation kLogout{"SDKLogin Platform:{0} Logout", "Logout", LogAction::CN_CHANNEL_LOGOUT};
constexpr Operation kRefresh{"SDKLogin third sdk platform:{0} RefreshAccessToken", "RefreshAccessToken",
                             LogAction::CN_CHANNEL_REFRESH_TOKEN};
constexpr Operation kUserInfo{"SDKLogin Platform:{0} GetUserInfoWithThirdChannel", "GetUserInfoWithThirdChannel",
                              LogAction::CN_CHANNEL_GET_USER_INFO};

void Report(const Operation& operation, Login::Platform platform, const std::string& message)
{
    // Masked here, so that callers can pass the raw text, which IsReported needs for its
    // comparison.
    UploadLogUtil::Instance().UploadCallback(operation.Action, EnumName(ResultCode::Error), Secrets::MaskText(message),
                                             EnumName(platform));
}

/// Two refusals of a refresh are expected: the Google sign-in cannot refresh, and a device account that is not the
/// configured one is simply not there.
bool IsReported(const Operation& operation, Login::Platform platform, const std::string& message)
{
    if (&operation != &kRefresh) {
        return true;
    }
    // So a refresh that fails on Facebook is reported with whatever message, one on Anonymous only
    // if the message is another than this.
    return platform != Login::Platform::GooglePlusV3 &&
           !(platform == Login::Platform::Anonymous && message == GlobalUtil::sAnonymousNotMatched);
}

LoginCallBack Wrap(const Operation& operation, Login::Platform platform, LoginCallBack cb)
{
    return [&operation, platform, cb = std::move(cb)](ResultCode code, const std::string& msg, const AuthData& data) {
        SdkLog(Concat("SDKLogin third sdk platform:{0} ", operation.Name, " finished, code:{1}, msg:{2}"),
               EnumName(platform), EnumName(code), Secrets::MaskText(msg));
        // The caller gets the message unmasked and before the report goes out; an exception from
        // its callback would skip the report.
        cb(code, msg, data);
        if (code == ResultCode::Error && IsReported(operation, platform, msg)) {
            Report(operation, platform, msg);
        }
    };
}

/// The platform's proxy; without one the caller hears the failure, and null is returned.
Proxy* Find(const Operation& operation, Login::Platform platform, const LoginCallBack& cb)
{
    SdkLog(operation.StartLine, EnumName(platform));
    if (Proxy* proxy = Proxy::P(platform)) {
        return proxy;
    }
    // Concat only joins the operation's name in. The placeholder {0} survives that, and Format
    // fills it with the platform.
    const std::string message = Format(
        Concat("SDKLogin third sdk platform:{0} ", operation.Name, " error:method does not exist"), EnumName(platform));
    SdkLog(message);
    // Runs inside the caller's own call, so the caller must be ready for an answer before the step
    // returns.
    cb(ResultCode::Error, message, std::string());
    Report(operation, platform, message);
    return nullptr;
}

} // namespace

void SDKLogin::InitSDK(Platform platform, const ExitCallBack& cb)
{
    SdkLog("third sdk platform:{0} InitSDK", EnumName(platform));
    Proxy* proxy = Proxy::P(platform);
    if (!proxy) {
        const std::string message =
            Format("third sdk platform:{0} InitSDK error:method does not exist", EnumName(platform));
        SdkLog(message);
        cb(ResultCode::Error, message);
        return;
    }
    // Captures copies, since the proxy may keep the callback and use it after this call has
    // returned.
    proxy->InitSDK([platform, cb](ResultCode code, const std::string& msg) {
        SdkLog("third sdk platform:{0} InitSDK finished, code:{1}, msg:{2}", EnumName(platform), EnumName(code),
               Secrets::MaskText(msg));
        cb(code, msg);
    });
}

void SDKLogin::Init(Platform platform, const LoginCallBack& cb, const std::string& arg0, const std::string& arg1)
{
    // On null, Find has already answered the caller, so nothing is left to do. The steps below
    // rely on the same.
    if (Proxy* proxy = Find(kInit, platform, cb)) {
        proxy->Init(Wrap(kInit, platform, cb), arg0, arg1, false);
    }
}

void SDKLogin::Login(Platform platform, const LoginCallBack& cb, bool force, const std::string& pers)
{
    if (Proxy* proxy = Find(kLogin, platform, cb)) {
        proxy->Login(Wrap(kLogin, platform, cb), force, pers);
    }
}

void SDKLogin::Logout(Platform platform, const LoginCallBack& cb)
{
    if (Proxy* proxy = Find(kLogout, platform, cb)) {
        proxy->Logout(Wrap(kLogout, platform, cb));
    }
}

void SDKLogin::RefreshAccessToken(Platform platform, const LoginCallBack& cb, bool force)
{
    if (Proxy* proxy = Find(kRefresh, platform, cb)) {
        proxy->RefreshAccessToken(Wrap(kRefresh, platform, cb), force);
    }
}

void SDKLogin::GetUserInfoWithThirdChannel(Platform platform, const LoginCallBack& cb, const Json& extension)
{
    if (Proxy* proxy = Find(kUserInfo, platform, cb)) {
        proxy->GetUserInfoWithThirdChannel(Wrap(kUserInfo, platform, cb), extension);
    }
}

} // namespace ZUB
