/*
 * Converts YAML recursively into either of two value trees, with one template for both, so that
 * scalars are typed alike in reflection data and in JSON.
 */
#include "baker/convert/FreeForm.h"

#include "base/json/Json.h"
#include "base/text/Parse.h"

namespace baker {

namespace {

template <class Value>
Value FromScalar(const Source& value)
{
    if (value.IsNull()) {
        return Value();
    }
    if (value.Is("true") || value.Is("false")) {
        return value.Bool();
    }
    // Quotes keep a number as text. Unquoted, `12` becomes an integer and `1.5` a double; integers
    // are tried first, since `12` would read as a double too.
    if (!value.IsQuoted()) {
        if (const auto integer = TryParse<std::int64_t>(value.Text())) {
            return *integer;
        }
        if (const auto number = TryParse<double>(value.Text())) {
            return *number;
        }
    }
    return value.Text();
}

template <class Value, class Map>
Value FromSource(const Source& value)
{
    if (value.IsList()) {
        std::vector<Value> items;
        for (const Source& item : value.Items()) {
            items.push_back(FromSource<Value, Map>(item));
        }
        return Value(std::move(items));
    }
    if (value.IsMap()) {
        // Starts from an explicit map, so that one without entries stays a map and does not become
        // null.
        Value map = Value(Map());
        for (const auto& [key, member] : value.Entries()) {
            map.Set(key, FromSource<Value, Map>(member));
        }
        return map;
    }
    return FromScalar<Value>(value);
}

} // namespace

Data ToFreeData(const Source& value)
{
    return FromSource<Data, Data::Map>(value);
}

std::string ToJsonText(const Source& value)
{
    return FromSource<Json, JsonObject>(value).Dump();
}

} // namespace baker
