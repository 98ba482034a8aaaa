#pragma once

#include "base/json/Json.h"
#include "sdk/Fwd.h"

#include <cstdint>
#include <string>

namespace ZUB {

/// The part of the account service's answer to a log-in that both account records keep.
struct AccountGrant
{
    /// Holds no token.
    std::string ToString() const;

    /// The account token.
    std::string jwt;
    std::string account_id_str;
    int64_t account_id = 0;
    std::string account_name;
    JsonArray allowed_scopes;
    /// Unix seconds.
    int64_t expire_at = 0;
    std::string ext_info;
    bool IsBindPhone = false;

protected:
    /// Overwrites all texts, and the other fields that the answer has. Throws FormatError at the first bad one.
    void ReadGrant(const Json& answer);
};

} // namespace ZUB
