#include "game/weather/WeatherTypes.h"

#include "game/weather/DayNightCycle.h"

namespace Q7::ScriptGame {

void RegisterWeatherTypes()
{
    DayNightCycle::RegisterType();
    WeatherDayNightActive::RegisterType();
}

} // namespace Q7::ScriptGame
