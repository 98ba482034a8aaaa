/*
 * Joins an outside log-in's user into one line of text, passing both tokens and the extra data
 * through masking; error fields and expiry are left out.
 */
#include "online/handler/LoginUserData.h"

#include "sdk/util/Secrets.h"

namespace QEL {

std::string SDKLoginUserInfo::ToString() const
{
    return "Token:" + ZUB::Secrets::MaskData(Token) + ",UserId:" + UserId + ",UserName:" + UserName +
           ",Email:" + Email + ",RefreshToken:" + ZUB::Secrets::MaskData(RefreshToken) + ",AvatarURL:" + AvatarURL +
           ",UserSex:" + UserSex + ",ExtraData:" + ZUB::Secrets::MaskText(ExtraData);
}

} // namespace QEL
