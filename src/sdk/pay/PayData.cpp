#include "sdk/pay/PayData.h"

namespace ZUB {

bool PayData::IsNull() const
{
    const Json* json = AsJson();
    return json ? json->IsNull() : !*AsJava();
}

std::string PayData::Text() const
{
    if (const Json* json = AsJson()) {
        return json->Text();
    }
    const JavaObject& object = *AsJava();
    if (!object) {
        return "";
    }
    try {
        return object.Call<std::string>("toString");
    } catch (const JavaException&) {
        return object.ClassName();
    }
}

Json PayData::ToJson() const
{
    if (const Json* json = AsJson()) {
        if (json->IsString()) {
            if (std::optional<Json> parsed = Json::TryParse(json->AsString())) {
                return *parsed;
            }
        }
        return *json;
    }
    return Text();
}

PayEntry MakeEntry(Json object)
{
    return std::make_shared<Json>(std::move(object));
}

Json ToJson(const PayEntries& entries)
{
    Json array = Json::Array();
    for (const PayEntry& entry : entries) {
        array.Add(entry ? *entry : Json());
    }
    return array;
}

} // namespace ZUB
