#include "sdk/records/ReadMember.h"

#include "base/log/Log.h"
#include "base/text/Parse.h"
#include "sdk/util/CommonUtil.h"

namespace ZUB {
namespace {

template <class T>
void ParseMember(const Json& object, std::string_view key, T& field)
{
    if (const Json& value = object.Get(key); !value.IsNull()) {
        field = Parse<T>(value.Text());
    }
}

} // namespace

void ReadMember(const Json& object, std::string_view key, std::string& field)
{
    field = object.Get(key).StringOr(field);
}

void ReadMember(const Json& object, std::string_view key, int& field)
{
    ParseMember(object, key, field);
}

void ReadMember(const Json& object, std::string_view key, int64_t& field)
{
    ParseMember(object, key, field);
}

void ReadMember(const Json& object, std::string_view key, bool& field)
{
    if (const Json& value = object.Get(key); value.IsNumber()) {
        field = value.AsDouble() != 0;
    } else {
        ParseMember(object, key, field);
    }
}

std::optional<Json> ReadAnswer(const std::string& content)
{
    Json answer;
    try {
        answer = CommonUtil::String2dict(content);
    } catch (...) {
        LogError(CommonUtil::CurrentExceptionMessage());
        return std::nullopt;
    }
    if (!answer.IsObject()) {
        LogError("SetAuth2Info is null");
        return std::nullopt;
    }
    return answer;
}

} // namespace ZUB
