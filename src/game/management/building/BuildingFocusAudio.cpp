/*
 * Reads the focus sound from the building's config row and hands it to CityAudioModule with the
 * keep flag; a missing building, row or sound name ends the call without effect.
 */
#include "game/management/building/BuildingFocusAudio.h"

#include "config/tables/buildings.h"
#include "engine/scene/Node.h"
#include "game/audio/CityAudioModule.h"
#include "game/city/building/RBuilding.h"

namespace Q7::ScriptGame {

void KeepBuildingFocusAudio(const Ref<City::RBuilding>& building, bool keep)
{
    if (!building) {
        return;
    }
    const Ptr<XCfg::Building> row = building->BuildingCfg();
    if (row && !row->FocusAudio.empty()) {
        Audio::CityAudioModule::I().KeepFocusAudio(building->SceneObject(), row->FocusAudio, keep);
    }
}

} // namespace Q7::ScriptGame
