#pragma once

#include "base/math/Color.h"
#include "base/math/Curve.h"
#include "base/math/Gradient.h"
#include "base/math/Vector4.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Routine.h"
#include "game/Fwd.h"
#include "game/weather/WeatherUtils.h"

#include <string>
#include <vector>

namespace engine {
class Material;
class ParticleSystem;
class Renderer;
class RunningRoutine;
} // namespace engine

namespace Q7::ScriptGame {

class WeatherConfigObject;
class WeatherThunder;
class WeatherThunderObject;

/// One weather of a season: what it shows while it fades in, while it stands and while it fades out. The season
/// enters, updates and exits it. Leaving does not switch its object off. Main thread only.
class WeatherBase : public Component
{
public:
    static void RegisterType();

    /// With a time above 0 it fades in over that many seconds, else it stands at once.
    void Enter(float fadeInTime);
    void Exit(float fadeOutTime);

    virtual float AudioRainAmount() const { return 0; }
    virtual float AudioSeaState() const { return 0; }
    virtual void UpdateWeather() {}
    virtual void WeatherFadeIn() {}
    virtual void WeatherIn() {}
    virtual void WeatherFadeOut() {}
    virtual void WeatherOut() {}

    WeatherUtils::WeatherType WeatherType = WeatherUtils::WeatherType::Normal;
    Ptr<WeatherConfigObject> WeatherCfg;
    float FadeInTime = 0;
    float FadeOutTime = 0;
    float CurrentFadeInTime = 0;
    float CurrentFadeOutTime = 0;

protected:
    void OnDisable() override { WeatherOut(); }
    /// Tells the sound how much it rains and how rough the sea is.
    void Announce();
    /// Whether the weather's node is on in its scene, as a fade needs it.
    bool IsShown() const;
};

/// Clear weather: no wetness, no water on the screen.
class WeatherCommon final : public WeatherBase
{
public:
    static void RegisterType();

    void WeatherFadeIn() override;
    void WeatherIn() override;
};

/// Rain: particles and tinted materials that fade with it, wet shaders, water on the screen and, with `UseThunder`,
/// lightning at random intervals.
class WeatherRain final : public WeatherBase
{
public:
    static void RegisterType();

    float AudioRainAmount() const override { return RainAmount; }
    float AudioSeaState() const override { return SeaState; }
    void UpdateWeather() override;
    void WeatherFadeIn() override;
    void WeatherIn() override;
    void WeatherFadeOut() override;
    void WeatherOut() override;

    /// The particle limits and the material colours at the fade's progress.
    void SetParticleAndMat(float p, bool fadeIn);
    void RandomInterval();
    /// The lightning configuration of a draw of 0 to 99: the first whose threshold reaches it, else the last.
    int PickThunder(int draw) const;

    bool UseThunder = false;
    std::vector<Ref<WeatherThunder>> ThunderRenderer;
    std::vector<Ptr<WeatherThunderObject>> Thunders;
    bool ScreenRain = false;
    Ref<Node> ScreenRainObj;
    float RainAmount = 0.01F;
    float SeaState = 0;
    Color WetCol;
    Vector4 WetProp;
    Vector4 WetLightDir;
    Curve WetFadeInCurve;
    Curve WetFadeOutCurve;
    std::vector<Ref<ParticleSystem>> Particles;
    std::vector<Curve> FadeInCurves;
    std::vector<Curve> FadeOutCurves;
    std::vector<Ref<Renderer>> Renderers;
    std::vector<std::string> MatProp;
    std::vector<Gradient> FadeInColorGradients;
    std::vector<Gradient> FadeOutColorGradients;

private:
    engine::Routine Fade(bool fadeIn);
    void StopFades();
    void SetScreenWater(bool enable);

    float m_CurrentInterval = 0;
    Ptr<WeatherThunderObject> m_CurrentThunder;
};

/// Wind: one of two wind objects by chance, and materials whose alpha fades with it.
class WeatherWind final : public WeatherBase
{
public:
    static void RegisterType();

    void WeatherFadeIn() override;
    void WeatherIn() override;
    void WeatherFadeOut() override;
    void WeatherOut() override;
    void SetParticleAndMat(float p, bool fadeIn);

    Ref<Node> SmallWind;
    Ref<Node> BigWind;
    std::vector<Ptr<Material>> Mats;
    std::vector<Curve> FadeInCurves;
    std::vector<Curve> FadeOutCurves;

private:
    engine::Routine Fade(bool fadeIn);
    void RandomWind();
};

} // namespace Q7::ScriptGame
