#include "sdk/records/AccountInfo.h"

#include "sdk/util/CommonUtil.h"

namespace ZUB {

ChannelAccount ChannelAccount::FromJson(const Json& entry)
{
    ChannelAccount account;
    account.UserTypeString = entry.Get("user_type").Text();
    account.UserType = CommonUtil::GetPlatformFromType(account.UserTypeString);
    account.UserName = entry.Get("user_name").Text();
    account.LastLogin = entry.Get("last_login").Text();
    account.CreateTime = entry.Get("create_time").Text();
    return account;
}

std::vector<ChannelAccount> ChannelAccount::ListOf(const Json& accounts)
{
    std::vector<ChannelAccount> list;
    for (const Json& entry : accounts.Items()) {
        list.push_back(FromJson(entry));
    }
    return list;
}

AccountInfo AccountInfo::FromJson(const Json& answer)
{
    AccountInfo info;
    info.Accounts = ChannelAccount::ListOf(answer.Get("accounts"));
    if (const Json& extra = answer.Get("ext_info"); extra.IsObject()) {
        info.IdCard = extra.Get("idcard").Text();
        info.IdName = extra.Get("idname").Text();
        info.Language = extra.Get("language").Text();
        info.Others = extra.Get("others").Text();
        info.PhoneNumber = extra.Get("phone_num").Text();
        info.Region = extra.Get("region").Text();
    }
    return info;
}

bool AccountInfo::IsFailureAnswer(const Json& answer)
{
    return answer.Get("error_code").Text().size() > 1;
}

} // namespace ZUB
