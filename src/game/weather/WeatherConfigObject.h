#pragma once

#include "engine/assets/Asset.h"
#include "game/Fwd.h"

namespace Q7::ScriptGame {

/// How one weather of a season lights and colours the scene over the day.
class WeatherConfigObject : public Asset
{
public:
    // TODO(weather): the gradients and curves of light, fog and water over the day, and their updates.
    float WindSpeed = 0;
    float WindRotation = 57;
};

} // namespace Q7::ScriptGame
