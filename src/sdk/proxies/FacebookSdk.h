#pragma once

#include "base/json/Json.h"
#include "base/object/Callback.h"
#include "sdk/Fwd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZUB {

/// What a Facebook sign-in or token refresh ended with.
struct FacebookLoginResult
{
    bool IsCancelled = false;
    /// Empty unless it failed.
    std::string Error;
    std::string AccessToken;
    std::string UserId;
    /// The token's expiry, in 100-nanosecond ticks since the start of year 1.
    int64_t ExpiryTicks = 0;
};

/// The calls of the Facebook SDK that the log-in needs. This machine has no such SDK: the one installed at first
/// answers every call with "not available", and a port or a test installs another. Main thread.
class FacebookSdk
{
public:
    static constexpr const char* kNotAvailable = "not available";
    static constexpr const char* kGraphHost = "https://graph.facebook.com";

    virtual ~FacebookSdk() = default;

    static FacebookSdk& Current();
    static void Install(std::unique_ptr<FacebookSdk> sdk);

    virtual bool IsInitialized() const { return false; }
    /// Success, or the reason. `onHideGame` hears the flag of each request of the SDK to hide or show the game.
    virtual void Init(const Action<bool, const std::string&>& done, const Action<bool>& /*onHideGame*/)
    {
        done(false, kNotAvailable);
    }
    virtual bool IsLoggedIn() const { return false; }
    virtual void LogInWithReadPermissions(const std::vector<std::string>& /*permissions*/,
                                          const Action<const FacebookLoginResult&>& done)
    {
        done({.Error = kNotAvailable});
    }
    virtual void RefreshCurrentAccessToken(const Action<const FacebookLoginResult&>& done)
    {
        done({.Error = kNotAvailable});
    }
    virtual void LogOut() {}
    /// The error text, empty on success, and the answer's members.
    virtual void GraphGet(const std::string& /*path*/, const Action<const std::string&, const Json&>& done)
    {
        done(kNotAvailable, Json());
    }
    /// The error text, empty on success, and the address of the app link that opened the app (empty for none).
    virtual void GetAppLink(const Action<const std::string&, const std::string&>& done) { done(kNotAvailable, ""); }
    virtual std::string CurrentAccessToken() const { return ""; }
    virtual std::string CurrentUserId() const { return ""; }
    virtual std::vector<std::string> AppIds() const { return {}; }
};

} // namespace ZUB
