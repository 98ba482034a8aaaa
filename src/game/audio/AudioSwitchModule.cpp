/*
 * Keeps the switches that pick variants of a sound in step with the game: wet feet and bags on
 * workers, rain on two kinds of building, staffing on two others. Events bring changes in as they
 * happen, a scene load refreshes all the building switches, and Update lets wet feet dry after a
 * time. Once building switches are set, TEventBuildingAudioSwitch goes out with the config ids, so
 * that its listeners meet the new values.
 */
#include "game/audio/AudioSwitchModule.h"

#include "config/tables/buildings.h"
#include "core/audio/GameAudio.h"
#include "core/events/EventMgr.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioEvents.h"
#include "game/city/building/RBuilding.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/worker/RCityWorker.h"
#include "game/management/LUnitAllotMgr.h"
#include "game/weather/WeatherEvents.h"
#include "game/weather/WeatherModule.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerEvents.h"
#include "game/workers/WorkerMgr.h"
#include "net/time/GameTime.h"

namespace Q7::ScriptGame::Audio {
namespace {

using Worker::WorkerActionState;
using Worker::WorkerEnvState;

Ref<Node> WorkerFigure(int64_t workerId)
{
    // Empty when the worker has no figure in the city; the methods that receive the result test
    // for that.
    const Ptr<City::RCityWorker> figure = City::CityEntityMgr::I().OneRCityEntity<City::RCityWorker>(workerId);
    return figure ? figure->SceneObject() : Ref<Node>();
}

} // namespace

void AudioSwitchModule::Init()
{
    EventMgr& events = EventMgr::I();
    events.RegisterEvent<TEventWeatherChange>(this, [this] { RefreshWeatherSwitch(); });
    events.RegisterEvent(this, &AudioSwitchModule::OnWorkerActionStateChange);
    events.RegisterEvent(this, [](const TEventOnAllotDataChange& event) {
        for (const int64_t unitId : event.UnitIds) {
            if (const Ptr<City::RBuilding> building =
                    City::CityEntityMgr::I().OneRCityEntity<City::RBuilding>(unitId)) {
                RefreshBuildingWorkerSwitch(*building);
            }
        }
    });
}

void AudioSwitchModule::OnWorkerActionStateChange(const Worker::TEventWorkerActionStateChange& event)
{
    if (event.ActionState == WorkerActionState::Debarkation) {
        OnWorkerDebarkation(WorkerFigure(event.WorkerId));
    } else if (event.ActionState == WorkerActionState::Move) {
        // Whether a bag is carried is read from the worker's model, so a worker without one keeps
        // the switch it had.
        const Worker::WorkerActionModel* body = Worker::WorkerMgr::I().GetWorkerActionModel(event.WorkerId);
        if (body != nullptr) {
            OnWorkerMove(WorkerFigure(event.WorkerId), HasFlags(body->EnvState(), WorkerEnvState::Transit));
        }
    }
}

void AudioSwitchModule::DeInit()
{
    m_SceneLoaded = false;
    // All feet are dried whatever their time, which also empties the map for a later Init.
    DryFeet(true);
    EventMgr::I().UnregisterEvent(this);
}

void AudioSwitchModule::Update(float)
{
    if (m_IsActive) {
        DryFeet(false);
    }
}

void AudioSwitchModule::OnSceneLoaded(const std::string&)
{
    // Set before the refreshes, since RefreshWeatherSwitch returns at once while it is false.
    m_SceneLoaded = true;
    for (const Ptr<City::RCityEntity>& entity : City::CityEntityMgr::I().GetRCityEntities()) {
        if (const Ptr<City::RBuilding> building = entity.As<City::RBuilding>()) {
            RefreshBuildingWorkerSwitch(*building);
        }
    }
    RefreshWeatherSwitch();
}

void AudioSwitchModule::OnWorkerDebarkation(const Ref<Node>& worker)
{
    if (!worker) {
        return;
    }
    // Landing again overwrites the time, so the feet stay wet for a full FootWetDuration after the
    // last landing.
    m_WorkerWetTime[worker] = GameTime::I().Time();
    GameAudio::SetSwitch("deck_material", "wood_wet", worker);
}

void AudioSwitchModule::OnWorkerMove(const Ref<Node>& worker, bool carriesBag)
{
    if (worker) {
        GameAudio::SetSwitch("backbag_check", carriesBag ? "with_backbag" : "no_backbag", worker);
    }
}

void AudioSwitchModule::RefreshWeatherSwitch()
{
    // A weather change before the first scene is not lost: OnSceneLoaded makes this same call and
    // reads the weather then.
    if (!m_SceneLoaded) {
        return;
    }
    const WeatherUtils::WeatherType weather = Weather::WeatherModule::I().CurrentWeather;
    const bool rains = weather == WeatherUtils::WeatherType::Storm || weather == WeatherUtils::WeatherType::SmallRain;
    TEventBuildingAudioSwitch changed;
    for (const int32_t cfgId : {XCfg::BuildingIDType::WaterHut, XCfg::BuildingIDType::Dwelling}) {
        for (const Ptr<City::RCityEntity>& building : City::CityEntityMgr::I().AllRCityBuilding(cfgId)) {
            // A building whose model is still loading has nothing to sound from yet.
            if (const Ref<Node> go = building->SceneObject()) {
                GameAudio::SetSwitch("weather_check", rains ? "rain" : "normal", go);
                // Being a set, it names a kind once however many of its buildings were switched:
                // five dwellings still give one id in the one event below.
                changed.BuildingCfgIds.insert(cfgId);
            }
        }
    }
    if (!changed.BuildingCfgIds.empty()) {
        EventMgr::I().FireEvent(this, changed);
    }
}

void AudioSwitchModule::RefreshBuildingWorkerSwitch(const City::RBuilding& building)
{
    const Ref<Node> go = building.SceneObject();
    const int32_t cfgId = building.CfgID();
    // Only these two kinds have a staffing switch; any other building gets no group and leaves
    // below without an event.
    const char* group = cfgId == XCfg::BuildingIDType::CityHall      ? "cityhall_worker"
                        : cfgId == XCfg::BuildingIDType::BuildingHut ? "buildinghut_worker"
                                                                     : nullptr;
    if (!go || group == nullptr) {
        return;
    }
    GameAudio::SetSwitch(group, LUnitAllotMgr::I().GetAllotNum(building.ID()) > 0 ? "with" : "no", go);
    // The handler in Init calls this method without capturing the module, so there is no object at
    // hand and the singleton is named as the sender.
    EventMgr::I().FireEvent(&I(), TEventBuildingAudioSwitch{.BuildingCfgIds = {cfgId}});
}

void AudioSwitchModule::DryFeet(bool all)
{
    const int64_t now = GameTime::I().Time();
    m_GoCache.clear();
    // Workers are collected first and erased afterwards, because erasing an entry inside this loop
    // would invalidate its iterator. If FootWetDuration were 100, feet wet since 500 would be
    // picked from 600 on.
    for (const auto& [worker, wetSince] : m_WorkerWetTime) {
        if (all || now - wetSince >= FootWetDuration) {
            m_GoCache.push_back(worker);
        }
    }
    for (const Ref<Node>& worker : m_GoCache) {
        // The figure may be gone by now; its entry is erased all the same.
        if (worker) {
            GameAudio::SetSwitch("deck_material", "wood_dry", worker);
        }
        m_WorkerWetTime.erase(worker);
    }
}

} // namespace Q7::ScriptGame::Audio
