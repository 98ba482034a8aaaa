#pragma once

#include <cstdint>

namespace Q7::ScriptGame::City {

/// The scene whose march lines draw a mover's path.
enum class TrafficScene : int32_t
{
    None = 0,
    City = 1,
    Explore = 2,
    StormGame = 3,
};

} // namespace Q7::ScriptGame::City
