#pragma once

#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"
#include "game/weather/WeatherUtils.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace cspb {
class WeatherNtf;
}

namespace Q7::ScriptGame {
class DayNightCycle;
}

namespace Q7::ScriptGame::Weather {

/// The game's weather, and the door to the weather of the scene. It follows the server's weather unless a mini-game,
/// the guide or a developer holds one by hand. Applying a weather fades the scene to it, switches the floating
/// objects' buoyancy and raises `TEventWeatherChange`. Main thread only.
class WeatherModule final : public SingletonActivableSubModule<WeatherModule>, public ISceneLoadedEvent
{
public:
    /// Every change fades over this many seconds.
    static constexpr float WeatherFadeTime = 3.0f;
    /// The client's weather for each of the server's.
    static const std::map<int, WeatherUtils::WeatherType>& ServerWeatherMap();

    void Init() override;
    void DeInit() override;
    /// Stores the flag only: the weather applies either way.
    void SetActive(bool active) override { m_IsActive = active; }
    void OnSceneLoaded(const std::string& sceneName) override;

    /// Stored even while no scene can show it. Without `force`, the weather shown already changes nothing.
    void SetWeather(WeatherUtils::WeatherType weather, bool force = false);
    /// A call that does not change the setting does nothing.
    void EnableServerWeather(bool enable, bool syncServer = true);
    void SyncServerWeather();
    /// Finds the weather and water components of the current scene again.
    void RefreshImpl();

    /// These answer 0, none and nothing in a scene without weather.
    int TriggerEffect(WeatherUtils::EffectType type, const TriggerEffectProp& prop);
    Ref<Node> GetEffectGo(WeatherUtils::EffectType type, int id) const;
    void EndEffect(WeatherUtils::EffectType type, const TriggerEffectProp& prop);

    Ref<DayNightCycle> DayNightCycleImpl() const;
    /// Whether the last look for the scene's components, taken after the node's scene had loaded, found no weather.
    /// Before that look a scene's components are not known yet, so this answers false.
    bool FoundNoWeatherFor(const Ref<Node>& node) const;

    WeatherUtils::WeatherType CurrentWeather = WeatherUtils::WeatherType::Normal;
    /// The id of the server's last weather notification; 0 before one.
    int ServerWeather = 0;
    /// Also written directly by the storm game, which changes nothing else.
    bool ServerWeatherEnabled = true;

private:
    void OnWeatherNtf(const cspb::WeatherNtf& ntf);

    Ref<DayNightCycle> m_WeatherImpl;
    /// What the last look found, which a weather scene unloaded since does not change.
    bool m_FoundNoWeather = false;
    /// The scenes that were loaded at the last look.
    std::vector<Ref<engine::Scene>> m_LookedAt;
};

} // namespace Q7::ScriptGame::Weather
