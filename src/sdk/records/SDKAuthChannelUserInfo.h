#pragma once

#include "sdk/Fwd.h"

#include <cstdint>
#include <string>

namespace ZUB {

/// The user's profile as a log-in channel reports it. It holds secrets, and so has no text form.
struct SDKAuthChannelUserInfo
{
    /// The number of a `Login::Platform`.
    int LoginType = 0;
    /// Unix seconds.
    int64_t LoginTimeStamp = 0;
    std::string Token;
    std::string UserId;
    std::string IdToken;
    std::string ServerAuthCode;
    std::string ExpiresTime;
    std::string RefreshToken;
    std::string AppLinkUrl;
    std::string Email;
    std::string UserName;
    std::string FirstName;
    std::string LastName;
    std::string NickName;
    std::string AvatarURL;
    std::string UserSex;
    std::string UserProfile;
    std::string JsonString;

    bool operator==(const SDKAuthChannelUserInfo&) const = default;
};

} // namespace ZUB
