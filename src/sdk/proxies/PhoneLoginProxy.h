#pragma once

#include "sdk/proxies/CodeLoginProxy.h"

namespace ZUB {

/// The log-in by a phone number and the code that was texted to it. Main thread.
class PhoneLoginProxy final : public CodeLoginProxy
{
public:
    static constexpr const char* PREFS_LAST_Phone_Number = "phone_login_last_key_number";
    static constexpr const char* PREFS_LAST_Phone_Password = "phone_login_last_key_password";

    PhoneLoginProxy();

    static bool CheckPassWordIsSaved();
    static std::string GetLastPhoneNumberSaved(const std::string& defaultValue);
    void SavePhoneAndPassWord(const std::string& phone, const std::string& password) { Store(phone, password); }

private:
    std::string AddressOf(const SDKAuthInitparameter& param) const override;
    void Verify(const SDKAuthInitparameter& param, const Action<const std::string&, const AuthData&>& answer) override;
};

} // namespace ZUB
