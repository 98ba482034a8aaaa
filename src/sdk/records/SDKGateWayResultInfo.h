#pragma once

#include "sdk/Fwd.h"

#include <cstdint>
#include <string>

namespace ZUB {

/// The result of the character's authorisation at the gateway.
struct SDKGateWayResultInfo
{
    /// Takes the answer, whose token also becomes that of all character requests. What does not parse is logged.
    void SetGateway2Info(const std::string& content);
    /// Holds no token.
    std::string ToString() const;

    std::string character_jwt_token;
    std::string character_id_token;
    std::string account_id;
    std::string data;
    /// Unix seconds.
    int64_t expire_at = 0;
    /// Minutes for which an unchanged push token need not be sent again.
    int64_t device_token_duration = -1;
};

} // namespace ZUB
