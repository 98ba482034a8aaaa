#include "online/login/LoginAuthType.h"

#include <array>
#include <utility>

namespace QEL {
namespace {

using ZUB::Login::Platform;

constexpr std::array<std::pair<SDKLoginType, std::string_view>, 7> kLoginTypeNames{{
    {SDKLoginType::Facebook, LoginAuthType::Facebook},
    {SDKLoginType::GooglePlay, LoginAuthType::GooglePlay},
    {SDKLoginType::GooglePlus, LoginAuthType::GooglePlus},
    {SDKLoginType::WeiXin, LoginAuthType::WeiXin},
    {SDKLoginType::QQ, LoginAuthType::QQ},
    {SDKLoginType::WeiBo, LoginAuthType::WeiBo},
    {SDKLoginType::Apple, LoginAuthType::Apple},
}};

constexpr std::array<std::pair<Platform, std::string_view>, 3> kPlatformNames{{
    {Platform::Facebook, LoginAuthType::Facebook},
    {Platform::GooglePlusV3, LoginAuthType::GooglePlus},
    {Platform::Apple, LoginAuthType::Apple},
}};

} // namespace

Platform LoginAuthType::ToPlatform(std::string_view name)
{
    for (const auto& [platform, platformName] : kPlatformNames) {
        if (platformName == name) {
            return platform;
        }
    }
    return Platform::Anonymous;
}

std::string LoginAuthType::ToString(Platform platform)
{
    for (const auto& [candidate, name] : kPlatformNames) {
        if (candidate == platform) {
            return std::string(name);
        }
    }
    return std::string(Anonymous);
}

std::string LoginAuthType::ToString(SDKLoginType type)
{
    for (const auto& [candidate, name] : kLoginTypeNames) {
        if (candidate == type) {
            return std::string(name);
        }
    }
    return std::string(Anonymous);
}

SDKLoginType LoginAuthType::ToSDKLoginType(std::string_view name)
{
    for (const auto& [type, typeName] : kLoginTypeNames) {
        if (typeName == name) {
            return type;
        }
    }
    return SDKLoginType::Unknown;
}

} // namespace QEL
