/*
 * Turns city events and direct calls into sounds on scene nodes. The focus loops are the part with
 * state: selection, a window's hold and a building's sound switch all start and stop them through
 * PlayFocusAudio, which notes the loop started last in m_PlayingFocusAudio. m_KeepAudios holds at
 * most one kept loop per node, and a deselection consults it before it stops anything. The other
 * handlers find a config row or an entity state and start or stop an event from it.
 */
#include "game/audio/CityAudioModule.h"

#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "core/audio/GameAudio.h"
#include "core/events/EventMgr.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioEvents.h"
#include "game/city/building/BuildingEvents.h"
#include "game/city/building/RBuilding.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/gather/CityGatherMgr.h"
#include "game/city/gather/GatherEvents.h"

namespace Q7::ScriptGame::Audio {
namespace {

using City::CityEntityState;

Ref<Node> GatherGroupRoot(int64_t groupId)
{
    return City::CityGatherMgr::I().GetGatherGroupRoot(groupId);
}

/// The gathering keeps its group rows: a group is focused and unfocused at the pace of the camera.
Ptr<XCfg::CityGather> GatherGroupRow(int32_t cfgId)
{
    return City::CityGatherMgr::I().GatherGroupCfg(cfgId);
}

} // namespace

void CityAudioModule::DeInit()
{
    m_KeepAudios.clear();
}

void CityAudioModule::SetActive(bool active)
{
    m_IsActive = active;
    if (!active) {
        // Deselecting a building does not stop a kept loop, so the loops that windows hold are
        // stopped here by name.
        for (const auto& [go, audioEvent] : m_KeepAudios) {
            GameAudio::StopEvent(audioEvent, go);
        }
        EventMgr::I().UnregisterEvent(this);
        return;
    }
    EventMgr& events = EventMgr::I();
    events.RegisterEvent(this, &CityAudioModule::OnEntityClick);
    events.RegisterEvent(this, &CityAudioModule::OnEntitySelect);
    events.RegisterEvent(this, &CityAudioModule::OnBuildingStateChange);
    events.RegisterEvent(this, &CityAudioModule::OnBuildingAudioSwitch);
    events.RegisterEvent(this, [](const City::Event::TEventBuildOrUpgradeFinishEffect& event) {
        GameAudio::PlayEvent("building_upgrade_effect", event.Go);
    });
    events.RegisterEvent(this, [](const City::Event::TEventCityGatherGroupCreate& event) {
        // A group without a row gets no ambient sound. The delete handler finds the event and the
        // node by the same two ids, so it stops what was started here.
        if (const Ptr<XCfg::CityGather> row = GatherGroupRow(event.GroupCfgId)) {
            GameAudio::PlayEvent(row->AmbientAudio, GatherGroupRoot(event.GroupId), nullptr, 1, true);
        }
    });
    events.RegisterEvent(this, [](const City::Event::TEventCityGatherGroupDelete& event) {
        if (const Ptr<XCfg::CityGather> row = GatherGroupRow(event.GroupCfgId)) {
            GameAudio::StopEvent(row->AmbientAudio, GatherGroupRoot(event.GroupId));
        }
    });
    events.RegisterEvent(this, [](const City::Event::TEventGatherGroupFocus& event) {
        const Ptr<XCfg::CityGather> row = GatherGroupRow(event.GroupCfgId);
        if (!row) {
            return;
        }
        if (!event.IsFocus) {
            GameAudio::StopEvent("sea_floating", event.Go);
            return;
        }
        // The switch is set before the event starts, so that the loop begins with the sound of
        // this group.
        GameAudio::SetSwitch("sea_floating", row->SwitchGroup, event.Go);
        GameAudio::PlayEvent("sea_floating", event.Go);
    });
}

// Holds or releases the one kept loop of a node. Keeping "a" and then "b" on the same node stops
// "a", stores "b" and starts it; keeping "b" once more returns early, so the loop does not start
// over. Releasing a node that has no entry does nothing.
void CityAudioModule::KeepFocusAudio(const Ref<Node>& go, const std::string& audioEvent, bool keep)
{
    const auto kept = m_KeepAudios.find(go);
    if (!keep) {
        if (kept == m_KeepAudios.end()) {
            return;
        }
        // The comparison comes before the erase, because erasing the entry makes the iterator and
        // its string invalid.
        const bool wasThis = kept->second == audioEvent;
        m_KeepAudios.erase(kept);
        if (wasThis) {
            PlayFocusAudio(audioEvent, go, false);
        }
        return;
    }
    if (kept != m_KeepAudios.end()) {
        if (kept->second == audioEvent) {
            return;
        }
        // The old loop stops before the new one starts: a stop empties m_PlayingFocusAudio, so the
        // other order would lose the note of the new loop.
        PlayFocusAudio(kept->second, go, false);
    }
    m_KeepAudios[go] = audioEvent;
    PlayFocusAudio(audioEvent, go, true);
}

void CityAudioModule::OnDockRectPosChange()
{
    GameAudio::PlayEvent("building_move_grid");
}

void CityAudioModule::OnBuildingSelect(const Ref<Node>& go, const std::string& focusAudio, bool isSelect)
{
    if (isSelect) {
        PlayFocusAudio(focusAudio, go, true);
        return;
    }
    const auto kept = m_KeepAudios.find(go);
    // The loop plays on only if the window keeps this very event on this node; a different kept
    // event does not protect it.
    if (kept == m_KeepAudios.end() || kept->second != focusAudio) {
        PlayFocusAudio(focusAudio, go, false);
    }
}

void CityAudioModule::OnEntityClick(const City::Event::TEventCityEntityClick& event)
{
    const Ref<City::RBuilding> building = event.Entity.As<City::RBuilding>();
    // An entity that is not a building leaves the row null, so the building is used below only
    // when it exists.
    if (const Ptr<XCfg::Building> row = building ? building->BuildingCfg() : nullptr) {
        GameAudio::PlayEvent(row->ClickAudio, building->SceneObject());
    }
}

void CityAudioModule::OnEntitySelect(const City::Event::TEventCityEntitySelect& event)
{
    const Ref<City::RBuilding> building = event.Entity.As<City::RBuilding>();
    if (const Ptr<XCfg::Building> row = building ? building->BuildingCfg() : nullptr) {
        OnBuildingSelect(building->SceneObject(), row->FocusAudio, event.IsSelect);
    }
}

void CityAudioModule::OnBuildingStateChange(const City::Event::TEventBuildingModelCompStateChange& event)
{
    const Ref<City::RCityEntity> entity = event.Entity;
    if (!entity) {
        return;
    }
    // The plate sound marks the states in which work is being prepared or can begin; the other
    // states stay silent here.
    switch (entity->State()) {
    case CityEntityState::WorkerPreparing:
    case CityEntityState::ReadyToBuild:
    case CityEntityState::UpgradeReady:
    case CityEntityState::RepairReady:
        GameAudio::PlayEvent("deck_wood_plate_placed", entity->SceneObject());
        break;
    default:
        break;
    }
}

// A switch on the building that plays the focus loop takes effect only when the loop starts again.
void CityAudioModule::OnBuildingAudioSwitch(const TEventBuildingAudioSwitch& event)
{
    // This must be a copy, not a reference: the stop below empties m_PlayingFocusAudio, and the
    // restart still needs the node and the event name.
    const auto [go, audioEvent] = m_PlayingFocusAudio;
    if (!go || audioEvent.empty()) {
        return;
    }
    for (const int cfgId : event.BuildingCfgIds) {
        const Ptr<City::RBuilding> building = City::CityEntityMgr::I().OneRCityBuilding<City::RBuilding>(cfgId);
        const Ptr<XCfg::Building> row = building ? building->BuildingCfg() : nullptr;
        // The match is by event name, since the playing loop is stored with its node and not with
        // a building id. One restart is enough, so the search ends at the first match.
        if (row && row->FocusAudio == audioEvent) {
            PlayFocusAudio(audioEvent, go, false);
            PlayFocusAudio(audioEvent, go, true);
            return;
        }
    }
}

// Each focus loop must start and stop here, or OnBuildingAudioSwitch would not know which loop to
// restart. Only the latest start is remembered, and a stop leaves no loop noted.
void CityAudioModule::PlayFocusAudio(const std::string& audioEvent, const Ref<Node>& go, bool isPlay)
{
    if (isPlay) {
        GameAudio::PlayEvent(audioEvent, go);
        m_PlayingFocusAudio = {go, audioEvent};
    } else {
        GameAudio::StopEvent(audioEvent, go);
        m_PlayingFocusAudio = {};
    }
}

} // namespace Q7::ScriptGame::Audio
