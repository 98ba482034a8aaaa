#pragma once

#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

namespace Q7::ScriptGame::Weather {

/// The game module of the clock and the weather: it owns `DayNightModule` and `WeatherModule` and switches both
/// with itself. Main thread only.
class WeatherMgr final : public SingletonActivableModule<WeatherMgr>
{
public:
    /// Registers the two, active.
    void Init() override;
    void DeInit() override;
    void SetActive(bool active) override;
};

} // namespace Q7::ScriptGame::Weather
