/*
 * Decides whether a game's tasks are met and finds the game that belongs to a city unit.
 * CheckTaskComplete looks up a checker by each task's type and stops at the first that fails. The
 * kill check reads the counts in FishingGameEntityModule, so it has to be asked while they still
 * stand for the game in question.
 */
#include "game/fishing/FishingGameUtils.h"

#include "config/store/RowOrNone.h"
#include "config/tables/city.h"
#include "config/tables/fishing.h"
#include "core/log/D.h"
#include "game/fishing/FishingGameEntityModule.h"

#include <functional>
#include <map>

namespace Q7::ScriptGame::FishingGame::FishingGameUtils {
namespace {

const std::map<int32_t, std::function<bool(int32_t)>>& FishingTaskChecker()
{
    // Built on the first call and not at program start, because the keys are read from
    // ForkFishTaskType at that moment.
    static const std::map<int32_t, std::function<bool(int32_t)>> checkers{
        {XCfg::ForkFishTaskType::I().KillSharkTask(), &CheckKillSharkTask},
        {XCfg::ForkFishTaskType::I().FoodTask(), &CheckFoodTask},
    };
    return checkers;
}

} // namespace

bool CheckTaskComplete(const std::vector<XCfg::ForkFishTaskArg>& tasks)
{
    for (const XCfg::ForkFishTaskArg& task : tasks) {
        const auto checker = FishingTaskChecker().find(task.TaskType);
        if (checker != FishingTaskChecker().end() && !checker->second(task.Num)) {
            return false;
        }
    }
    return true;
}

bool CheckKillSharkTask(int32_t num)
{
    // The kinds of fish are added together, so counts of 2 and 1 meet a num of 3.
    int64_t kills = 0;
    for (const auto& [fish, count] : FishingGameEntityModule::I().FishingCount) {
        kills += count;
    }
    return kills >= num;
}

bool CheckFoodTask(int32_t /*num*/)
{
    return true;
}

Ptr<XCfg::ForkFishGame> GetFishGameCfgByUnitID(int32_t cityUnitCfgID)
{
    XCfg::CityUnitShark::Container& sharks = XCfg::CityUnitShark::I();
    if (!sharks.Contains(cityUnitCfgID)) {
        D::I().Assert(false, "Find CityUnitShark config failed! id = {0}", cityUnitCfgID);
        return nullptr;
    }
    const int32_t gameId = sharks.Get(cityUnitCfgID)->GameCfgID;
    return Cfg::RowOrNone<XCfg::ForkFishGame>(gameId);
}

} // namespace Q7::ScriptGame::FishingGame::FishingGameUtils
