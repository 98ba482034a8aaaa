/*
 * Writes and reads the named values of a request. The number getters take the text that GetString
 * yields and parse it, so both kinds of read share one lookup.
 */
#include "sdk/util/DictObject.h"

#include "base/text/Parse.h"

namespace ZUB {

DictObject& DictObject::Set(const std::string& key, Json value, bool deleteValueNull)
{
    // Without `deleteValueNull`, a null leaves an earlier value of the key as it was.
    if (!value.IsNull()) {
        insert_or_assign(key, std::move(value));
    } else if (deleteValueNull) {
        erase(key);
    }
    return *this;
}

std::string DictObject::GetString(const std::string& key, std::string_view def) const
{
    return GetObject(key).StringOr(def);
}

int DictObject::GetInt(const std::string& key, int def) const
{
    return ParseOr(GetString(key), def);
}

int64_t DictObject::GetLong(const std::string& key, int64_t def) const
{
    return ParseOr(GetString(key), def);
}

} // namespace ZUB
