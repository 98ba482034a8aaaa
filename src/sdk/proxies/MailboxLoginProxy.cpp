#include "sdk/proxies/MailboxLoginProxy.h"

#include "base/text/Regex.h"
#include "base/text/Strings.h"
#include "sdk/auth/SDKAuthImplement.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"

namespace ZUB {
namespace {

constexpr CodeLoginTexts kTexts{
    .Platform = Login::Platform::Email,
    .AddressKey = MailboxLoginProxy::PREFS_LAST_Mailbox_Address,
    .PasswordKey = MailboxLoginProxy::PREFS_LAST_Mailbox_PASSWORD,
    .PasswordMember = "email_password",
    .IsWhiteSpaceMissing = true,
    .InitNoConfig = "Mailbox Login init, config is empty.",
    .InitNoConfigConsole = "邮箱登陆账号初始化: 账号登录参数没有配置",
    .InitNoAddress = "Mailbox Login init, mail address is empty.",
    .InitNoAddressConsole = "邮箱登陆账号初始化: 邮箱不能为空",
    .InitInvalidAddress = "Mailbox Login init, mail address is inValid.",
    .InitInvalidAddressConsole = "邮箱登陆账号初始化: 邮箱地址无效",
    .InitNoCode = "Mailbox Login init, code is empty.",
    .InitNoCodeConsole = "邮箱登陆账号初始化: 验证码不能为空",
    .InitNoGameId = "Mailbox Login init, game id is empty.",
    .InitNoGameVersion = "Mailbox Login init, game version is empty.",
    .InitNoClientKey = "Mailbox Login init, client key is empty.",
    .ConsolePrefix = "邮箱登陆账号初始化",
    .LoginNoConfig = "Mailbox login, config is empty.",
    .LoginNoConfigLog = "邮箱登录: 账号登录参数没有配置",
    .IsLoginNoConfigOnConsole = true,
    .LoginNotInitialised = "Mailbox login, init failed.",
    .LoginNotInitialisedLog = "邮箱登录：初始化未完成",
    .IsRefusalAnError = false,
    .VerifyFailedLog = "VerifyMailboxCode failed. msg = {0}, data = {1}",
    .VerifyExceptionLog = "VerifyMailboxCode cause exception. e = {0}",
    .RefreshNoConfig = "Mailbox Login refresh token, config is empty.",
    .RefreshNoConfigLog = "Mailbox Login RefreshAccessToken...params not config",
    .RefreshAlreadySet = "email address has already set, please call normal login",
    .RefreshNothingStored = "Not Exit Local Mailbox Login Data",
};

} // namespace

MailboxLoginProxy::MailboxLoginProxy() : CodeLoginProxy(kTexts) {}

bool MailboxLoginProxy::IsMailAddressValid(const std::string& mailAddress)
{
    if (IsBlank(mailAddress)) {
        return false;
    }
    try {
        static const Regex address(R"(^\w+([-+.]\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*$)");
        return address.IsMatch(mailAddress);
    } catch (...) {
        SdkError("the mail address verify cause exception, e = {0}", CommonUtil::CurrentExceptionMessage());
        return false;
    }
}

bool MailboxLoginProxy::IsMailboxPasswordSaved()
{
    return !IsBlank(StoredPassword(kTexts));
}

std::string MailboxLoginProxy::GetMailboxAddressSaved(const std::string& defaultValue)
{
    return StoredAddress(kTexts, defaultValue);
}

std::string MailboxLoginProxy::AddressOf(const SDKAuthInitparameter& param) const
{
    return param.MailAddress;
}

void MailboxLoginProxy::Verify(const SDKAuthInitparameter& param,
                               const Action<const std::string&, const AuthData&>& answer)
{
    SDKAuthImplement::Instance().VerifyMailboxCode(
        param.MailAddress, param.Code,
        [answer](AuthV3CallbackCode, const std::string& message, const AuthData& data) { answer(message, data); });
}

} // namespace ZUB
