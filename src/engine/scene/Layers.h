#pragma once

#include "engine/Fwd.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// The names of the 32 layers, by which cameras and ray casts choose nodes. Main thread.
class Layers
{
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUi = 5;

    /// A name that is new takes a free layer. Throws when none is left.
    static int FromName(std::string_view name);
    /// Empty for a layer without a name.
    static const std::string& Name(int layer);
    static std::uint32_t Mask(std::initializer_list<std::string_view> names);
};

} // namespace engine
