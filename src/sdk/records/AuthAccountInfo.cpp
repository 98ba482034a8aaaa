#include "sdk/records/AuthAccountInfo.h"

#include "base/log/Log.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"

namespace ZUB {
namespace {

constexpr std::string_view kPhonePrefix = "phone:";

int64_t ParsedOr(const Json& answer, std::string_view key, int64_t absent)
{
    return answer.Contains(key) ? Parse<int64_t>(answer.Get(key).Text()) : absent;
}

} // namespace

void AuthAccountInfo::SetAuthAccountInfo(const std::string& content)
{
    if (content.empty()) {
        SdkLog("Auth content is null while set auth account info.");
        return;
    }
    try {
        SetAuth2Info(CommonUtil::String2dict(content));
    } catch (...) {
        SdkError("Exception set auth account info.{0}", CommonUtil::CurrentExceptionMessage());
    }
}

void AuthAccountInfo::SetAuth2Info(const Json& dict)
{
    if (!dict.IsObject()) {
        LogError("SetAuth2Info is null");
        return;
    }
    try {
        account_email = dict.Get("account_email").Text();
        acc_create_at = dict.Get("acc_create_at").Text();
        phone_password = dict.Get("phone_password").Text();
        ReadGrant(dict);
        forbid_type = dict.Get("forbid_type").Text();
        forbid_until = ParsedOr(dict, "forbid_until", 0);
        error_code = static_cast<int>(ParsedOr(dict, "error_code", -1));
        if (dict.Contains("error_msg")) {
            error_msg = dict.Get("error_msg").Text();
        }
    } catch (const FormatError& error) {
        LogError(error.what());
    }
}

std::optional<std::string> AuthAccountInfo::GetAccountPhoneNumber() const
{
    if (!account_name.starts_with(kPhonePrefix)) {
        return std::nullopt;
    }
    return Replace(account_name, kPhonePrefix, "");
}

} // namespace ZUB
