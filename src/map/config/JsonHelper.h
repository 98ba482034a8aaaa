#pragma once

#include "base/json/Json.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QEL::Map {

/// Typed reads of the members of a JSON object, shared by the map engine's JSON files. An absent key gives the
/// default. A value that does not convert throws `base::FormatError`.
class JsonHelper
{
public:
    /// A number to the nearest integer (halves to the even one), a text as a decimal integer, null as 0.
    static int ReadInt(const JsonObject& dict, std::string_view name, int defaultVal);
    /// A number or a text; null as 0. `found` tells whether the key is there.
    static float ReadFloat(const JsonObject& dict, std::string_view name, float defaultVal, bool& found);
    static float ReadFloat(const JsonObject& dict, std::string_view name, float defaultVal);
    /// A bool, a number (true unless 0), "true" or "false" in any case; null as false.
    static bool ReadBoolean(const JsonObject& dict, std::string_view name, bool defaultValue);
    /// A value that is no text gives none, "", not the default.
    static std::string ReadString(const JsonObject& dict, std::string_view name, std::string_view defaultValue);
    /// An array of three numbers, else the default.
    static Vector3 ReadVector3(const JsonObject& dict, std::string_view name, Vector3 defaultValue);
    /// None unless the value is an array of texts only.
    static std::optional<std::vector<std::string>> ReadStringList(const JsonObject& dict, std::string_view name);
};

/// The JSON reader of the map engine's files. Numbers do not depend on the locale: one with a "." or an exponent is
/// a double, any other a 64-bit integer.
class JSONParser
{
public:
    /// None for a missing or malformed text.
    static std::optional<Json> Deserialize(const std::optional<std::string_view>& json);
};

} // namespace QEL::Map
