#include "sdk/records/ReadMember.h"

#include "base/text/Parse.h"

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

} // namespace ZUB
