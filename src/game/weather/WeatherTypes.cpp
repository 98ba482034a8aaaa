#include "game/weather/WeatherTypes.h"

#include "core/module/ModuleMgr.h"
#include "game/weather/DayNightCycle.h"
#include "game/weather/WeatherMgr.h"

namespace Q7::ScriptGame {

void RegisterWeatherTypes()
{
    DayNightCycle::RegisterType();
    WeatherDayNightActive::RegisterType();
}

void RegisterWeatherModules()
{
    ModuleMgr::I().Register(Weather::WeatherMgr::I(), true);
}

} // namespace Q7::ScriptGame
