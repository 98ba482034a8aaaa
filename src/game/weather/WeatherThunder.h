#pragma once

#include "base/math/Curve.h"
#include "base/math/Gradient.h"
#include "engine/assets/Asset.h"
#include "engine/scene/Component.h"
#include "game/Fwd.h"

namespace engine {
class ParticleRenderer;
}

namespace Q7::ScriptGame {

/// How one kind of lightning flashes: its length, its light over the flash, how long its thunder lags and how often
/// it comes in rain.
class WeatherThunderObject final : public Asset
{
public:
    static void RegisterType();

    Color GetCol(float p) const { return LightCol.Evaluate(p); }
    float GetIntensity(float p) const { return LightIntensity.Evaluate(p); }

    /// In time units, which pass at `Speed` a second.
    float WholeTime = 1;
    /// Seconds between the flash and its sound.
    float AudioDelay = 0;
    float Speed = 1;
    Curve LightIntensity;
    Gradient LightCol;
    /// Seconds between two flashes in rain.
    float IntervalMin = 5;
    float IntervalMax = 10;
    /// Cumulative threshold against a draw of 0 to 99.
    int ThundersProbability = 100;
    bool ChangeLight = true;
};

/// One lightning bolt of a scene: idle, or running for `WholeTime` / `Speed` seconds after `Begin`.
class WeatherThunder final : public Component
{
public:
    static void RegisterType();

    void Begin(const WeatherThunderObject& cfg);
    /// The flash's progress after this frame, or -1 once it has ended.
    float UpdateTime();

    float m_Time = 0;
    bool Running = false;
    float WholeTime = 1;
    float Speed = 1;
    Ref<ParticleRenderer> Renderer;
};

} // namespace Q7::ScriptGame
