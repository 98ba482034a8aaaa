#pragma once

#include "base/object/Callback.h"
#include "sdk/Fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace ZUB {

/// What a LINE log-in ended with.
struct LineLoginResult
{
    bool IsSuccess = false;
    std::string ErrorCode;
    std::string ErrorMessage;
    /// The access token's ID token: plain text, or the JSON text of an object whose "rawString" is the token.
    std::string IdToken;
    std::string ExpiresIn;
    std::string RefreshToken;
    std::string UserId;
    std::string DisplayName;
    std::string PictureUrl;
};

/// The calls of the LINE SDK that the log-in needs. This machine has no such SDK: the one installed at first answers
/// every log-in with "not available", and a port or a test installs another. Main thread.
class LineSdk
{
public:
    static constexpr const char* kNotAvailable = "not available";

    virtual ~LineSdk() = default;

    static LineSdk& Current();
    static void Install(std::unique_ptr<LineSdk> sdk);

    virtual void Setup(const std::string& /*channelId*/, const std::string& /*universalLink*/) {}
    virtual void Login(const std::vector<std::string>& /*scopes*/, const Action<const LineLoginResult&>& done)
    {
        done({.ErrorMessage = kNotAvailable});
    }
    /// Whether it succeeded.
    virtual void Logout(const Action<bool>& done) { done(false); }
};

} // namespace ZUB
