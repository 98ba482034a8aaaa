#include "sdk/records/SDKGateWayResultInfo.h"

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "sdk/records/ReadMember.h"
#include "sdk/util/GlobalUtil.h"

namespace ZUB {

void SDKGateWayResultInfo::SetGateway2Info(const std::string& content)
{
    const std::optional<Json> read = ReadAnswer(content);
    if (!read) {
        return;
    }
    const Json& answer = *read;
    character_jwt_token = answer.Get("jwt").Text();
    GlobalUtil::sCharacterJwtToken = character_jwt_token;
    character_id_token = answer.Get("id_token").Text();
    account_id = answer.Get("account_id").Text();
    try {
        ReadMember(answer, "device_token_duration", device_token_duration);
    } catch (const FormatError& error) {
        LogError(Concat("Error parse device token duration.", error.what()));
    }
    try {
        ReadMember(answer, "expire_at", expire_at);
    } catch (const FormatError& error) {
        LogError(error.what());
    }
}

std::string SDKGateWayResultInfo::ToString() const
{
    return Concat("account_id = ", account_id, "\n", "expire_at = ", expire_at, "\n", "data = ", data, "\n");
}

} // namespace ZUB
