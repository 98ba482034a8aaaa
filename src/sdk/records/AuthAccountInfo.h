#pragma once

#include "sdk/records/AccountGrant.h"

#include <optional>

namespace ZUB {

/// The latest answer of the account service to a log-in, be it a refusal.
struct AuthAccountInfo : AccountGrant
{
    // What does not parse is logged, and leaves the record partly filled.
    void SetAuthAccountInfo(const std::string& content);
    void SetAuth2Info(const Json& dict);

    /// None unless the account is named after a phone number.
    std::optional<std::string> GetAccountPhoneNumber() const;

    std::string account_email;
    std::string acc_create_at;
    std::string phone_password;
    /// "0" for a ban that ends at `forbid_until`, "1" for one that does not end.
    std::string forbid_type;
    int64_t forbid_until = 0;
    /// -1 after an answer without one.
    int error_code = 0;
    std::string error_msg;
};

} // namespace ZUB
