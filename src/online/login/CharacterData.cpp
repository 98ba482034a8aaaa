#include "online/login/CharacterData.h"

#include "base/text/FormatError.h"

#include <algorithm>

namespace QEL {
namespace {

// The members of the saved form, in their order.
template <class Visit>
void ForEachField(CharacterData& data, Visit visit)
{
    visit("username", data.username);
    visit("level", data.level);
    visit("AvatarCfgID", data.AvatarCfgID);
    visit("headFrameID", data.headFrameID);
    visit("headurl", data.headurl);
    visit("logintype", data.logintype);
    visit("passport", data.passport);
    visit("password", data.password);
    visit("power", data.power);
    visit("serverid", data.serverid);
    visit("servername", data.servername);
    visit("playerid", data.playerid);
    visit("lastlogintime", data.lastlogintime);
}

void ReadField(const Json& json, std::string& value)
{
    if (json.IsString()) {
        value = json.AsString();
    }
}

void ReadField(const Json& json, int& value)
{
    if (json.IsInteger()) {
        value = json.AsInt();
    }
}

void ReadField(const Json& json, int64_t& value)
{
    if (json.IsInteger()) {
        value = json.AsInt64();
    }
}

} // namespace

Json CharacterData::ToJson() const
{
    CharacterData copy = *this;
    copy.password.clear();
    Json json = Json::Object();
    ForEachField(copy, [&](std::string_view name, const auto& value) { json.Set(name, Json(value)); });
    json.Set("action", Json(static_cast<int>(action)));
    return json;
}

CharacterData CharacterData::FromJson(const Json& json)
{
    CharacterData data;
    ForEachField(data, [&](std::string_view name, auto& value) {
        if (const Json* member = json.Find(name)) {
            ReadField(*member, value);
        }
    });
    data.action = static_cast<LoginAction>(json.Get("action").IntOr(0));
    return data;
}

std::string AccountSaveData::ToJsonText() const
{
    Json list = Json::Array();
    for (const CharacterData& character : Account_List) {
        list.Add(character.ToJson());
    }
    return Json::Object({{"Account_List", std::move(list)}}).Dump();
}

AccountSaveData AccountSaveData::FromJsonText(const std::string& text)
{
    const Json json = Json::Parse(text);
    if (!json.IsObject() || !json.Get("Account_List").IsArray()) {
        throw FormatError("the character cache is no list of characters");
    }
    AccountSaveData record;
    for (const Json& element : json.Get("Account_List").Items()) {
        record.Account_List.push_back(CharacterData::FromJson(element));
    }
    return record;
}

int LoginTimeComparer::Compare(const CharacterData& a, const CharacterData& b)
{
    if (a.lastlogintime == b.lastlogintime) {
        return 0;
    }
    return a.lastlogintime > b.lastlogintime ? -1 : 1;
}

} // namespace QEL
