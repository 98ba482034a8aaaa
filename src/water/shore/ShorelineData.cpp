/*
 * Turns a water's shoreline waves into indented JSON text and back. Both directions walk one table
 * of names and member pointers, so a float field added there is written and read without further
 * code, while the ID is handled apart as an integer. Reading checks shape and range before it
 * stores a value and throws base::FormatError at the first mismatch, so no partly filled record is
 * returned.
 */
#include "water/shore/ShorelineData.h"

#include "base/json/Json.h"
#include "base/text/FormatError.h"

#include <array>
#include <cmath>
#include <utility>

namespace HVN {

namespace {

/// The float fields, in the file's order after "ID".
constexpr std::array<std::pair<const char*, float ShorelineWaveInfo::*>, 10> kFloatFields{{
    {"PositionX", &ShorelineWaveInfo::PositionX},
    {"PositionZ", &ShorelineWaveInfo::PositionZ},
    {"EulerRotation", &ShorelineWaveInfo::EulerRotation},
    {"ScaleX", &ShorelineWaveInfo::ScaleX},
    {"ScaleY", &ShorelineWaveInfo::ScaleY},
    {"ScaleZ", &ShorelineWaveInfo::ScaleZ},
    {"TimeOffset", &ShorelineWaveInfo::TimeOffset},
    {"DefaultScaleX", &ShorelineWaveInfo::DefaultScaleX},
    {"DefaultScaleY", &ShorelineWaveInfo::DefaultScaleY},
    {"DefaultScaleZ", &ShorelineWaveInfo::DefaultScaleZ},
}};

float FiniteFloat(const base::Json& value, const char* key)
{
    if (!value.IsNumber()) {
        throw base::FormatError(std::string("the shoreline wave's ") + key + " is no number");
    }
    const double number = value.AsDouble();
    // The bound lies a little below the largest float, about 3.4e38, so the cast cannot overflow:
    // 1e39 is refused, and so is 3.2e38, although a float could hold it.
    if (!std::isfinite(number) || std::abs(number) > 3.0e38) {
        throw base::FormatError(std::string("the shoreline wave's ") + key + " is out of range");
    }
    return static_cast<float>(number);
}

} // namespace

std::string ShorelineData::ToJson() const
{
    base::Json waves = base::Json::Array();
    for (const ShorelineWaveInfo& wave : ShorelineWaves) {
        base::Json item = base::Json::Object({{"ID", base::Json(wave.ID)}});
        for (const auto& [key, field] : kFloatFields) {
            item.Set(key, base::Json(static_cast<double>(wave.*field)));
        }
        waves.Add(std::move(item));
    }
    return base::Json::Object({{"ShorelineWaves", waves}}).DumpIndented();
}

ShorelineData ShorelineData::FromJson(std::string_view text)
{
    const base::Json json = base::Json::Parse(text);
    const base::Json& waves = json.At("ShorelineWaves");
    if (!waves.IsArray()) {
        throw base::FormatError("the shoreline file's waves are no list");
    }
    ShorelineData data;
    for (const base::Json& item : waves.AsArray()) {
        if (!item.IsObject()) {
            throw base::FormatError("a shoreline wave is no object");
        }
        // A fresh wave starts from the struct's defaults, so an empty object yields ID 0 and a
        // scale of 14, 4.5 and 16.
        ShorelineWaveInfo wave;
        if (const base::Json* id = item.Find("ID")) {
            // The range is checked in 64 bits before the narrowing cast: 2147483648 is refused,
            // not wrapped to a negative ID.
            if (!id->IsInteger() || id->AsInt64() < INT32_MIN || id->AsInt64() > INT32_MAX) {
                throw base::FormatError("the shoreline wave's ID is no 32-bit integer");
            }
            wave.ID = static_cast<int>(id->AsInt64());
        }
        for (const auto& [key, field] : kFloatFields) {
            if (const base::Json* value = item.Find(key)) {
                wave.*field = FiniteFloat(*value, key);
            }
        }
        data.ShorelineWaves.push_back(wave);
    }
    return data;
}

} // namespace HVN
