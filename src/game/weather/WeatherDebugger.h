#pragma once

#include "engine/scene/Component.h"
#include "game/Fwd.h"
#include "game/weather/WeatherUtils.h"

namespace Q7::ScriptGame::Weather {

/// A developer's panel, placed in a scene by hand: it mirrors the clock and the weather in its fields, and a field
/// changed in the inspector sets them. Main thread only.
class WeatherDebugger : public Component
{
public:
    WeatherDebugger();
    static void RegisterType();

    void Start() override;
    void Update() override;

    /// Puts the clock back on the server's time.
    static void SyncServerDayTime();
    /// Puts the weather back on the server's.
    static void SyncServerWeather();

    bool UpdateEnabled = true;
    float DayProcess = 0;
    float DayHour = 0;
    float EffectProcess = 0;
    float EffectHour = 0;
    WeatherUtils::WeatherType Weather = WeatherUtils::WeatherType::Normal;
    /// Writes the board values below into the floating objects' buoyancy set; without it they mirror that set.
    bool DebugBuoyancy = false;
    float BoardStaticDensity;
    float BoardStaticDrag;
    float BoardStaticAngularDrag;
    float BoardStaticMass;
    float BoardCenterOfMass;
    float BoardNormalForce;
    float BoardDamper;

private:
    bool m_UpdateEnabled = true;
    float m_DayProcess = 0;
    float m_DayHour = 0;
    WeatherUtils::WeatherType m_Wather = WeatherUtils::WeatherType::Normal;
};

} // namespace Q7::ScriptGame::Weather
