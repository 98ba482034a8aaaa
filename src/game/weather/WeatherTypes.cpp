#include "game/weather/WeatherTypes.h"

#include "game/weather/DayNightCycle.h"
#include "game/weather/WeatherDebugger.h"

namespace Q7::ScriptGame {

void RegisterWeatherTypes()
{
    DayNightCycle::RegisterType();
    WeatherDayNightActive::RegisterType();
    Weather::WeatherDebugger::RegisterType();
}

} // namespace Q7::ScriptGame
