/*
 * Mirrors the clock, the weather and the buoyancy set in public fields, both ways. For the day and
 * weather values, each update compares the field with a copy saved at the end of the last one: a
 * difference is an edit and goes to the module, then field and copy are refilled from the module.
 * The buoyancy values keep no copy; a flag picks the direction in which they are copied.
 */
#include "game/weather/WeatherDebugger.h"

#include "engine/reflect/Reflect.h"
#include "game/weather/DayNightModule.h"
#include "game/weather/DayNightUtil.h"
#include "game/weather/WeatherModule.h"
#include "water/buoyancy/HV_Buoyancy.h"

#include <cmath>

namespace Q7::ScriptGame::Weather {
namespace {

// A smaller edit of a day value counts as no change and is lost in the read-back: 0.5 to 0.5005 is
// dropped, 0.5 to 0.51 is applied.
constexpr float kChangeTolerance = 0.001f;

/// The seven values of the set and the debugger's fields for them, in one order.
template <class Visit>
void ForEachBoardValue(WeatherDebugger& debugger, HVN::BuoyancyParam& param, Visit visit)
{
    visit(debugger.BoardStaticDensity, param.StaticDensity);
    visit(debugger.BoardStaticDrag, param.StaticDrag);
    visit(debugger.BoardStaticAngularDrag, param.StaticAngularDrag);
    visit(debugger.BoardStaticMass, param.StaticMass);
    visit(debugger.BoardCenterOfMass, param.StaticCenterOfMass);
    visit(debugger.BoardNormalForce, param.StaticNormalForce);
    visit(debugger.BoardDamper, param.StaticDamper);
}

} // namespace

WeatherDebugger::WeatherDebugger()
{
    // The board fields have no initialisers in the class, so they get their first values here.
    ForEachBoardValue(*this, HVN::HV_Buoyancy::Param(), [](float& board, float value) { board = value; });
}

void WeatherDebugger::RegisterType()
{
    Reflect<WeatherDebugger, Component>("WeatherDebugger")
        .Field("UpdateEnabled", &WeatherDebugger::UpdateEnabled)
        .Field("DayProcess", &WeatherDebugger::DayProcess)
        .Field("DayHour", &WeatherDebugger::DayHour)
        .Field("Weather", &WeatherDebugger::Weather)
        .Field("DebugBuoyancy", &WeatherDebugger::DebugBuoyancy)
        .Field("BoardStaticDensity", &WeatherDebugger::BoardStaticDensity)
        .Field("BoardStaticDrag", &WeatherDebugger::BoardStaticDrag)
        .Field("BoardStaticAngularDrag", &WeatherDebugger::BoardStaticAngularDrag)
        .Field("BoardStaticMass", &WeatherDebugger::BoardStaticMass)
        .Field("BoardCenterOfMass", &WeatherDebugger::BoardCenterOfMass)
        .Field("BoardNormalForce", &WeatherDebugger::BoardNormalForce)
        .Field("BoardDamper", &WeatherDebugger::BoardDamper);
}

void WeatherDebugger::Start()
{
    // Fields and copies start out equal, so the first update sees no edit. Day and weather values
    // stored with the scene are overwritten, not applied.
    const DayNightModule& clock = DayNightModule::I();
    DayProcess = m_DayProcess = clock.DayProcess;
    DayHour = m_DayHour = clock.DayHour;
    Weather = m_Wather = WeatherModule::I().CurrentWeather;
    m_UpdateEnabled = UpdateEnabled;
}

void WeatherDebugger::Update()
{
    ForEachBoardValue(*this, HVN::HV_Buoyancy::Param(), [this](float& board, float& value) {
        (DebugBuoyancy ? value : board) = DebugBuoyancy ? board : value;
    });
    DayNightModule& clock = DayNightModule::I();
    if (UpdateEnabled != m_UpdateEnabled) {
        m_UpdateEnabled = UpdateEnabled;
        clock.EnableUpdate(UpdateEnabled);
    }
    // The comparison is with the saved copy, not the clock, which may have moved on since: copy
    // 0.5 and field 0.6 call the setter, an untouched field does not.
    if (std::abs(DayProcess - m_DayProcess) > kChangeTolerance) {
        clock.SetDayProcess(DayProcess);
    }
    if (std::abs(DayHour - m_DayHour) > kChangeTolerance) {
        clock.SetDayHour(DayHour);
    }
    // Read back after both setters, so the fields show what the clock made of an edit and the next
    // update starts without a difference.
    DayProcess = m_DayProcess = clock.DayProcess;
    DayHour = m_DayHour = clock.DayHour;
    EffectProcess = DayNightUtil::GetDayNightEffectProgress(EffectHour);

    WeatherModule& weather = WeatherModule::I();
    if (Weather != m_Wather) {
        // Cleared first, so that the next server notification is stored but does not replace the
        // weather picked here.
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
    // A weather picked in the panel cleared this flag, so the call counts as a change and applies
    // the stored server weather at once.
    if (!weather.ServerWeatherEnabled) {
        weather.EnableServerWeather(true, true);
    }
}

} // namespace Q7::ScriptGame::Weather
