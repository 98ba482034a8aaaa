/*
 * Keeps the chosen weather and hands it to the weather component of the loaded scene. A server
 * notification is stored, mapped to a client weather and applied if the server is being followed;
 * manual changes go through the same setter. Each scene load looks the components up again and
 * then reapplies the weather, so a choice made with no scene to show it is kept.
 */
#include "game/weather/WeatherModule.h"

#include "config/tables/weather.h"
#include "core/events/EventMgr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/weather/DayNightCycle.h"
#include "game/weather/WeatherEvents.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/player.h"
#include "water/buoyancy/HV_Buoyancy.h"
#include "water/system/WaterSystem.h"

#include <algorithm>
#include <utility>

namespace Q7::ScriptGame::Weather {

using WeatherUtils::WeatherType;

// Several server kinds share one client weather: light and heavy rain both give SmallRain. An id
// that is not a key leaves the weather as it is.
const std::map<int, WeatherType>& WeatherModule::ServerWeatherMap()
{
    static const std::map<int, WeatherType> map = {
        {XCfg::WeatherType::WeatherTypeSunny, WeatherType::Normal},
        {XCfg::WeatherType::WeatherTypeCloudy, WeatherType::Normal},
        {XCfg::WeatherType::WeatherTypeLightRain, WeatherType::SmallRain},
        {XCfg::WeatherType::WeatherTypeHeavyRain, WeatherType::SmallRain},
        {XCfg::WeatherType::WeatherTypeThunderstorm, WeatherType::Storm},
    };
    return map;
}

void WeatherModule::Init()
{
    CurrentWeather = WeatherType::Normal;
    m_FoundNoWeather = false;
    m_LookedAt.clear();
    MessageMgr::RegisterMsg(this, &WeatherModule::OnWeatherNtf);
}

void WeatherModule::DeInit()
{
    MessageMgr::UnregisterMsg(this);
}

void WeatherModule::OnSceneLoaded(const std::string&)
{
    // The lookup comes first because the setter stops early without a component. The call after it
    // is forced, as the stored weather would otherwise count as no change.
    RefreshImpl();
    SetWeather(CurrentWeather, true);
}

void WeatherModule::SetWeather(WeatherType weather, bool force)
{
    if (!force && weather == CurrentWeather) {
        return;
    }
    CurrentWeather = weather;
    // The weather stays stored for the next scene load; the storm flag and the event wait for it
    // too.
    if (!m_WeatherImpl) {
        return;
    }
    m_WeatherImpl->ChangeWeather(weather, WeatherFadeTime);
    HVN::HV_Buoyancy::IsStorm = weather == WeatherType::Storm;
    EventMgr::I().FireEvent(this, TEventWeatherChange{});
}

void WeatherModule::EnableServerWeather(bool enable, bool syncServer)
{
    if (enable == ServerWeatherEnabled) {
        return;
    }
    ServerWeatherEnabled = enable;
    if (enable && syncServer) {
        SyncServerWeather();
    }
}

void WeatherModule::SyncServerWeather()
{
    if (!ServerWeatherEnabled) {
        return;
    }
    const auto found = ServerWeatherMap().find(ServerWeather);
    if (found != ServerWeatherMap().end()) {
        // Forced, so a repeated notification of the same weather is applied and announced again.
        SetWeather(found->second, true);
    }
}

void WeatherModule::RefreshImpl()
{
    const Ref<Node> holder = SceneManager::FindWithTag("Weather");
    m_WeatherImpl = holder ? holder->GetComponent<DayNightCycle>() : nullptr;
    m_FoundNoWeather = !m_WeatherImpl;
    // Stores the new scene list and keeps the old one for comparison: with A known and A and B
    // loaded now, only objects in B are switched off below.
    const std::vector<Ref<engine::Scene>> before = std::exchange(m_LookedAt, SceneManager::Scenes());
    if (m_FoundNoWeather) {
        // The objects of a scene loaded since the last look were enabled before anything knew whether the scene has
        // weather: they have nothing to follow.
        for (const Ref<WeatherDayNightActive>& each : SceneManager::FindComponents<WeatherDayNightActive>()) {
            if (each && std::ranges::find(before, each->GetNode()->GetScene()) == before.end()) {
                each->GetNode()->SetActive(false);
            }
        }
    }
    // Done with or without weather; if no node has the tag, the reference is cleared and no longer
    // points to the previous scene's water.
    const Ref<Node> water = SceneManager::FindWithTag("Water");
    HVN::HV_Buoyancy::WaterInstance = water ? water->GetComponent<HVN::WaterSystem>() : nullptr;
}

int WeatherModule::TriggerEffect(WeatherUtils::EffectType type, const TriggerEffectProp& prop)
{
    return m_WeatherImpl ? m_WeatherImpl->TriggerEffect(type, prop) : 0;
}

Ref<Node> WeatherModule::GetEffectGo(WeatherUtils::EffectType type, int id) const
{
    return m_WeatherImpl ? m_WeatherImpl->GetEffectGo(type, id) : nullptr;
}

void WeatherModule::EndEffect(WeatherUtils::EffectType type, const TriggerEffectProp& prop)
{
    if (m_WeatherImpl) {
        m_WeatherImpl->EndEffect(type, prop);
    }
}

Ref<DayNightCycle> WeatherModule::DayNightCycleImpl() const
{
    return m_WeatherImpl;
}

bool WeatherModule::FoundNoWeatherFor(const Ref<Node>& node) const
{
    // False can also mean not known yet: a scene loaded after the last look is not in the list.
    return m_FoundNoWeather && node && std::ranges::find(m_LookedAt, node->GetScene()) != m_LookedAt.end();
}

void WeatherModule::OnWeatherNtf(const cspb::WeatherNtf& ntf)
{
    // Stored even while the server is not followed, so that switching it on later can apply the
    // latest id.
    ServerWeather = ntf.weather;
    SyncServerWeather();
}

} // namespace Q7::ScriptGame::Weather
