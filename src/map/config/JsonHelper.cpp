/*
 * Turns the values of a JSON object into typed settings and settles what an absent key, a null or
 * a wrong type gives. Each read looks its key up through Member and answers with the default when
 * the key is absent. Numbers and bools then go through ToInt, ToFloat or ToBool, which throw on a
 * value they cannot convert, while the text and list reads answer without throwing. Nothing is
 * kept between calls, so reads may come in any order.
 */
#include "map/config/JsonHelper.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"

#include <cmath>
#include <limits>

namespace QEL::Map {
namespace {

// The pointer leads into `dict` and holds only while that object is alive and unchanged. Null
// means that the key is absent; a key whose value is JSON null is found.
const Json* Member(const JsonObject& dict, std::string_view name)
{
    const auto found = dict.find(std::string(name));
    return found == dict.end() ? nullptr : &found->second;
}

[[noreturn]] void ThrowConversion(std::string_view name, const Json& value, std::string_view type)
{
    throw FormatError(Format("the map setting \"{0}\" cannot be read as {1}: {2}", name, type, value.Dump()));
}

int ToInt(std::string_view name, const Json& value)
{
    double number = 0;
    if (value.IsNull()) {
        return 0;
    }
    if (value.IsInteger()) {
        number = static_cast<double>(value.AsInt64());
    } else if (value.IsDouble()) {
        // Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5
        // gives 4.
        number = std::nearbyint(value.AsDouble());
    } else if (value.IsString()) {
        const std::optional<int64_t> parsed = TryParse<int64_t>(value.AsString());
        if (!parsed) {
            ThrowConversion(name, value, "an integer");
        }
        number = static_cast<double>(*parsed);
    } else {
        ThrowConversion(name, value, "an integer");
    }
    // The negated test also turns away NaN, for which both comparisons are false. Without it the
    // cast below would be undefined for NaN and for numbers out of range, such as 2147483648.
    if (!(number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())) {
        ThrowConversion(name, value, "a 32-bit integer");
    }
    return static_cast<int>(number);
}

float ToFloat(std::string_view name, const Json& value)
{
    if (value.IsNull()) {
        return 0;
    }
    if (value.IsNumber()) {
        return value.AsFloat();
    }
    if (value.IsString()) {
        if (const std::optional<float> parsed = TryParse<float>(value.AsString())) {
            return *parsed;
        }
    }
    ThrowConversion(name, value, "a number");
}

bool ToBool(std::string_view name, const Json& value)
{
    if (value.IsNull()) {
        return false;
    }
    if (value.IsBool()) {
        return value.AsBool();
    }
    if (value.IsNumber()) {
        return value.AsDouble() != 0;
    }
    // Any other text, such as "1" or "yes", falls through to the throw.
    if (value.IsString()) {
        const std::string lower = ToLower(value.AsString());
        if (lower == "true" || lower == "false") {
            return lower == "true";
        }
    }
    ThrowConversion(name, value, "a bool");
}

} // namespace

int JsonHelper::ReadInt(const JsonObject& dict, std::string_view name, int defaultVal)
{
    const Json* value = Member(dict, name);
    return value ? ToInt(name, *value) : defaultVal;
}

float JsonHelper::ReadFloat(const JsonObject& dict, std::string_view name, float defaultVal, bool& found)
{
    const Json* value = Member(dict, name);
    // Set before the conversion, so a key with a null value counts as found and reads as 0.
    found = value != nullptr;
    return value ? ToFloat(name, *value) : defaultVal;
}

float JsonHelper::ReadFloat(const JsonObject& dict, std::string_view name, float defaultVal)
{
    bool found = false;
    return ReadFloat(dict, name, defaultVal, found);
}

bool JsonHelper::ReadBoolean(const JsonObject& dict, std::string_view name, bool defaultValue)
{
    const Json* value = Member(dict, name);
    return value ? ToBool(name, *value) : defaultValue;
}

std::string JsonHelper::ReadString(const JsonObject& dict, std::string_view name, std::string_view defaultValue)
{
    const Json* value = Member(dict, name);
    if (!value) {
        return std::string(defaultValue);
    }
    return value->IsString() ? value->AsString() : std::string();
}

Vector3 JsonHelper::ReadVector3(const JsonObject& dict, std::string_view name, Vector3 defaultValue)
{
    const Json* value = Member(dict, name);
    // A wrong shape gives the default, but in an array of three an element that does not convert
    // throws, and a null element is 0.
    if (!value || !value->IsArray() || value->Size() != 3) {
        return defaultValue;
    }
    Vector3 result;
    for (int axis = 0; axis < 3; ++axis) {
        result[axis] = ToFloat(name, value->At(static_cast<size_t>(axis)));
    }
    return result;
}

std::optional<std::vector<std::string>> JsonHelper::ReadStringList(const JsonObject& dict, std::string_view name)
{
    const Json* value = Member(dict, name);
    if (!value || !value->IsArray()) {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    for (const Json& item : value->Items()) {
        // One element that is no text rejects the whole list. An empty array gives an empty list,
        // not none.
        if (!item.IsString()) {
            return std::nullopt;
        }
        texts.push_back(item.AsString());
    }
    return texts;
}

std::optional<Json> JSONParser::Deserialize(const std::optional<std::string_view>& json)
{
    return json ? Json::TryParse(*json) : std::nullopt;
}

} // namespace QEL::Map
