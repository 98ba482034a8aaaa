#pragma once

#include "online/handler/LoginUserData.h"
#include "sdk/login/Platform.h"

#include <string>
#include <string_view>

namespace QEL {

/// The names of the log-in kinds, as the client keeps them in its preferences, and their mappings.
struct LoginAuthType
{
    static constexpr std::string_view Anonymous = "anonymous";
    static constexpr std::string_view Facebook = "facebook";
    static constexpr std::string_view GooglePlay = "googleplay";
    static constexpr std::string_view GooglePlus = "googleplusv3";
    static constexpr std::string_view WeiXin = "openweixin";
    static constexpr std::string_view QQ = "qq";
    static constexpr std::string_view WeiBo = "weibo";
    static constexpr std::string_view GameCenter = "gamecenter";
    static constexpr std::string_view Apple = "apple";

    /// Any name but "facebook", "googleplusv3" and "apple" is `Anonymous`.
    static ZUB::Login::Platform ToPlatform(std::string_view name);
    /// Any platform but Facebook, Apple and GooglePlusV3 is "anonymous".
    static std::string ToString(ZUB::Login::Platform platform);
    static std::string ToString(SDKLoginType type);
    /// Exact names only; any other is `Unknown`.
    static SDKLoginType ToSDKLoginType(std::string_view name);
};

} // namespace QEL
