#pragma once

#include "base/math/Vector3.h"
#include "base/object/Ref.h"
#include "game/Fwd.h"
#include "game/storm/StormTargets.h"

#include <cstdint>

namespace Q7::ScriptGame::StormGame {

// The storm event and the game, raised by the manager.
struct TEventStormGameStartStateChange
{};
struct TEventStormGameStartDataUpdate
{};
struct TEventStormGameFinishDataUpdate
{};

// The play module's milestones.
struct TEventStormGameEnd
{};
struct TEventStormGameAllAttackFinish
{};

/// An attack of the type, named by its id, is over.
struct TEventAttackFinish
{
    int64_t Id = 0;
    int32_t Type = 0;
};

/// Raised by the repair system. The target is valid during the raise only.
struct TEventRepairStateChange
{
    IRepairTarget* Target = nullptr;
    RepairState Pre = RepairState::Intact;
    RepairState Cur = RepairState::Intact;
};

struct TEventRepairFinish
{
    IRepairTarget* Target = nullptr;
    /// What all repairs of the target in this game have restored, on its scale of 100.
    float RepairPct = 0;
};

struct TEventWorkerDistribute
{
    int64_t WorkerId = 0;
    bool IsCancel = false;
};

struct TEventScoreChange
{
    Vector3 Pos;
    float Pre = 0;
    float Cur = 0;
};

// A hit of floating debris or of a falling object on the node of its target, for the sound.
struct TEventStormFloatHit
{
    Ref<Node> Go;
};
struct TEventStormDropHit
{
    Ref<Node> Go;
};

} // namespace Q7::ScriptGame::StormGame
