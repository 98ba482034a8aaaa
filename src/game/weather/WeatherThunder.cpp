/*
 * Times a single lightning flash. Begin copies the length and speed from the configuration, shows
 * the node and announces the strike to the sound; the caller then polls UpdateTime once a frame
 * until it returns -1.
 */
#include "game/weather/WeatherThunder.h"

#include "core/events/EventMgr.h"
#include "engine/loop/Time.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "game/weather/WeatherEvents.h"

namespace Q7::ScriptGame {

void WeatherThunderObject::RegisterType()
{
    Reflect<WeatherThunderObject, Asset>("WeatherThunderObject")
        .Field("WholeTime", &WeatherThunderObject::WholeTime)
        .Field("AudioDelay", &WeatherThunderObject::AudioDelay)
        .Field("Speed", &WeatherThunderObject::Speed)
        .Field("LightIntensity", &WeatherThunderObject::LightIntensity)
        .Field("LightCol", &WeatherThunderObject::LightCol)
        .Field("IntervalMin", &WeatherThunderObject::IntervalMin)
        .Field("IntervalMax", &WeatherThunderObject::IntervalMax)
        .Field("ThundersProbability", &WeatherThunderObject::ThundersProbability)
        .Field("ChangeLight", &WeatherThunderObject::ChangeLight);
}

void WeatherThunder::RegisterType()
{
    Reflect<WeatherThunder, Component>("WeatherThunder").Field("Renderer", &WeatherThunder::Renderer);
}

void WeatherThunder::Begin(const WeatherThunderObject& cfg)
{
    WholeTime = cfg.WholeTime;
    Speed = cfg.Speed;
    m_Time = 0;
    Running = true;
    if (const Ref<Node>& node = GetNode()) {
        node->SetActive(true);
        // The delay is only passed along with the event; nothing here waits for it.
        EventMgr::I().FireEvent(this, TEventAudioThunderTrigger{.Delay = cfg.AudioDelay, .Go = node});
    }
}

float WeatherThunder::UpdateTime()
{
    // With WholeTime 1 and Speed 2 a flash lasts half a second, and after 0.25 seconds the result
    // is 0.5.
    m_Time += Time::DeltaTime() * Speed;
    // Testing the end before dividing keeps the returned progress below 1 and means a WholeTime of
    // 0 is not divided by.
    if (m_Time >= WholeTime) {
        Running = false;
        return -1;
    }
    return m_Time / WholeTime;
}

} // namespace Q7::ScriptGame
