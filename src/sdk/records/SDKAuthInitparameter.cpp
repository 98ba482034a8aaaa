#include "sdk/records/SDKAuthInitparameter.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "sdk/util/Secrets.h"

#include <vector>

namespace ZUB {

std::string SDKAuthInitparameter::ToString() const
{
    const std::vector<std::string> pairs{
        "Platform: " + EnumName(Platform),
        // The client's information and the arguments may carry a channel's secrets.
        "ClientInfo: " + Secrets::Mask(Json(ClientInfo)).Dump(),
        "Account: " + Account,
        "Udid: " + Udid,
        "AppId: " + AppId,
        "IsoCountryCode: " + IsoCountryCode,
        "Permissions: " + Permissions,
        "Phone: " + Phone,
        "MailAddress: " + MailAddress,
        "BoundSns: " + BoundSns,
        "RedirectURL: " + RedirectURL,
        "UniversalLink: " + UniversalLink,
    };
    return Join(", ", pairs);
}

} // namespace ZUB
