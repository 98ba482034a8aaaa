#pragma once

#include "base/text/EnumNames.h"
#include "online/Fwd.h"

#include <string>

namespace QEL {

/// The game's own names of the kinds of log-in.
enum class SDKLoginType
{
    Unknown = 0,
    Facebook = 1,
    GooglePlay = 2,
    GooglePlus = 3,
    WeiXin = 4,
    QQ = 5,
    WeiBo = 6,
    Apple = 7,
};
ENUM_NAMES(SDKLoginType, Unknown, Facebook, GooglePlay, GooglePlus, WeiXin, QQ, WeiBo, Apple)

/// The account and password of a log-in that the game supplies itself: the device's anonymous account.
struct LoginUserData
{
    SDKLoginType loginType = SDKLoginType::Unknown;
    std::string passport;
    std::string password;
};

/// A platform account's user as an outside log-in reports it. Its text form masks the tokens.
struct SDKLoginUserInfo
{
    std::string ToString() const;

    std::string Token;
    std::string UserId;
    std::string UserName;
    std::string AvatarURL;
    std::string ExtraData;
    int ErrCode = 0;
    std::string ErrData;
    std::string ExpiresTime;
    std::string RefreshToken;
    std::string Email;
    std::string UserSex;
};

} // namespace QEL
