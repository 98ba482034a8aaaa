#include "sdk/records/AuthData.h"

#include "sdk/util/Secrets.h"

namespace ZUB {

std::string AuthData::Text() const
{
    const std::string* text = As<std::string>();
    return text ? *text : "";
}

std::string AuthData::ToString() const
{
    if (const std::string* text = As<std::string>()) {
        return Secrets::MaskData(*text);
    }
    if (IsNull()) {
        return "";
    }
    if (const auto* accounts = As<AccountInfo>()) {
        return "AccountInfo of " + std::to_string(accounts->Accounts.size()) + " platforms";
    }
    if (const auto* list = As<std::vector<ChannelAccount>>()) {
        return std::to_string(list->size()) + " platforms";
    }
    if (As<AntiAddictionInfo>()) {
        return "AntiAddictionInfo";
    }
    return "SDKAuthChannelUserInfo";
}

} // namespace ZUB
