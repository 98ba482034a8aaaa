#pragma once

#include "base/json/Json.h"
#include "sdk/login/Platform.h"

#include <string>

namespace ZUB {

/// What one log-in or binding starts with. Each platform reads only the fields that it needs.
struct SDKAuthInitparameter
{
    /// Leaves out the password, the app key and the verification code.
    std::string ToString() const;

    Login::Platform Platform = Login::Platform::Default;
    /// Goes to the gateway with the query for the account's characters.
    JsonObject ClientInfo;
    std::string Account;
    std::string Password;
    std::string Udid;
    std::string AppId;
    std::string AppKey;
    std::string IsoCountryCode;
    std::string Permissions;
    /// Set by the SDK in its own copy, once the channel has started.
    bool InitSuccess = false;
    std::string Phone;
    /// The verification code that was sent to `Phone` or `MailAddress`.
    std::string Code;
    std::string MailAddress;
    std::string BoundSns;
    std::string RedirectURL;
    std::string UniversalLink;
    OrderedMap<std::string, std::string> Extras;
    JsonObject Args;
};

} // namespace ZUB
