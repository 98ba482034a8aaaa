#pragma once

#include <cstdint>

namespace QEL::Map {

/// The version of a map file, as it stands at its head.
struct Version
{
    int32_t major = 0;
    int32_t minor = 0;

    bool operator==(const Version&) const = default;
};

} // namespace QEL::Map
