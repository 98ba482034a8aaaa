#pragma once

#include "base/json/Json.h"
#include "sdk/login/Platform.h"

#include <string>
#include <vector>

namespace ZUB {

/// One way to log in to an account.
struct ChannelAccount
{
    /// An entry that is no object gives empty texts.
    static ChannelAccount FromJson(const Json& entry);
    /// None for a value that is no list.
    static std::vector<ChannelAccount> ListOf(const Json& accounts);

    Login::Platform UserType = Login::Platform::Unknown;
    std::string UserTypeString;
    std::string UserName;
    std::string LastLogin;
    std::string CreateTime;
};

/// The platforms that are bound to an account, and what it knows of its owner.
struct AccountInfo
{
    /// What the answer lacks stays empty.
    static AccountInfo FromJson(const Json& answer);
    /// An error code of more than one character marks a refusal.
    static bool IsFailureAnswer(const Json& answer);

    std::vector<ChannelAccount> Accounts;
    std::string IdCard;
    std::string IdName;
    std::string Language;
    std::string Others;
    std::string PhoneNumber;
    std::string Region;
};

} // namespace ZUB
