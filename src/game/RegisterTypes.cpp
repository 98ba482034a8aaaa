#include "game/RegisterTypes.h"

#include "game/kit/KitTypes.h"
#include "game/weather/WeatherTypes.h"

namespace Q7::ScriptGame {

void RegisterTypes()
{
    RegisterKitTypes();
    RegisterWeatherTypes();
}

} // namespace Q7::ScriptGame
