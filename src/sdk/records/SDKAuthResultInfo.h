#pragma once

#include "sdk/login/Platform.h"
#include "sdk/records/AccountGrant.h"
#include "sdk/records/AntiAddictionInfo.h"

#include <optional>

namespace ZUB {

/// The result of the account log-in. Each answer updates it in place.
struct SDKAuthResultInfo : AccountGrant
{
    /// Takes the answer, and notes the platform's user in the user table. What does not parse is logged, and leaves
    /// the record partly filled.
    void SetAuth2Info(Login::Platform platform, const std::string& content);
    /// Takes the eight members that tell the play-time limits. Throws FormatError at the first that is missing or bad.
    void SetPlayTimeLimits(const Json& limits);

    /// None unless the account is named after a phone number, in whatever case.
    std::optional<std::string> GetAccountPhoneNumber() const;
    AntiAddictionInfo GetAntiAddictionInfo() const;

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
