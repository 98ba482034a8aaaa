#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The id of an animator's state or parameter: the CRC-32 of its name. Callers may pass either.
struct NameHash
{
    int Value = 0;

    NameHash() = default;
    NameHash(int value) : Value(value) {}
    NameHash(std::string_view name);
    NameHash(const std::string& name) : NameHash(std::string_view(name)) {}
    NameHash(const char* name) : NameHash(std::string_view(name)) {}

    auto operator<=>(const NameHash&) const = default;
};

} // namespace engine
