#pragma once

#include "base/json/Json.h"
#include "sdk/Fwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZUB {

// Fill a record's field from a member of a service's answer. A missing or null member leaves the field alone. Numbers
// and flags may come as text; a value that does not convert throws FormatError.

void ReadMember(const Json& object, std::string_view key, std::string& field);
void ReadMember(const Json& object, std::string_view key, int& field);
void ReadMember(const Json& object, std::string_view key, int64_t& field);
void ReadMember(const Json& object, std::string_view key, bool& field);

/// The object that a service answered with; none, after logging why, for a text that holds no object.
std::optional<Json> ReadAnswer(const std::string& content);

} // namespace ZUB
