/*
 * Tells the reflection system which named values of an exploration config asset go into which
 * members. Each entry pairs a text name with a member pointer, and the member's type comes from
 * that pointer. The class carries its own defaults, so nothing is assigned here and this function
 * holds no tuning values.
 */
#include "game/exploration/ExplorationConfig.h"

#include "engine/reflect/Reflect.h"

namespace Q7::ScriptGame::Exploration {

// Static, since it describes the type and needs no instance. A member added to the class also
// needs an entry here, or an asset has no name by which to set it and it stays at its default.
void ExplorationConfig::RegisterType()
{
    // The names are plain strings that the compiler cannot check against the members. They have to
    // match the asset letter for letter, including spellings such as Unknow. Renaming a member
    // leaves existing assets readable as long as its string stays the same, while changing the
    // string cuts the link to values already stored under it.
    Reflect<ExplorationConfig, Asset>("ExplorationConfig")
        .Field("CameraRootName", &ExplorationConfig::CameraRootName)
        .Field("ExplorationMapCenter", &ExplorationConfig::ExplorationMapCenter)
        .Field("ExplorationTeamBubbleOffset_Y", &ExplorationConfig::ExplorationTeamBubbleOffset_Y)
        .Field("ExplorationTeamBubbleStoringOffset_Y", &ExplorationConfig::ExplorationTeamBubbleStoringOffset_Y)
        .Field("ExplorationMainCity_Radius", &ExplorationConfig::ExplorationMainCity_Radius)
        .Field("ExplorationUnknowUnitCfgId", &ExplorationConfig::ExplorationUnknowUnitCfgId)
        .Field("ExplorationTeam1Icon_DisplayKey", &ExplorationConfig::ExplorationTeam1Icon_DisplayKey)
        .Field("ExplorationTeam2Icon_DisplayKey", &ExplorationConfig::ExplorationTeam2Icon_DisplayKey)
        .Field("ExplorationTeam3Icon_DisplayKey", &ExplorationConfig::ExplorationTeam3Icon_DisplayKey)
        .Field("ExplorationTeamState_Goto_DisplayKey", &ExplorationConfig::ExplorationTeamState_Goto_DisplayKey)
        .Field("ExplorationTeamState_Hangup_DisplayKey", &ExplorationConfig::ExplorationTeamState_Hangup_DisplayKey)
        .Field("ExplorationTeamState_Return_DisplayKey", &ExplorationConfig::ExplorationTeamState_Return_DisplayKey)
        .Field("ExplorationUnitOnceBubble_Common_DisplayKey",
               &ExplorationConfig::ExplorationUnitOnceBubble_Common_DisplayKey)
        .Field("ExplorationUnitOnceBubble_Uncommon_DisplayKey",
               &ExplorationConfig::ExplorationUnitOnceBubble_Uncommon_DisplayKey)
        .Field("ExplorationUnitOnceBubble_Rare_DisplayKey",
               &ExplorationConfig::ExplorationUnitOnceBubble_Rare_DisplayKey)
        .Field("ExplorationUnitOnceBubble_Epic_DisplayKey",
               &ExplorationConfig::ExplorationUnitOnceBubble_Epic_DisplayKey)
        .Field("ExplorationUnitOnceBubble_Legendary_DisplayKey",
               &ExplorationConfig::ExplorationUnitOnceBubble_Legendary_DisplayKey)
        .Field("ExplorationUnitHungUpBubble_DisplayKey", &ExplorationConfig::ExplorationUnitHungUpBubble_DisplayKey)
        .Field("ExplorationChoiceBubble_DisplayKey", &ExplorationConfig::ExplorationChoiceBubble_DisplayKey)
        .Field("ExplorationLineDrawer_DisplayKey", &ExplorationConfig::ExplorationLineDrawer_DisplayKey)
        .Field("ExplorationMarchLineMoveSpeed", &ExplorationConfig::ExplorationMarchLineMoveSpeed)
        .Field("ExplorationFogStage_Channel", &ExplorationConfig::ExplorationFogStage_Channel)
        .Field("ExplorationFogStage_Curve", &ExplorationConfig::ExplorationFogStage_Curve)
        .Field("ExplorationFogStage_CameraUpDuration", &ExplorationConfig::ExplorationFogStage_CameraUpDuration)
        .Field("ExplorationFogStage_CameraDownDuration", &ExplorationConfig::ExplorationFogStage_CameraDownDuration)
        .Field("ExplorationFogStage_FirstCircleInitValue",
               &ExplorationConfig::ExplorationFogStage_FirstCircleInitValue);
}

} // namespace Q7::ScriptGame::Exploration
