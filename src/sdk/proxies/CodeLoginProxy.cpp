#include "sdk/proxies/CodeLoginProxy.h"

#include "base/log/Log.h"
#include "base/text/Strings.h"
#include "engine/platform/Preferences.h"
#include "sdk/auth/SDKAuth.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/login/StoredCredential.h"
#include "sdk/users/SdkUserTable.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"

#include <vector>

namespace ZUB {
namespace {

using Login::ResultCode;

/// The form in which the account service takes the issued password.
std::string TokenOf(const std::string& password)
{
    return Json::Object({{"password", password}}).Dump();
}

} // namespace

bool CodeLoginProxy::IsMissing(const std::string& text) const
{
    return m_Texts.IsWhiteSpaceMissing ? IsBlank(text) : text.empty();
}

void CodeLoginProxy::LogRefusal(const char* line) const
{
    if (m_Texts.IsRefusalAnError) {
        SdkError(line);
    } else {
        SdkLog(line);
    }
}

const SDKAuthInitparameter* CodeLoginProxy::CurrentParam() const
{
    return SDKAuth::GetSDKAuthInitialedParameter(mode);
}

std::string CodeLoginProxy::StoredPassword(const CodeLoginTexts& texts)
{
    RecoverStored(texts);
    return StoredCredential::Load(texts.PasswordKey);
}

std::string CodeLoginProxy::StoredAddress(const CodeLoginTexts& texts, const std::string& defaultValue)
{
    RecoverStored(texts);
    return Preferences::HasKey(texts.AddressKey) ? Preferences::GetString(texts.AddressKey) : defaultValue;
}

void CodeLoginProxy::LoadStored()
{
    RecoverStored(m_Texts);
    UserId = Preferences::GetString(m_Texts.AddressKey);
    Token = StoredCredential::Load(m_Texts.PasswordKey);
}

void CodeLoginProxy::RecoverStored(const CodeLoginTexts& texts)
{
    if (Preferences::HasKey(texts.AddressKey) || !SdkUserTable::HasTable()) {
        return;
    }
    // The preferences lost with their copy, not a log-out, which leaves the address empty: the user table keeps the
    // channel's last log-in too, and its pair is written back.
    const std::optional<std::vector<SDKAuthChannelUserInfo>> entries = SdkUserTable::Ins().GetInfo();
    for (const SDKAuthChannelUserInfo& entry : entries.value_or(std::vector<SDKAuthChannelUserInfo>())) {
        if (entry.LoginType == static_cast<int>(texts.Platform) && !IsBlank(entry.UserId) && !IsBlank(entry.Token)) {
            SdkLog("{0}: the stored log-in is read from the user table", texts.ConsolePrefix);
            Preferences::SetString(texts.AddressKey, entry.UserId);
            StoredCredential::Save(texts.PasswordKey, entry.Token);
            return;
        }
    }
}

void CodeLoginProxy::Store(const std::string& address, const std::string& password)
{
    if (m_Texts.IsWhiteSpaceMissing && (IsBlank(address) || IsBlank(password))) {
        return;
    }
    const std::string token = TokenOf(password);
    Preferences::SetString(m_Texts.AddressKey, address);
    StoredCredential::Save(m_Texts.PasswordKey, token);
    UserId = address;
    Token = token;
    // For the user table, which keeps the pair beside the preferences from this log-in on.
    m_UserInfo = SDKAuthChannelUserInfo{.Token = Token, .UserId = UserId};
}

void CodeLoginProxy::Init(const LoginCallBack& cb, const std::string& /*arg0*/, const std::string& /*arg1*/,
                          bool /*debugMode*/)
{
    const SDKAuthInitparameter* param = CurrentParam();
    if (!param) {
        LogError(m_Texts.InitNoConfigConsole);
        cb(ResultCode::Error, m_Texts.InitNoConfig, std::string());
        return;
    }
    LoadStored();
    const std::string prefix = m_Texts.ConsolePrefix;
    const auto fail = [&cb](const char* message, const std::string& console) {
        LogError(console);
        cb(ResultCode::Error, message, std::string());
    };
    if (IsMissing(UserId) || IsMissing(Token)) {
        if (IsMissing(AddressOf(*param))) {
            return fail(m_Texts.InitNoAddress, m_Texts.InitNoAddressConsole);
        }
        if (m_Texts.InitInvalidAddress && !IsAddressValid(AddressOf(*param))) {
            return fail(m_Texts.InitInvalidAddress, m_Texts.InitInvalidAddressConsole);
        }
        if (IsMissing(param->Code)) {
            return fail(m_Texts.InitNoCode, m_Texts.InitNoCodeConsole);
        }
    }
    const std::optional<SDKAppInfo>& app = V3SDKManager::Instance().appInfo;
    if (!app || IsMissing(app->GameId)) {
        return fail(m_Texts.InitNoGameId, prefix + ": GameId 不能为空, 请先初始化 V3SDKManager");
    }
    if (IsMissing(app->GameVersion)) {
        return fail(m_Texts.InitNoGameVersion, prefix + ": GameVersion 不能为空, 请先初始化 V3SDKManager");
    }
    if (IsMissing(app->ClientKey)) {
        return fail(m_Texts.InitNoClientKey, prefix + ": ClientKey 不能为空");
    }
    cb(ResultCode::OK, "Success", std::string());
}

void CodeLoginProxy::Login(const LoginCallBack& cb, bool /*force*/, const std::string& /*pers*/)
{
    const SDKAuthInitparameter* param = CurrentParam();
    if (!param) {
        if (m_Texts.IsLoginNoConfigOnConsole) {
            LogError(m_Texts.LoginNoConfigLog);
        } else {
            SdkError(m_Texts.LoginNoConfigLog);
        }
        cb(ResultCode::Error, m_Texts.LoginNoConfig, std::string());
        return;
    }
    if (!IsMissing(UserId) && !IsMissing(Token) && IsMissing(AddressOf(*param)) && IsMissing(param->Code)) {
        cb(ResultCode::OK, "", std::string());
        return;
    }
    if (!param->InitSuccess) {
        LogRefusal(m_Texts.LoginNotInitialisedLog);
        cb(ResultCode::Error, m_Texts.LoginNotInitialised, std::string());
        return;
    }
    const std::string address = AddressOf(*param);
    const Ref<CodeLoginProxy> self(this);
    Verify(*param, [self, cb, address](const std::string& message, const AuthData& data) {
        try {
            const Json answer = CommonUtil::String2dict(data.Text());
            const std::string password = answer.Get(self->m_Texts.PasswordMember).Text();
            if (!answer.IsObject() || IsBlank(password)) {
                SdkLog(self->m_Texts.VerifyFailedLog, message, data.ToString());
                cb(ResultCode::Error, message, data);
                return;
            }
            self->Store(address, password);
            SdkLog("{0} verification succeeded", EnumName(self->mode));
            cb(ResultCode::OK, "", data);
        } catch (...) {
            const std::string error = CommonUtil::CurrentExceptionMessage();
            SdkLog(self->m_Texts.VerifyExceptionLog, error);
            cb(ResultCode::Error, error, AuthData());
        }
    });
}

void CodeLoginProxy::RefreshAccessToken(const LoginCallBack& cb, bool /*force*/)
{
    const SDKAuthInitparameter* param = CurrentParam();
    if (!param) {
        LogRefusal(m_Texts.RefreshNoConfigLog);
        cb(ResultCode::Error, m_Texts.RefreshNoConfig, std::string());
        return;
    }
    const bool isNewCredential =
        m_Texts.IsWhiteSpaceMissing ? !IsBlank(AddressOf(*param)) : !AddressOf(*param).empty() && !param->Code.empty();
    if (isNewCredential) {
        SdkLog(m_Texts.RefreshAlreadySet);
        cb(ResultCode::Error, m_Texts.RefreshAlreadySet,
           m_Texts.IsWhiteSpaceMissing ? AuthData() : AuthData(std::string()));
        return;
    }
    LoadStored();
    if (IsMissing(UserId) || IsMissing(Token)) {
        cb(ResultCode::Error, m_Texts.RefreshNothingStored, std::string());
        return;
    }
    m_UserInfo = SDKAuthChannelUserInfo{.Token = Token, .UserId = UserId};
    cb(ResultCode::OK, "", std::string());
}

void CodeLoginProxy::Logout(const LoginCallBack& cb)
{
    UserId.clear();
    Token.clear();
    m_UserInfo.reset();
    Preferences::SetString(m_Texts.AddressKey, "");
    StoredCredential::Save(m_Texts.PasswordKey, "");
    cb(ResultCode::OK, "", AuthData());
}

void CodeLoginProxy::GetUserInfoWithThirdChannel(const LoginCallBack& cb, const Json& /*extension*/)
{
    cb(ResultCode::OK, "success", m_UserInfo ? AuthData(*m_UserInfo) : AuthData());
}

} // namespace ZUB
