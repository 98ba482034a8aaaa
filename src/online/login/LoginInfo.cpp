#include "online/login/LoginInfo.h"

#include "engine/platform/Preferences.h"
#include "online/login/LoginAuthType.h"
#include "sdk/users/SdkUserTable.h"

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
    if (Preferences::HasKey(LastLoginTypePrefKey) || !ZUB::SdkUserTable::HasTable()) {
        return Preferences::GetString(LastLoginTypePrefKey, LoginAuthType::Anonymous);
    }
    // The preferences lost with their copy: the user table's newest entry is the platform that logged in last, so
    // that a player who switched to the account of another platform does not come back as the device's own.
    const std::optional<ZUB::SDKAuthChannelUserInfo> last = ZUB::SdkUserTable::Ins().GetLastInfo();
    return last ? LoginAuthType::ToString(static_cast<ZUB::Login::Platform>(last->LoginType))
                : std::string(LoginAuthType::Anonymous);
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
