#pragma once

#include "base/math/Vector3.h"
#include "base/text/EnumNames.h"
#include "game/Fwd.h"

#include <cstdint>

namespace Q7::ScriptGame::WeatherUtils {

/// The weathers that the client shows.
enum class WeatherType : int32_t
{
    Normal = 0,
    Storm = 1,
    SmallRain = 2,
    Wind = 3,
};
ENUM_NAMES(WeatherType, Normal, Storm, SmallRain, Wind)

/// Indices into a weather scene's seasons.
enum class SeasonType : int32_t
{
    Spring = 0,
    Summer = 1,
};
ENUM_NAMES(SeasonType, Spring, Summer)

/// The effects that the storm game starts in a weather scene.
enum class EffectType : int32_t
{
    Thunder = 0,
    ThunderSmall = 1,
    Tornado = 2,
    DropObj = 3,
    Impact = 4,
};
ENUM_NAMES(EffectType, Thunder, ThunderSmall, Tornado, DropObj, Impact)

} // namespace Q7::ScriptGame::WeatherUtils

namespace Q7::ScriptGame {

/// Where and which weather effect to start or end.
struct TriggerEffectProp
{
    Vector3 Pos;
    /// Degrees.
    Vector3 Euler;
    int32_t Id = 0;
};

} // namespace Q7::ScriptGame
