#pragma once

#include "sdk/login/Proxy.h"
#include "sdk/records/SDKAuthChannelUserInfo.h"

#include <optional>
#include <string>

namespace ZUB {

struct SDKAuthInitparameter;

/// What the mailbox and the phone log-in say and store; they differ in little else.
struct CodeLoginTexts
{
    Login::Platform Platform;
    const char* AddressKey;
    const char* PasswordKey;
    /// The member of the verification's answer that holds the issued password.
    const char* PasswordMember;
    /// Whether white space counts as missing, as it does for the mailbox.
    bool IsWhiteSpaceMissing;

    const char* InitNoConfig;
    const char* InitNoConfigConsole;
    const char* InitNoAddress;
    const char* InitNoAddressConsole;
    /// Null where the address is not checked, as for the phone.
    const char* InitInvalidAddress;
    const char* InitInvalidAddressConsole;
    const char* InitNoCode;
    const char* InitNoCodeConsole;
    const char* InitNoGameId;
    const char* InitNoGameVersion;
    const char* InitNoClientKey;
    const char* ConsolePrefix;
    const char* LoginNoConfig;
    const char* LoginNoConfigLog;
    /// Whether that line goes to the console, as the mailbox's does, or to the SDK's error log.
    bool IsLoginNoConfigOnConsole;
    const char* LoginNotInitialised;
    const char* LoginNotInitialisedLog;
    /// Whether that line and `RefreshNoConfigLog` are errors of the SDK's log, as the phone's are, or plain lines.
    bool IsRefusalAnError;
    /// Formats of the log lines of a refused verification (message, data) and of an error while reading its answer.
    const char* VerifyFailedLog;
    const char* VerifyExceptionLog;
    const char* RefreshNoConfig;
    const char* RefreshNoConfigLog;
    const char* RefreshAlreadySet;
    const char* RefreshNothingStored;
};

/// A log-in through an account of the account service that a verification code proves once; the password that the
/// service then issues stays on the device, encrypted, for the later log-ins. Main thread.
class CodeLoginProxy : public Login::Proxy
{
public:
    void Init(const LoginCallBack& cb, const std::string& arg0, const std::string& arg1, bool debugMode) override;
    void Login(const LoginCallBack& cb, bool force, const std::string& pers) override;
    void Logout(const LoginCallBack& cb) override;
    void RefreshAccessToken(const LoginCallBack& cb, bool force) override;
    void GetUserInfoWithThirdChannel(const LoginCallBack& cb, const Json& extension) override;

protected:
    explicit CodeLoginProxy(const CodeLoginTexts& texts) : Proxy(texts.Platform), m_Texts(texts) {}

    static std::string StoredPassword(const CodeLoginTexts& texts);
    static std::string StoredAddress(const CodeLoginTexts& texts, const std::string& defaultValue);
    /// Where the preferences lost the pair with their copy, puts back the one of the platform's newest entry in the
    /// user table.
    static void RecoverStored(const CodeLoginTexts& texts);
    /// Keeps a verified address and the password that the service issued for it.
    void Store(const std::string& address, const std::string& password);

    /// The address or number that the parameter carries.
    virtual std::string AddressOf(const SDKAuthInitparameter& param) const = 0;
    /// Asked only where the texts name a refusal of an invalid address.
    virtual bool IsAddressValid(const std::string& /*address*/) const { return true; }
    /// Asks the account service to check the code.
    virtual void Verify(const SDKAuthInitparameter& param,
                        const Action<const std::string&, const AuthData&>& answer) = 0;

private:
    bool IsMissing(const std::string& text) const;
    void LogRefusal(const char* line) const;
    const SDKAuthInitparameter* CurrentParam() const;
    void LoadStored();

    const CodeLoginTexts& m_Texts;
    std::optional<SDKAuthChannelUserInfo> m_UserInfo;
};

} // namespace ZUB
