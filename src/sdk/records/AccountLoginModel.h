#pragma once

#include "base/json/Json.h"
#include "sdk/Fwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ZUB::Model {

/// The play-time limits of an account.
struct AntiAddictionInfo
{
    int Status = 0;
    int StatusLatest = 0;
    bool IsAdult = false;
    int64_t PlayLeftSeconds = 0;
    int64_t PlayEndAt = 0;
    int FailCount = 0;
    bool IsHoliday = false;
    bool IsPlayAllowTime = false;
};

/// The account service's answer to a log-in.
struct AccountLoginModel
{
    /// A missing member keeps its default. Throws FormatError for one that does not convert.
    static AccountLoginModel FromJson(const Json& json);

    std::string AccessToken;
    std::string Jwt;
    std::string IdToken;
    std::string AccountIdStr;
    int64_t AccountId = 0;
    std::string AccountName;
    std::vector<std::string> AllowedScopes;
    int64_t ExpireAt = 0;
    int64_t AccCreateAt = 0;
    bool IsCnPlayer = false;
    std::string SessionId;
    std::optional<Model::AntiAddictionInfo> AntiAddictionInfo;
    bool IsBindPhoneNumber = false;
    std::string ExtInfo;
    std::string PhonePassword;
};

} // namespace ZUB::Model
