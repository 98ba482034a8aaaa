#include "sdk/records/SDKAuthResultInfo.h"

#include "base/log/Log.h"
#include "base/text/Strings.h"
#include "base/time/Clock.h"
#include "sdk/login/Proxy.h"
#include "sdk/records/ReadMember.h"
#include "sdk/users/SdkUserTable.h"
#include "sdk/util/LogUtil.h"

namespace ZUB {
namespace {

constexpr std::string_view kPhonePrefix = "phone:";

/// Notes in the user table who logged in through the platform, as its proxy tells it.
void RememberChannelUser(Login::Platform platform)
{
    Login::Proxy* proxy = Login::Proxy::P(platform);
    if (!proxy) {
        return;
    }
    proxy->GetUserInfoWithThirdChannel(
        [platform](Login::ResultCode code, const std::string& /*message*/, const AuthData& data) {
            SdkLog("GetUserInfoWithThirdChannel...platform: {0}", EnumName(platform));
            if (code != Login::ResultCode::OK) {
                return;
            }
            const auto* user = data.As<SDKAuthChannelUserInfo>();
            if (!user) {
                SdkLog("GetUserInfoWithThirdChannel...Null SDKAuthChannelUserInfo");
                return;
            }
            SDKAuthChannelUserInfo entry = *user;
            entry.LoginType = static_cast<int>(platform);
            entry.LoginTimeStamp = Clock::UnixSeconds();
            SdkUserTable::Ins().UpdateInfo(entry);
        },
        {});
}

} // namespace

void SDKAuthResultInfo::SetAuth2Info(Login::Platform platform, const std::string& content)
{
    const std::optional<Json> read = ReadAnswer(content);
    if (!read) {
        return;
    }
    const Json& answer = *read;
    try {
        ReadGrant(answer);
        ReadMember(answer, "is_cn_player", is_cn_player);
        if (const Json* session = answer.Find("session_id")) {
            anti_session_id = session->Text();
        }
        if (const Json* limits = answer.Find("anti_addiction_info")) {
            SetPlayTimeLimits(*limits);
        }
    } catch (const FormatError& error) {
        LogError(Format("Parse auth info exception {0}", error.what()));
    }
    RememberChannelUser(platform);
}

void SDKAuthResultInfo::SetPlayTimeLimits(const Json& limits)
{
    if (!limits.IsObject()) {
        throw FormatError("anti_addiction_info is no object");
    }
    const auto read = [&limits](std::string_view key, auto& field) {
        if (!limits.Contains(key) || limits.Get(key).IsNull()) {
            throw FormatError(Concat("anti_addiction_info has no ", key));
        }
        ReadMember(limits, key, field);
    };
    read("status", anti_status);
    read("is_adult", anti_is_adult);
    read("play_left_seconds", anti_play_left_seconds);
    read("play_end_at", anti_play_end_at);
    read("fail_count", anti_fail_count);
    read("is_holiday", anti_is_holiday);
    read("status_latest", anti_status_latest);
    read("is_play_allow_time", isPlayAllowTime);
}

std::optional<std::string> SDKAuthResultInfo::GetAccountPhoneNumber() const
{
    const std::string name = Trim(ToLower(account_name));
    if (!name.starts_with(kPhonePrefix)) {
        return std::nullopt;
    }
    return Replace(name, kPhonePrefix, "");
}

AntiAddictionInfo SDKAuthResultInfo::GetAntiAddictionInfo() const
{
    return {.IsChinaPlayer = is_cn_player,
            .Status = static_cast<CertifiedStatus>(anti_status),
            .IsAdult = anti_is_adult,
            .PlayLeftSecond = anti_play_left_seconds,
            .PlayEndAt = anti_play_end_at,
            .SessionId = anti_session_id,
            .FailCount = anti_fail_count,
            .IsHoliday = anti_is_holiday,
            .StatusLatest = static_cast<CertifiedStatus>(anti_status_latest),
            .isPlayAllowTime = isPlayAllowTime};
}

} // namespace ZUB
