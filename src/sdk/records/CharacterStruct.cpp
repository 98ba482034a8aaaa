#include "sdk/records/CharacterStruct.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"

#include <stdexcept>

namespace ZUB {
namespace {

/// The member's text form. Throws FormatError if it is missing or null.
std::string Required(const Json& element, std::string_view key)
{
    const Json* value = element.Find(key);
    if (!value || value->IsNull()) {
        throw FormatError(Concat("the character has no ", key));
    }
    return value->Text();
}

} // namespace

bool CharacterStruct::SaveData(const Json& element)
{
    if (element.IsString() && element.AsString().empty()) {
        SdkLog("Character originalData is null while save character info.");
        return false;
    }
    if (!element.IsNull() && !element.IsObject()) {
        SdkLog("originalData to dic is null.");
        return false;
    }
    try {
        if (element.IsNull()) {
            throw FormatError("the character is null");
        }
        CharacterId = Required(element, "character_id");
        Forbidden = Required(element, "forbidden") == "Success";
        Icon = Required(element, "icon");
        IconFrame = Required(element, "icon_frame");
        LastLogin = Required(element, "last_login");
        Level = Required(element, "level");
        MetaInfo = Required(element, "meta_info");
        NickName = Required(element, "nickname");
        Power = Required(element, "power");
        ServerId = Required(element, "server_id");
        Title = Required(element, "title");
        VipLevel = Required(element, "vip_level");
        LoginCount = Parse<int>(Required(element, "login_count"));
        return true;
    } catch (const FormatError& error) {
        SdkError("Exception save character info: {0}", error.what());
        return false;
    }
}

} // namespace ZUB
