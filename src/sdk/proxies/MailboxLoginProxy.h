#pragma once

#include "sdk/proxies/CodeLoginProxy.h"

namespace ZUB {

/// The log-in by an e-mail address and the code that was mailed to it. Main thread.
class MailboxLoginProxy final : public CodeLoginProxy
{
public:
    static constexpr const char* PREFS_LAST_Mailbox_Address = "mailbox_login_last_key_address";
    static constexpr const char* PREFS_LAST_Mailbox_PASSWORD = "mailbox_login_last_key_password";

    MailboxLoginProxy();

    static bool IsMailAddressValid(const std::string& mailAddress);
    static bool IsMailboxPasswordSaved();
    static std::string GetMailboxAddressSaved(const std::string& defaultValue);
    void SaveMailboxInfo(const std::string& mailAddress, const std::string& password) { Store(mailAddress, password); }

private:
    std::string AddressOf(const SDKAuthInitparameter& param) const override;
    bool IsAddressValid(const std::string& address) const override { return IsMailAddressValid(address); }
    void Verify(const SDKAuthInitparameter& param, const Action<const std::string&, const AuthData&>& answer) override;
};

} // namespace ZUB
