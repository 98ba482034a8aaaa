#include "sdk/proxies/LineLoginProxy.h"

#include "sdk/auth/SDKAuth.h"
#include "sdk/auth/SDKAuthImplement.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/proxies/LineSdk.h"
#include "sdk/util/LogUtil.h"

namespace ZUB {
namespace {

using Login::ResultCode;

std::unique_ptr<LineSdk>& Installed()
{
    static std::unique_ptr<LineSdk> sdk = std::make_unique<LineSdk>();
    return sdk;
}

void Answer(const LoginCallBack& cb, ResultCode code, const std::string& message, const AuthData& data)
{
    ThreadManager::RunInMainThread([cb, code, message, data] { cb(code, message, data); });
}

std::string IdTokenOf(const std::string& idToken)
{
    const std::optional<Json> json = Json::TryParse(idToken);
    return json && json->IsObject() ? json->Get("rawString").Text() : idToken;
}

} // namespace

LineSdk& LineSdk::Current()
{
    return *Installed();
}

void LineSdk::Install(std::unique_ptr<LineSdk> sdk)
{
    Installed() = sdk ? std::move(sdk) : std::make_unique<LineSdk>();
}

void LineLoginProxy::Init(const LoginCallBack& cb, const std::string& /*arg0*/, const std::string& /*arg1*/,
                          bool /*debugMode*/)
{
    SdkLog("Line Start Init!");
    const SDKAuthInitparameter* param = SDKAuth::GetSDKAuthInitialedParameter(Login::Platform::Line);
    std::string channelId = param ? param->AppId : "";
    if (channelId.empty()) {
        channelId = SDKAuthImplement::Instance().Extension;
    }
    if (channelId.empty()) {
        SdkLog("Line SDK channelID is empty.");
        cb(ResultCode::Error, "Line SDK channelID is empty.", AuthData());
        return;
    }
    LineSdk::Current().Setup(channelId, param ? param->UniversalLink : "");
    isInit = true;
    cb(ResultCode::OK, "", AuthData());
    SdkLog("Line End Init!");
}

void LineLoginProxy::Login(const LoginCallBack& cb, bool /*force*/, const std::string& /*pers*/)
{
    const Ref<LineLoginProxy> self(this);
    LineSdk::Current().Login({"profile", "openid"}, [self, cb](const LineLoginResult& result) {
        if (!result.IsSuccess) {
            SdkLog("SDKAuthLine Login Failed,code:{0},messgae:{1}", result.ErrorCode, result.ErrorMessage);
            Answer(cb, ResultCode::Error, result.ErrorMessage, std::string());
            return;
        }
        SdkLog("SDKAuthLine Login Success");
        if (self) {
            self->Token = IdTokenOf(result.IdToken);
            self->UserId = result.UserId;
            Profile().ExpiresTime = result.ExpiresIn;
            Profile().UserName = result.DisplayName;
            self->m_UserInfo = SDKAuthChannelUserInfo{.Token = self->Token,
                                                      .UserId = self->UserId,
                                                      .RefreshToken = result.RefreshToken,
                                                      .UserName = result.DisplayName,
                                                      .AvatarURL = result.PictureUrl};
        }
        Answer(cb, ResultCode::OK, "success", std::string());
    });
}

void LineLoginProxy::Logout(const LoginCallBack& cb)
{
    if (!isInit) {
        cb(ResultCode::OK, "None initialed.", std::string());
        return;
    }
    Token.clear();
    UserId.clear();
    LineSdk::Current().Logout(
        [cb](bool success) { Answer(cb, success ? ResultCode::OK : ResultCode::Error, "", AuthData()); });
}

void LineLoginProxy::RefreshAccessToken(const LoginCallBack& cb, bool /*force*/)
{
    constexpr const char* kNotSupported = "ZubLog...Line...RefreshAccessToken not support";
    SdkLog(kNotSupported);
    Answer(cb, ResultCode::Error, kNotSupported, std::string());
}

void LineLoginProxy::GetUserInfoWithThirdChannel(const LoginCallBack& cb, const Json& /*extension*/)
{
    cb(ResultCode::OK, "success", m_UserInfo ? AuthData(*m_UserInfo) : AuthData());
}

} // namespace ZUB
