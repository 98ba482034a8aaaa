/*
 * Registers the weather's components and configuration objects for reflection in one call, by
 * running each type's own registration in turn.
 */
#include "game/weather/WeatherTypes.h"

#include "game/weather/DayNightCycle.h"
#include "game/weather/EnvironmentComponents.h"
#include "game/weather/VerletCableSim.h"
#include "game/weather/WeatherBase.h"
#include "game/weather/WeatherConfigObject.h"
#include "game/weather/WeatherDebugger.h"
#include "game/weather/WeatherSeason.h"
#include "game/weather/WeatherThunder.h"
#include "game/weather/WeatherTriggerEffects.h"

namespace Q7::ScriptGame {

void RegisterWeatherTypes()
{
    DayNightCycle::RegisterType();
    WeatherDayNightActive::RegisterType();
    Weather::WeatherDebugger::RegisterType();
    WeatherConfigObject::RegisterType();
    WeatherThunderObject::RegisterType();
    WeatherThunder::RegisterType();
    WeatherSeason::RegisterType();
    WeatherBase::RegisterType();
    WeatherCommon::RegisterType();
    WeatherRain::RegisterType();
    WeatherWind::RegisterType();
    // Also registers `WeatherTriggerEffectBase`, the base that the tornado, drop and impact
    // registrations below refer to, so keep it ahead of them.
    WeatherTriggerThunder::RegisterType();
    WeatherTriggerTornado::RegisterType();
    WeatherDropObj::RegisterType();
    WeatherTriggerObjDrop::RegisterType();
    WeatherImpactObj::RegisterType();
    WeatherTriggerImpact::RegisterType();
    ParticleSounds::RegisterType();
    VerletCableSim::RegisterType();
    // The environment components come as a group with a registration function of their own, so a
    // new one needs no line here.
    RegisterEnvironmentTypes();
}

} // namespace Q7::ScriptGame
