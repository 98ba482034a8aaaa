#pragma once

#include "base/json/Json.h"
#include "sdk/Fwd.h"

#include <cstdint>
#include <string>

namespace ZUB {

/// Named values that never hold a null. It serves as the parameters of a request.
class DictObject : public JsonObject
{
public:
    DictObject() = default;
    explicit DictObject(JsonObject entries) : JsonObject(std::move(entries)) {}

    /// A null value is not stored; with `deleteValueNull` it removes the key.
    DictObject& Set(const std::string& key, Json value, bool deleteValueNull = false);

    Json GetObject(const std::string& key, Json def = {}) const { return GetOr(key, std::move(def)); }
    std::string GetString(const std::string& key, std::string_view def = "") const;
    int GetInt(const std::string& key, int def = -1) const;
    int64_t GetLong(const std::string& key, int64_t def = -1) const;
};

} // namespace ZUB
