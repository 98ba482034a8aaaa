#include "sdk/proxies/PhoneLoginProxy.h"

#include "sdk/auth/SDKAuthImplement.h"

namespace ZUB {
namespace {

constexpr CodeLoginTexts kTexts{
    .Platform = Login::Platform::Phone,
    .AddressKey = PhoneLoginProxy::PREFS_LAST_Phone_Number,
    .PasswordKey = PhoneLoginProxy::PREFS_LAST_Phone_Password,
    .PasswordMember = "phone_password",
    .IsWhiteSpaceMissing = false,
    .InitNoConfig = "Phone Login init, config is empty.",
    .InitNoConfigConsole = "手机号登陆账号初始化: 账号登录参数没有配置",
    .InitNoAddress = "Phone Login init, phone is empty.",
    .InitNoAddressConsole = "手机号登陆账号初始化: 本地缓存不存在，手机号不能为空",
    .InitInvalidAddress = nullptr,
    .InitInvalidAddressConsole = nullptr,
    .InitNoCode = "Phone Login init, code is empty.",
    .InitNoCodeConsole = "手机号登陆账号初始化: 本地缓存不存在，验证码不能为空。",
    .InitNoGameId = "Phone Login init, game id is empty.Forgot init?",
    .InitNoGameVersion = "Phone Login init, game version is empty.Forgot init?",
    .InitNoClientKey = "Phone Login init, client key is empty.",
    .ConsolePrefix = "手机号登陆账号初始化",
    .LoginNoConfig = "Phone login, config is empty.",
    .LoginNoConfigLog = "手机号登录: 账号登录参数没有配置",
    .IsLoginNoConfigOnConsole = false,
    .LoginNotInitialised = "Phone login,not initialed?",
    .LoginNotInitialisedLog = "Phone Login...not init error",
    .IsRefusalAnError = true,
    .VerifyFailedLog = "Phone Login...error.msg={0} data={1}",
    .VerifyExceptionLog = "Phone Login...error.msg={0}",
    .RefreshNoConfig = "Phone Login refresh token, config is empty.",
    .RefreshNoConfigLog = "Phone Login RefreshAccessToken...params not config",
    .RefreshAlreadySet = "Phone Login refresh token,phone and code param is already set.",
    .RefreshNothingStored = "Not Exit Local Phone Login Data",
};

} // namespace

PhoneLoginProxy::PhoneLoginProxy() : CodeLoginProxy(kTexts) {}

bool PhoneLoginProxy::CheckPassWordIsSaved()
{
    return !StoredPassword(kTexts).empty();
}

std::string PhoneLoginProxy::GetLastPhoneNumberSaved(const std::string& defaultValue)
{
    return StoredAddress(kTexts, defaultValue);
}

std::string PhoneLoginProxy::AddressOf(const SDKAuthInitparameter& param) const
{
    return param.Phone;
}

void PhoneLoginProxy::Verify(const SDKAuthInitparameter& param,
                             const Action<const std::string&, const AuthData&>& answer)
{
    SDKAuthImplement::Instance().VerifyPhoneCode(
        param.Phone, param.Code,
        [answer](AuthV3CallbackCode, const std::string& message, const AuthData& data) { answer(message, data); });
}

} // namespace ZUB
