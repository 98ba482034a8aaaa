#include "sdk/proxies/GooglePlayGamesLogin.h"

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "engine/java/Java.h"
#include "sdk/android/AndroidNativeCallback.h"
#include "sdk/auth/SDKAuth.h"
#include "sdk/dispatch/ZubThreadMgr.h"
#include "sdk/util/LogUtil.h"

namespace ZUB {
namespace {

using Login::ResultCode;

void Answer(const LoginCallBack& cb, ResultCode code, const std::string& message, const AuthData& data)
{
    ZubThreadMgr::RunInMainThread([cb, code, message, data] { cb(code, message, data); });
}

/// The result dictionary as the answer carries it: nothing when the log-in ended before it had one.
AuthData DictionaryOf(const Json& result)
{
    return result.IsNull() ? AuthData() : AuthData(result.Dump());
}

/// Calls the Android side; when it is missing or raises, `cb` hears the error.
template <class Call>
void TryAndroid(const char* consoleLine, const LoginCallBack& cb, Call call)
{
    try {
        call();
    } catch (const JavaException& error) {
        LogError(Concat(consoleLine, error.what()));
        Answer(cb, ResultCode::Error, error.what(), std::string());
    }
}

} // namespace

GooglePlayGamesLoginArgs& GooglePlayGamesLoginArgs::SetClientId(const std::string& clientId)
{
    (*this)["id"] = clientId;
    return *this;
}

std::string GooglePlayGamesLoginArgs::GetClientId() const
{
    return GetString("id");
}

JavaObject AndroidGooglePlayGames::Games()
{
    if (!m_Games) {
        m_Games = Java::New(kJavaClass);
    }
    return m_Games;
}

void AndroidGooglePlayGames::Init(const GooglePlayGamesLoginArgs& args, const OnZubSDKFinish<std::string>& callback)
{
    Games().Call("init", Java::CurrentActivity(), Json(static_cast<const JsonObject&>(args)).Dump(),
                 AndroidNativeCallback(callback));
}

void AndroidGooglePlayGames::RequestServerSideAccess(bool forceRefreshToken,
                                                     const OnZubSDKFinish<std::string>& callback)
{
    Games().Call("requestServerSideAccess", Java::CurrentActivity(), forceRefreshToken,
                 AndroidNativeCallback(callback));
}

void AndroidGooglePlayGames::LoadCurrentPlayer(const OnZubSDKFinish<std::string>& callback)
{
    Games().Call("loadCurrentPlayer", Java::CurrentActivity(), AndroidNativeCallback(callback));
}

void AndroidGooglePlayGames::CheckAuthenticated(const OnZubSDKFinish<std::string>& callback)
{
    Games().Call("checkAuthenticated", Java::CurrentActivity(), AndroidNativeCallback(callback));
}

void GooglePlayGamesLogin::Init(const LoginCallBack& cb, const std::string& /*arg0*/, const std::string& /*arg1*/,
                                bool /*debugMode*/)
{
    const SDKAuthInitparameter* param = SDKAuth::GetSDKAuthInitialedParameter(Login::Platform::GooglePlayGames);
    const GooglePlayGamesLoginArgs args(param ? param->Args : JsonObject());
    TryAndroid("Google play games init error.e=", cb, [&] {
        _androidGooglePlayGames.Init(args, [cb](bool, int code, const std::string& message, const std::string& data) {
            Answer(cb, code == Codes::CODE_SUCCEED ? ResultCode::OK : ResultCode::Error, message, data);
        });
    });
}

void GooglePlayGamesLogin::Login(const LoginCallBack& cb, bool /*force*/, const std::string& /*pers*/)
{
    SdkLog("Google play games login.");
    const Ref<GooglePlayGamesLogin> self(this);
    const auto onPlayer = [self, cb](Json result) {
        return [self, cb, result](bool success, int code, const std::string& message, const std::string& data) mutable {
            SdkLog("Finish load current player while login google play games.");
            const std::optional<Json> player = Json::TryParse(data);
            result.Set("id", player && player->IsObject() ? player->Get("id") : Json());
            if (self) {
                self->Finish(success, code, message, result, cb);
            }
        };
    };
    TryAndroid("Google play games login error.e=", cb, [&] {
        _androidGooglePlayGames.RequestServerSideAccess(
            false, [self, cb, onPlayer](bool success, int code, const std::string& message, const std::string& data) {
                if (!self) {
                    return;
                }
                if (code != Codes::CODE_SUCCEED || IsBlank(data)) {
                    SdkLog("Fail login google play games while server side access requested none.");
                    self->Finish(success, code, message, Json(), cb);
                    return;
                }
                SdkLog("Finish request server sidle access before login google play games.");
                TryAndroid("Google play games player error.e=", cb, [&] {
                    self->_androidGooglePlayGames.LoadCurrentPlayer(onPlayer(Json::Object({{"token", data}})));
                });
            });
    });
}

void GooglePlayGamesLogin::Finish(bool success, int code, const std::string& message, const Json& result,
                                  const LoginCallBack& cb)
{
    SdkLog("Finish login google play games.{0} {1} {2}", success, code, message);
    const std::string token = result.Get("token").Text();
    if (code == Codes::CODE_SUCCEED && !IsBlank(token)) {
        UserId = result.Get("id").Text();
        Token = Json::Object({{"server_auth_code", token}}).Dump();
        SdkLog("Succeed login google play games. has id: {0}", !UserId.empty());
        Answer(cb, ResultCode::OK, message, result.Dump());
    } else if (code == Codes::CODE_SUCCEED) {
        SdkLog("Fail login google play games while server auth code invalid.");
        Answer(cb, ResultCode::Error, "server auth code invalid.errMsg=" + message, DictionaryOf(result));
    } else {
        const std::string failure = Format("success={0} errorCode={1} errMsg={2} ", success, code, message);
        SdkLog("Fail login google play games." + failure);
        Answer(cb, ResultCode::Error, failure, DictionaryOf(result));
    }
}

void GooglePlayGamesLogin::Logout(const LoginCallBack& cb)
{
    SdkLog("Google play games logout");
    cb(ResultCode::OK, "", AuthData());
}

void GooglePlayGamesLogin::RefreshAccessToken(const LoginCallBack& cb, bool /*force*/)
{
    cb(ResultCode::Error, "Not support refresh token.GooglePlayGamesLogin", std::string());
}

} // namespace ZUB
