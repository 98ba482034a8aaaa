/*
 * Finds the interaction data of a building from the id of its level row, and registers the asset's
 * fields for reflection. A lookup tries the display key first and the building type second, then
 * remembers the outcome by level id. Both maps hold positions in InfoList, so the list must be
 * loaded before the first lookup and keep its order afterwards.
 */
#include "game/management/BuildingInteractionConfig.h"

#include "config/store/RowOrNone.h"
#include "config/tables/buildings.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace Q7::ScriptGame {

void BuildingInteractionConfig::RegisterType()
{
    // The nested type is registered before the types whose data builds on it. The strings are the
    // names by which fields are known to reflection, so renaming a member need not change its
    // string.
    Reflect<InteractionInfo>("InteractionInfo")
        .Field("RelativePoints", &InteractionInfo::RelativePoints)
        .Field("LookAtPos", &InteractionInfo::LookAtPos)
        .Field("ActName", &InteractionInfo::ActName)
        .Field("WorkerActionState", &InteractionInfo::WorkerActionState);
    Reflect<BuildingInteractionInfo>("BuildingInteractionInfo")
        .Field("BuildTypeId", &BuildingInteractionInfo::BuildTypeId)
        .Field("DisplayKey", &BuildingInteractionInfo::DisplayKey)
        .Field("DoorRelativeLogicPos", &BuildingInteractionInfo::DoorRelativeLogicPos)
        .Field("Info1", &BuildingInteractionInfo::Info1)
        .Field("Info2", &BuildingInteractionInfo::Info2)
        .Field("NamePoint", &BuildingInteractionInfo::NamePoint)
        .Field("BubblePoint", &BuildingInteractionInfo::BubblePoint)
        .Field("FreePointList", &BuildingInteractionInfo::FreePointList);
    Reflect<BuildingInteractionConfig, Asset>("BuildingInteractionConfig")
        .Field("InfoList", &BuildingInteractionConfig::InfoList);
}

const BuildingInteractionInfo* BuildingInteractionConfig::GetByBuildingLevelCfgId(std::int32_t id)
{
    const std::size_t* found = m_LevelCfg2Infos.Find(id);
    if (!found) {
        const BuildingInteractionInfo* info = FindByBuildingLevelCfgId(id);
        // The list's size stands for "nothing found", so misses are remembered too: with 12
        // entries a miss stores 12, which fails the test below and gives null. `found` then points
        // at the new map slot.
        found = &(m_LevelCfg2Infos[id] = info ? static_cast<std::size_t>(info - InfoList.data()) : InfoList.size());
    }
    return *found < InfoList.size() ? &InfoList[*found] : nullptr;
}

const BuildingInteractionInfo* BuildingInteractionConfig::FindByBuildingLevelCfgId(std::int32_t id)
{
    const Ptr<XCfg::BuildingLevel> row = Cfg::RowOrNone<XCfg::BuildingLevel>(id);
    if (!row) {
        return nullptr;
    }
    // The display key is more specific, so it goes before the type, which levels of a building can
    // share.
    if (const BuildingInteractionInfo* info = GetByDisplayKey(row->DisplayKey)) {
        return info;
    }
    return GetByBuildingTypeId(row->BuildingID);
}

const BuildingInteractionInfo* BuildingInteractionConfig::GetByDisplayKey(std::int32_t key)
{
    // The index is built once, on first use; entries added to InfoList later are not in it. When
    // two entries share a display key, the last one wins.
    if (!m_Indexed) {
        m_Indexed = true;
        for (std::size_t i = 0; i < InfoList.size(); ++i) {
            m_DisplayKey2Infos.insert_or_assign(InfoList[i].DisplayKey, i);
        }
    }
    const std::size_t* found = m_DisplayKey2Infos.Find(key);
    return found && *found < InfoList.size() ? &InfoList[*found] : nullptr;
}

const BuildingInteractionInfo* BuildingInteractionConfig::GetByBuildingTypeId(std::int32_t type) const
{
    // A linear search in which the first entry of the type wins, unlike the display key index.
    const auto found = std::ranges::find(InfoList, type, &BuildingInteractionInfo::BuildTypeId);
    return found == InfoList.end() ? nullptr : &*found;
}

} // namespace Q7::ScriptGame
