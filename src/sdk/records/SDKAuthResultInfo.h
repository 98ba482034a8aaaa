#pragma once

#include "base/json/Json.h"
#include "sdk/Fwd.h"

#include <cstdint>
#include <string>

namespace ZUB {

/// The result of the account log-in.
struct SDKAuthResultInfo
{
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
    bool is_cn_player = false;

    std::string anti_session_id;
    int anti_status = -1;
    bool anti_is_adult = false;
    int64_t anti_play_left_seconds = 0;
    int64_t anti_play_end_at = 0;
    int anti_fail_count = 0;
    bool anti_is_holiday = false;
    int anti_status_latest = -1;
    bool isPlayAllowTime = false;
};

} // namespace ZUB
