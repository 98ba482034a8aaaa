#include "game/weather/WeatherDebugger.h"

#include "engine/reflect/Reflect.h"
#include "game/weather/DayNightModule.h"
#include "game/weather/DayNightUtil.h"
#include "game/weather/WeatherModule.h"

#include <cmath>

namespace Q7::ScriptGame::Weather {
namespace {

constexpr float kChangeTolerance = 0.001f;

} // namespace

void WeatherDebugger::RegisterType()
{
    Reflect<WeatherDebugger, Component>("WeatherDebugger")
        .Field("UpdateEnabled", &WeatherDebugger::UpdateEnabled)
        .Field("DayProcess", &WeatherDebugger::DayProcess)
        .Field("DayHour", &WeatherDebugger::DayHour)
        .Field("Weather", &WeatherDebugger::Weather);
}

void WeatherDebugger::Start()
{
    const DayNightModule& clock = DayNightModule::I();
    DayProcess = m_DayProcess = clock.DayProcess;
    DayHour = m_DayHour = clock.DayHour;
    Weather = m_Wather = WeatherModule::I().CurrentWeather;
    m_UpdateEnabled = UpdateEnabled;
}

void WeatherDebugger::Update()
{
    DayNightModule& clock = DayNightModule::I();
    if (UpdateEnabled != m_UpdateEnabled) {
        m_UpdateEnabled = UpdateEnabled;
        clock.EnableUpdate(UpdateEnabled);
    }
    if (std::abs(DayProcess - m_DayProcess) > kChangeTolerance) {
        clock.SetDayProcess(DayProcess);
    }
    if (std::abs(DayHour - m_DayHour) > kChangeTolerance) {
        clock.SetDayHour(DayHour);
    }
    DayProcess = m_DayProcess = clock.DayProcess;
    DayHour = m_DayHour = clock.DayHour;
    EffectProcess = DayNightUtil::GetDayNightEffectProgress(EffectHour);

    WeatherModule& weather = WeatherModule::I();
    if (Weather != m_Wather) {
        weather.ServerWeatherEnabled = false;
        weather.SetWeather(Weather, false);
    }
    Weather = m_Wather = weather.CurrentWeather;
}

void WeatherDebugger::SyncServerDayTime()
{
    DayNightModule::I().EnableServerTime(true, true);
}

void WeatherDebugger::SyncServerWeather()
{
    WeatherModule& weather = WeatherModule::I();
    if (!weather.ServerWeatherEnabled) {
        weather.EnableServerWeather(true, true);
    }
}

} // namespace Q7::ScriptGame::Weather
