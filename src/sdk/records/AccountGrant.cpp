#include "sdk/records/AccountGrant.h"

#include "base/text/Format.h"
#include "sdk/records/ReadMember.h"

namespace ZUB {

std::string AccountGrant::ToString() const
{
    return Concat("account_id_str = ", account_id_str, "\n", "account_id = ", account_id, "\n",
                  "account_name = ", account_name, "\n", "allowed_scopes = ", Json(allowed_scopes).Dump(), "\n",
                  "expire_at = ", expire_at, "\n", "ext_info = ", ext_info, "\n");
}

void AccountGrant::ReadGrant(const Json& answer)
{
    jwt = answer.Get("jwt").Text();
    account_id_str = answer.Get("account_id_str").Text();
    account_name = answer.Get("account_name").Text();
    ext_info = answer.Get("ext_info").Text();
    ReadMember(answer, "is_bind_phone_number", IsBindPhone);
    ReadMember(answer, "account_id", account_id);
    if (const Json* scopes = answer.Find("allowed_scopes")) {
        allowed_scopes = scopes->IsArray() ? scopes->AsArray() : JsonArray();
    }
    ReadMember(answer, "expire_at", expire_at);
}

} // namespace ZUB
