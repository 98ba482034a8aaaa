#pragma once

#include "engine/scene/Component.h"
#include "game/Fwd.h"
#include "game/weather/WeatherUtils.h"

namespace engine {
class Light;
}

namespace Q7::ScriptGame {

class WeatherConfigObject;

/// An effect that the storm game starts in a weather scene: lightning, a waterspout, falling or floating things.
/// `DayNightCycle` updates it every frame while it runs.
class WeatherTriggerEffectBase : public Component
{
public:
    /// The id of the started effect.
    virtual int TriggerEffect(const TriggerEffectProp& prop) = 0;
    virtual void UpdateEffect(float dayProcess, const Ref<Light>& mainLight,
                              const Ptr<WeatherConfigObject>& weatherCfg) = 0;
    virtual void EndEffect(const TriggerEffectProp& prop) = 0;
    virtual Ref<Node> GetEffectGo(int /*id*/) { return {}; }

    WeatherUtils::EffectType EffectType = WeatherUtils::EffectType::Thunder;
    bool Running = false;
    /// Whether each start clones a template instead of reusing one object.
    bool IsInstantiate = false;
};

} // namespace Q7::ScriptGame
