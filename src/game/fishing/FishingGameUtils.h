#pragma once

#include "game/Fwd.h"

#include <cstdint>
#include <vector>

namespace XCfg {
struct ForkFishGame;
struct ForkFishTaskArg;
} // namespace XCfg

namespace Q7::ScriptGame::FishingGame::FishingGameUtils {

/// True when every task of a known type holds; no tasks, or only unknown types, count as complete.
bool CheckTaskComplete(const std::vector<XCfg::ForkFishTaskArg>& tasks);
/// Whether the sharks killed in this game add up to `num`.
bool CheckKillSharkTask(int32_t num);
bool CheckFoodTask(int32_t num);
/// The game of a `CityUnitShark` row, or none after an assertion.
Ptr<XCfg::ForkFishGame> GetFishGameCfgByUnitID(int32_t cityUnitCfgID);

} // namespace Q7::ScriptGame::FishingGame::FishingGameUtils
