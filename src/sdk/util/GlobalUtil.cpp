/*
 * Fetches the signing key from the current client settings at each call, clears the shared state
 * on request, and places the SDK's files in the persistent folder.
 */
#include "sdk/util/GlobalUtil.h"

#include "base/files/Path.h"
#include "core/settings/ClientSettings.h"
#include "engine/platform/Folders.h"

namespace ZUB {

const std::string& GlobalUtil::sLogSecretKey()
{
    return QEL::ClientSettings::Current().LogSecretKey;
}

void GlobalUtil::Reset()
{
    sCharacterJwtToken.clear();
    sDeviceInfo.clear();
    sGooglePlayServiceCheck = false;
    sApiInvokedTimeCache.clear();
}

std::string GlobalUtil::InProfile(std::string_view name)
{
    return Path::Combine(Folders::Persistent(), name);
}

} // namespace ZUB
