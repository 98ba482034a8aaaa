#include "online/login/LoginInfo.h"

#include "engine/platform/Preferences.h"
#include "online/login/LoginAuthType.h"

namespace QEL {

void LoginInfo::SetLoginType(const std::string& type, bool save)
{
    loginType = type;
    if (save) {
        Preferences::SetString(LastLoginTypePrefKey, type);
    }
}

std::string LoginInfo::GetLastLoginType()
{
    return Preferences::GetString(LastLoginTypePrefKey, LoginAuthType::Anonymous);
}

void LoginInfo::Reset()
{
    serverID = 0;
    playerID = 0;
    username.clear();
    userID.clear();
    loginType = GetLastLoginType();
}

} // namespace QEL
