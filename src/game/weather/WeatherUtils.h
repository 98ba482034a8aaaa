#pragma once

#include "base/math/Color.h"
#include "base/math/Curve.h"
#include "base/math/Gradient.h"
#include "base/math/Vector3.h"
#include "base/math/Vector4.h"
#include "base/text/EnumNames.h"
#include "game/Fwd.h"

#include <cstdint>

namespace Q7::ScriptGame::WeatherUtils {

/// The weathers that the client shows.
enum class WeatherType : int32_t
{
    Normal = 0,
    Storm = 1,
    SmallRain = 2,
    Wind = 3,
};
ENUM_NAMES(WeatherType, Normal, Storm, SmallRain, Wind)

/// Indices into a weather scene's seasons.
enum class SeasonType : int32_t
{
    Spring = 0,
    Summer = 1,
};
ENUM_NAMES(SeasonType, Spring, Summer)

/// The effects that the storm game starts in a weather scene.
enum class EffectType : int32_t
{
    Thunder = 0,
    ThunderSmall = 1,
    Tornado = 2,
    DropObj = 3,
    Impact = 4,
};
ENUM_NAMES(EffectType, Thunder, ThunderSmall, Tornado, DropObj, Impact)

} // namespace Q7::ScriptGame::WeatherUtils

namespace engine {
class Light;
class ParticleRenderer;
} // namespace engine

namespace Q7::ScriptGame {
class WeatherConfigObject;
class WeatherThunder;
class WeatherThunderObject;
} // namespace Q7::ScriptGame

namespace Q7::ScriptGame::WeatherUtils {

/// The global wetness of the scene's shaders.
void SetWet(float val, Color wetCol, Vector4 wetProp, Vector4 wetLightDir);
void SetWetProp(Color wetCol, Vector4 wetProp, Vector4 wetLightDir);
void SetWetness(float val);

/// Writes the configuration at the effect progress into the light, the ambient light and the global parameters.
void UpdateByCfg(const WeatherConfigObject& cfg, Light* mainLight, float dayProcess);
/// The same mixed, `weight` on `cfg`; the night flag, the light's offset and the exploration sea stay as they were.
void UpdateBlendCfg(const WeatherConfigObject& cfg, const WeatherConfigObject& cfg2, Light* mainLight, float dayProcess,
                    float weight);

Color GradientBlend(const Gradient& a, const Gradient& b, float process, float weight);
Color GradientBlend(const Gradient& a, const Gradient& b, float processA, float processB, float weight);
float AnimationCurve(const Curve& a, const Curve& b, float process, float weight);
float AnimationCurve(const Curve& a, const Curve& b, float processA, float processB, float weight);
float FloatBlend(float a, float b, float weight);

/// One frame of a lightning flash; the light goes from the flash's colours back to the weather's own.
void UpdateThunder(const WeatherThunderObject& thunderObject, WeatherThunder& thunder, float dayProcess,
                   Light* mainLight, engine::ParticleRenderer* thunderRenderer, const WeatherConfigObject* weatherCfg);

} // namespace Q7::ScriptGame::WeatherUtils

namespace Q7::ScriptGame {

/// Where and which weather effect to start or end.
struct TriggerEffectProp
{
    Vector3 Pos;
    /// Degrees.
    Vector3 Euler;
    int32_t Id = 0;
};

} // namespace Q7::ScriptGame
