#pragma once

#include "base/text/EnumNames.h"
#include "sdk/Fwd.h"

namespace ZUB::Login {

/// The ways to log in. Both names and numbers are stored and sent.
enum class Platform
{
    Default = 0,
    Facebook = 1,
    Apple = 2,
    GooglePlusV3 = 3,
    HuaweiHms = 4,
    OpenWeixin = 5,
    Anonymous = 7,
    Phone = 8,
    Email = 9,
    Line = 10,
    Twitter = 11,
    OneClickLogin = 12,
    GooglePlayGames = 13,
    Android = 14,
    XiaoMi = 15,
    Oppo = 16,
    NineGame = 17,
    Unknown = 18,
};
ENUM_NAMES(Platform, Default, Facebook, Apple, GooglePlusV3, HuaweiHms, OpenWeixin, Anonymous, Phone, Email, Line,
           Twitter, OneClickLogin, GooglePlayGames, Android, XiaoMi, Oppo, NineGame, Unknown)

} // namespace ZUB::Login
