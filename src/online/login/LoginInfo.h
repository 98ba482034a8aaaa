#pragma once

#include "online/login/CharacterData.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace QEL {

/// The state of the current log-in. Its type survives restarts in the preference "CacheLastLoginType".
class LoginInfo
{
public:
    static constexpr std::string_view LastLoginTypePrefKey = "CacheLastLoginType";

    LoginInfo() { Reset(); }

    /// With `save`, writes the preference, without saving the preference file.
    void SetLoginType(const std::string& type, bool save);
    static std::string GetLastLoginType();
    /// Empties all but the action and the recommended server, and takes the type from the preferences.
    void Reset();

    std::string loginType;
    std::string userID;
    int serverID = 0;
    int64_t playerID = 0;
    LoginAction loginAction = LoginAction::None;
    int recommendServer = 0;
    std::string username;
};

} // namespace QEL
