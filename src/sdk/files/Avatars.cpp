#include "sdk/files/Avatars.h"

#include "base/bytes/Encoding.h"
#include "base/text/FormatError.h"
#include "base/text/Strings.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"

namespace ZUB {

Json Avatar::ToJson() const
{
    return Json::Object({{"code", code},
                         {"url", url},
                         {"avatarId", avatarId},
                         {"avatarFrameId", avatarFrameId},
                         {"data", data ? Json(ToBase64(*data)) : Json()}});
}

Avatar Avatar::FromJson(const Json& json)
{
    if (!json.IsObject()) {
        throw FormatError("an avatar is an object");
    }
    Avatar avatar;
    avatar.code = json.Get("code").IsNull() ? 0 : json.At("code").AsInt();
    avatar.url = json.Get("url").Text();
    avatar.avatarId = json.Get("avatarId").Text();
    avatar.avatarFrameId = json.Get("avatarFrameId").Text();
    if (const Json& data = json.Get("data"); !data.IsNull()) {
        avatar.data = FromBase64(data.AsString());
    }
    return avatar;
}

std::optional<Avatar> Avatars::GetAvatar(const std::string& region) const
{
    if (IsBlank(region)) {
        return std::nullopt;
    }
    const auto found = Entries.find(region);
    return found == Entries.end() ? std::nullopt : std::optional<Avatar>(found->second);
}

std::optional<Avatar> Avatars::GetAvatar(int region) const
{
    return GetAvatar(region != 0 ? "cn" : "en");
}

std::optional<Avatars> Avatars::CreateFromDict(const Json& dic, const std::string& dictKey)
{
    Json dictionary;
    if (IsBlank(dictKey)) {
        dictionary = dic;
    } else if (const Json& value = dic.Get(dictKey); value.IsString()) {
        dictionary = CommonUtil::String2dict(value.AsString());
    }
    if (!dictionary.IsObject()) {
        SdkLog("Fail create avatars from dict while dictionary invalid.dictKey={0} dic={1}", dictKey, dic.Dump());
        return std::nullopt;
    }
    Avatars avatars;
    for (const auto& [region, value] : dictionary.Members()) {
        const Json entry = value.IsString() ? CommonUtil::String2dict(value.AsString()) : value;
        if (!entry.IsObject()) {
            continue;
        }
        Avatar avatar;
        avatar.code = entry.Get("code").IntOr(0);
        avatar.url = entry.Get("visit_url").Text();
        avatars.Entries[region] = std::move(avatar);
    }
    return avatars;
}

} // namespace ZUB
