#include "sdk/records/SDKCharacterInfo.h"

#include "base/text/Format.h"

namespace ZUB {

std::string SDKCharacterInfo::ToString() const
{
    return Concat("CharacterId = ", CharacterId, "\n", "ServerId = ", ServerId, "\n", "AllianceId = ", AllianceId, "\n",
                  "AllianceName = ", AllianceName, "\n", "NickName = ", NickName, "\n", "IconUrl = ", IconUrl, "\n",
                  "IconFrame = ", IconFrame, "\n");
}

} // namespace ZUB
