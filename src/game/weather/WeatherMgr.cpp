/*
 * Passes start, stop and the active flag on to the clock first and the weather second, in the same
 * order each time.
 */
#include "game/weather/WeatherMgr.h"

#include "game/weather/DayNightModule.h"
#include "game/weather/WeatherModule.h"

namespace Q7::ScriptGame::Weather {

void WeatherMgr::Init()
{
    DayNightModule::I().Register(true);
    WeatherModule::I().Register(true);
}

void WeatherMgr::DeInit()
{
    DayNightModule::I().UnRegister();
    WeatherModule::I().UnRegister();
}

void WeatherMgr::SetActive(bool active)
{
    m_IsActive = active;
    DayNightModule::I().SetActive(active);
    WeatherModule::I().SetActive(active);
}

} // namespace Q7::ScriptGame::Weather
