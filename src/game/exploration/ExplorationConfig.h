#pragma once

#include "base/math/Curve.h"
#include "base/math/Vector2.h"
#include "base/math/Vector4.h"
#include "engine/assets/Asset.h"
#include "game/Fwd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Q7::ScriptGame::Exploration {

/// The tuning of exploration, reached as `SingletonConfig<ExplorationConfig>::OrDefaults()`; a field that the asset
/// leaves out keeps the default below.
class ExplorationConfig final : public Asset
{
public:
    static void RegisterType();

    /// The prefix of the exploration scene's own camera root, which the map switches off.
    std::string CameraRootName = "CameraRoot_";
    /// The city's place on the sea, x and z.
    Vector2 ExplorationMapCenter{200, 200};
    int32_t ExplorationTeamBubbleOffset_Y = 10;
    int32_t ExplorationTeamBubbleStoringOffset_Y = 7;
    /// The city's radius on the sea: boats leave and reach it at this distance from the centre.
    float ExplorationMainCity_Radius = 8;
    /// The `ExplorationUnit` row whose texts and icon stand for every unidentified point.
    int32_t ExplorationUnknowUnitCfgId = 18039999;
    int32_t ExplorationTeam1Icon_DisplayKey = 1511000193;
    int32_t ExplorationTeam2Icon_DisplayKey = 1511000194;
    int32_t ExplorationTeam3Icon_DisplayKey = 1511000195;
    int32_t ExplorationTeamState_Goto_DisplayKey = 1511000183;
    int32_t ExplorationTeamState_Hangup_DisplayKey = 1511000184;
    int32_t ExplorationTeamState_Return_DisplayKey = 1511000185;
    int32_t ExplorationUnitOnceBubble_Common_DisplayKey = 1511000176;
    int32_t ExplorationUnitOnceBubble_Uncommon_DisplayKey = 1511000177;
    int32_t ExplorationUnitOnceBubble_Rare_DisplayKey = 1511000178;
    int32_t ExplorationUnitOnceBubble_Epic_DisplayKey = 1511000179;
    int32_t ExplorationUnitOnceBubble_Legendary_DisplayKey = 1511000180;
    int32_t ExplorationUnitHungUpBubble_DisplayKey = 1511000181;
    int32_t ExplorationChoiceBubble_DisplayKey = 1511000393;
    int32_t ExplorationLineDrawer_DisplayKey = 1511000243;
    /// Texture units per second.
    float ExplorationMarchLineMoveSpeed = 1.2f;
    /// The fog's channel mask for each ring, by ring number.
    std::vector<Vector4> ExplorationFogStage_Channel{{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    /// The progress of a ring's opening over seconds.
    Curve ExplorationFogStage_Curve{{{0, 0, 0, 0}, {1, 1, 0, 0}}};
    float ExplorationFogStage_CameraUpDuration = 0.5f;
    float ExplorationFogStage_CameraDownDuration = 0.5f;
    float ExplorationFogStage_FirstCircleInitValue = 0.1f;
};

} // namespace Q7::ScriptGame::Exploration
