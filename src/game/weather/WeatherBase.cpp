/*
 * Brings weathers in and out, either at once or through a fade, with the subclasses supplying what
 * changes. Enter and Exit store the fade's length and reset its elapsed time before they call the
 * hook, because the fade routines read those fields. Rain and wind each keep a single fade
 * routine, which evaluates curves at a progress from 0 to 1; their instant hooks apply the same
 * curves at 1. Screen water and sound amounts leave as events, while wetness goes through
 * WeatherUtils.
 */
#include "game/weather/WeatherBase.h"

#include "base/math/Scalar.h"
#include "core/events/EventMgr.h"
#include "core/quality/GameQuality.h"
#include "engine/loop/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "game/kit/utils/LRandom.h"
#include "game/weather/DayNightCycle.h"
#include "game/weather/WeatherConfigObject.h"
#include "game/weather/WeatherEvents.h"
#include "game/weather/WeatherModule.h"
#include "game/weather/WeatherThunder.h"

#include <cmath>

namespace Q7::ScriptGame {
namespace {

// Fading in and fading out share this name, so stopping it ends whichever of the two is running.
constexpr const char* kFadeRoutine = "Fade";

// Lists that belong together are matched by index and may differ in length; past the end this
// gives null, and the callers skip that entry.
template <class T>
const T* At(const std::vector<T>& list, size_t index)
{
    return index < list.size() ? &list[index] : nullptr;
}

} // namespace

void WeatherBase::RegisterType()
{
    Reflect<WeatherBase, Component>("WeatherBase")
        .Field("WeatherType", &WeatherBase::WeatherType)
        .Field("WeatherCfg", &WeatherBase::WeatherCfg)
        .Field("FadeInTime", &WeatherBase::FadeInTime)
        .Field("FadeOutTime", &WeatherBase::FadeOutTime);
}

// Every entry tells the sound, whether or not the object had been switched on already, or the rain's sound would stay
// after the rain.
void WeatherBase::Enter(float fadeInTime)
{
    // The node is switched on before IsShown is asked; the other way round, a weather whose own
    // node was off would skip its fade.
    if (const Ref<Node>& node = GetNode()) {
        node->SetActive(true);
    }
    if (fadeInTime > 0 && IsShown()) {
        FadeInTime = fadeInTime;
        CurrentFadeInTime = 0;
        WeatherFadeIn();
    } else {
        WeatherIn();
    }
    Announce();
}

// Sends no sound amounts, so those sent on entry stand until something sends new ones.
void WeatherBase::Exit(float fadeOutTime)
{
    if (fadeOutTime > 0 && IsShown()) {
        FadeOutTime = fadeOutTime;
        CurrentFadeOutTime = 0;
        WeatherFadeOut();
    } else {
        WeatherOut();
    }
}

// A fade runs as a routine of the node, which a node switched off with its scene cannot start: the weather of a scene
// that is off, such as the city's while the player is out at sea, comes and goes at once, unseen.
bool WeatherBase::IsShown() const
{
    const Ref<Node>& node = GetNode();
    return node && node->ActiveInHierarchy();
}

// The amounts come from virtual functions that clear weather and wind leave at the base's 0, so
// entering either of them sends 0 for both.
void WeatherBase::Announce()
{
    EventMgr::I().FireEvent(this, TEventAudioRainAmount{.Value = AudioRainAmount()});
    EventMgr::I().FireEvent(this, TEventAudioSeaState{.Value = AudioSeaState()});
}

void WeatherCommon::RegisterType()
{
    Reflect<WeatherCommon, WeatherBase>("WeatherCommon");
}

// Wetness is left alone here, since a rain that is fading out writes it every frame from its own
// curve; the instant entry below sets it to 0 itself.
void WeatherCommon::WeatherFadeIn()
{
    EventMgr::I().FireEvent(this, TEventScreenWater{.Enable = false});
}

void WeatherCommon::WeatherIn()
{
    EventMgr::I().FireEvent(this, TEventScreenWater{.Enable = false});
    WeatherUtils::SetWetness(0);
}

void WeatherRain::RegisterType()
{
    Reflect<WeatherRain, WeatherBase>("WeatherRain")
        .Field("UseThunder", &WeatherRain::UseThunder)
        .Field("ThunderRenderer", &WeatherRain::ThunderRenderer)
        .Field("Thunders", &WeatherRain::Thunders)
        .Field("ScreenRain", &WeatherRain::ScreenRain)
        .Field("ScreenRainObj", &WeatherRain::ScreenRainObj)
        .Field("RainAmount", &WeatherRain::RainAmount)
        .Field("SeaState", &WeatherRain::SeaState)
        .Field("WetCol", &WeatherRain::WetCol)
        .Field("WetProp", &WeatherRain::WetProp)
        .Field("WetLightDir", &WeatherRain::WetLightDir)
        .Field("WetFadeInCurve", &WeatherRain::WetFadeInCurve)
        .Field("WetFadeOutCurve", &WeatherRain::WetFadeOutCurve)
        .Field("Particles", &WeatherRain::Particles)
        .Field("FadeInCurves", &WeatherRain::FadeInCurves)
        .Field("FadeOutCurves", &WeatherRain::FadeOutCurves)
        .Field("Renderers", &WeatherRain::Renderers)
        .Field("MatProp", &WeatherRain::MatProp)
        .Field("FadeInColorGradients", &WeatherRain::FadeInColorGradients)
        .Field("FadeOutColorGradients", &WeatherRain::FadeOutColorGradients);
}

// Has to run before an end state is applied, or a fade still in progress would overwrite it on its
// next frame.
void WeatherRain::StopFades()
{
    StopRoutine(kFadeRoutine);
}

void WeatherRain::WeatherFadeIn()
{
    StopFades();
    StartRoutine(Fade(true), kFadeRoutine);
    RandomInterval();
    SetScreenWater(ScreenRain);
}

void WeatherRain::WeatherIn()
{
    StopFades();
    SetParticleAndMat(1, true);
    RandomInterval();
    WeatherUtils::SetWet(1, WetCol, WetProp, WetLightDir);
    SetScreenWater(ScreenRain);
}

void WeatherRain::WeatherFadeOut()
{
    StopFades();
    StartRoutine(Fade(false), kFadeRoutine);
    // Screen water goes off at the start of the fade, while particles, colours and wetness still
    // follow their curves.
    SetScreenWater(false);
}

// Also runs when the component is disabled, through the base class's OnDisable, so a rain cut off
// in the middle still ends with wetness 0 and its fade-out curves at 1.
void WeatherRain::WeatherOut()
{
    StopFades();
    SetParticleAndMat(1, false);
    WeatherUtils::SetWet(0, WetCol, WetProp, WetLightDir);
    SetScreenWater(false);
}

// Steps once a frame while the time is not used up, and ends without a last step at exactly 1.
engine::Routine WeatherRain::Fade(bool fadeIn)
{
    // The reference keeps the progress in the member, which Enter and Exit reset; the length is
    // copied, so a later change of FadeInTime does not affect a fade under way.
    float& elapsed = fadeIn ? CurrentFadeInTime : CurrentFadeOutTime;
    const float whole = fadeIn ? FadeInTime : FadeOutTime;
    // A fade of 2 seconds with frames of 0.6 seconds applies 0, 0.3, 0.6 and 0.9, and stops once
    // 2.4 seconds are counted.
    while (elapsed <= whole) {
        const float p = whole > 0 ? elapsed / whole : 1;
        SetParticleAndMat(p, fadeIn);
        elapsed += Time::DeltaTime();
        WeatherUtils::SetWet((fadeIn ? WetFadeInCurve : WetFadeOutCurve).Evaluate(p), WetCol, WetProp, WetLightDir);
        co_await engine::NextFrame();
    }
}

void WeatherRain::SetParticleAndMat(float p, bool fadeIn)
{
    const std::vector<Curve>& curves = fadeIn ? FadeInCurves : FadeOutCurves;
    const std::vector<Gradient>& gradients = fadeIn ? FadeInColorGradients : FadeOutColorGradients;
    for (size_t i = 0; i < Particles.size(); ++i) {
        if (Particles[i]) {
            if (const Curve* curve = At(curves, i)) {
                Particles[i]->MaxParticles = base::ToInt(curve->Evaluate(p));
            }
        }
    }
    for (size_t i = 0; i < Renderers.size(); ++i) {
        const Gradient* gradient = At(gradients, i);
        const std::string* property = At(MatProp, i);
        const Ptr<Material> material = Renderers[i] ? Renderers[i]->SharedMaterial() : nullptr;
        if (material && gradient && property) {
            material->SetColor(*property, gradient->Evaluate(p));
        }
    }
}

void WeatherRain::SetScreenWater(bool enable)
{
    EventMgr::I().FireEvent(this, TEventScreenWater{.Enable = enable});
    if (ScreenRainObj) {
        // Quality gates only the object; the event above goes out at every quality level.
        ScreenRainObj->SetActive(enable && static_cast<int>(GameQuality::Quality()) > 1);
    }
}

// Hides the bolts and draws the wait until the next strike from the range of the current
// configuration. The first configuration stands in until a strike has chosen one.
void WeatherRain::RandomInterval()
{
    if (Thunders.empty()) {
        return;
    }
    for (const Ref<WeatherThunder>& bolt : ThunderRenderer) {
        if (bolt && bolt->GetNode()) {
            bolt->GetNode()->SetActive(false);
        }
    }
    if (!m_CurrentThunder) {
        m_CurrentThunder = Thunders.front();
    }
    if (m_CurrentThunder) {
        m_CurrentInterval = LRandom::GetRandom(m_CurrentThunder->IntervalMin, m_CurrentThunder->IntervalMax);
    }
}

// The thresholds work as a running total in rising order: with 30, 60 and 100, a draw of 45 takes
// index 1 and a draw of 30 still index 0. An empty list gives -1, so the caller must rule that out
// before it uses the result as an index.
int WeatherRain::PickThunder(int draw) const
{
    for (size_t i = 0; i < Thunders.size(); ++i) {
        if (Thunders[i] && Thunders[i]->ThundersProbability >= draw) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(Thunders.size()) - 1;
}

void WeatherRain::UpdateWeather()
{
    if (!UseThunder || Thunders.empty()) {
        return;
    }
    m_CurrentInterval -= Time::DeltaTime();
    if (m_CurrentInterval <= 0) {
        const auto index = static_cast<size_t>(PickThunder(LRandom::GetRandom(0, 100)));
        m_CurrentThunder = Thunders[index];
        if (index < ThunderRenderer.size() && ThunderRenderer[index] && m_CurrentThunder) {
            ThunderRenderer[index]->Begin(*m_CurrentThunder);
        }
        // Called after the new configuration is set, so that the next wait comes from that one's
        // range.
        RandomInterval();
    }
    if (ThunderRenderer.empty() || !ThunderRenderer.front()) {
        return;
    }
    const Ref<DayNightCycle> scene = Weather::WeatherModule::I().DayNightCycleImpl();
    if (!scene) {
        return;
    }
    for (size_t i = 0; i < Thunders.size() && i < ThunderRenderer.size(); ++i) {
        const Ref<WeatherThunder>& bolt = ThunderRenderer[i];
        // RandomInterval may just have hidden the bolts, so those still running are switched on
        // again in the same call.
        if (bolt && bolt->Running && Thunders[i]) {
            if (const Ref<Node>& node = bolt->GetNode()) {
                node->SetActive(true);
            }
            WeatherUtils::UpdateThunder(*Thunders[i], *bolt, scene->DayProcess, scene->MainLight.Get(),
                                        bolt->Renderer.Get(), WeatherCfg.Get());
        }
    }
}

void WeatherWind::RegisterType()
{
    Reflect<WeatherWind, WeatherBase>("WeatherWind")
        .Field("SmallWind", &WeatherWind::SmallWind)
        .Field("BigWind", &WeatherWind::BigWind)
        .Field("Mats", &WeatherWind::Mats)
        .Field("FadeInCurves", &WeatherWind::FadeInCurves)
        .Field("FadeOutCurves", &WeatherWind::FadeOutCurves);
}

// The draw is 0 or 1, so either object is equally likely, and the one not chosen is switched off.
void WeatherWind::RandomWind()
{
    const bool small = LRandom::GetRandom(0, 2) == 0;
    if (SmallWind) {
        SmallWind->SetActive(small);
    }
    if (BigWind) {
        BigWind->SetActive(!small);
    }
}

void WeatherWind::WeatherFadeIn()
{
    StopRoutine(kFadeRoutine);
    StartRoutine(Fade(true), kFadeRoutine);
    RandomWind();
}

void WeatherWind::WeatherIn()
{
    StopRoutine(kFadeRoutine);
    SetParticleAndMat(1, true);
    RandomWind();
}

void WeatherWind::WeatherFadeOut()
{
    StopRoutine(kFadeRoutine);
    StartRoutine(Fade(false), kFadeRoutine);
}

void WeatherWind::WeatherOut()
{
    StopRoutine(kFadeRoutine);
    SetParticleAndMat(1, false);
}

engine::Routine WeatherWind::Fade(bool fadeIn)
{
    float& elapsed = fadeIn ? CurrentFadeInTime : CurrentFadeOutTime;
    const float whole = fadeIn ? FadeInTime : FadeOutTime;
    while (elapsed <= whole) {
        SetParticleAndMat(whole > 0 ? elapsed / whole : 1, fadeIn);
        elapsed += Time::DeltaTime();
        co_await engine::NextFrame();
    }
}

// The first curve drives every material.
void WeatherWind::SetParticleAndMat(float p, bool fadeIn)
{
    const std::vector<Curve>& curves = fadeIn ? FadeInCurves : FadeOutCurves;
    if (curves.empty()) {
        return;
    }
    const float alpha = curves.front().Evaluate(p);
    for (const Ptr<Material>& material : Mats) {
        if (material) {
            // Only the alpha is replaced: the colour is read back first, so each material keeps
            // its own tint.
            material->SetColor("_TintColor", material->GetColor("_TintColor").WithAlpha(alpha));
        }
    }
}

} // namespace Q7::ScriptGame
