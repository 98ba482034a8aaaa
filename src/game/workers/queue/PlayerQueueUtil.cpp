/*
 * Derives times, prices and worker numbers from a queue's record, the game clock and the config
 * tables. The timing functions read the clock at each call, so their results change while the
 * record stays the same. The index of queue rows by type is built from the table and shared by its
 * callers.
 */
#include "game/workers/queue/PlayerQueueUtil.h"

#include "config/store/FromTables.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "config/tables/constants.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "net/time/GameTime.h"
#include "protocol/messages/queue.h"

#include <charconv>
#include <cmath>
#include <string>

namespace Q7::ScriptGame::Queue::PlayerQueueUtil {

std::int64_t RemainTime(const cspb::PlayerQueue& queue)
{
    const std::int64_t remain = queue.userEndTs - GameTime::I().Time();
    return remain < 0 ? 0 : remain;
}

float Progress(const cspb::PlayerQueue& queue)
{
    const std::int64_t span = queue.userEndTs - queue.userStartTs;
    // An empty or reversed span ends here, before it can become the divisor.
    if (span <= 0) {
        return 0;
    }
    // The differences are taken in whole milliseconds and only then turned into floats, because a
    // full timestamp would lose its low digits. Start 1000, end 5000 and now 2000 give 1000 / 4000
    // = 0.25. A clock outside the span is cut to 0 or 1 below.
    const float x = static_cast<float>(GameTime::I().Time() - queue.userStartTs) / static_cast<float>(span);
    if (x < 0) {
        return 0;
    }
    return x < 1 ? x : 1;
}

std::int64_t SpeedUpDiamond(const cspb::PlayerQueue& queue)
{
    // The constant counts ten-thousandths of a diamond per second: 500 means 0.05, so 100000 ms
    // left are 100 s and cost 5.
    const float ratio = static_cast<float>(XCfg::ConstCommon::I().QueueDiamondSpeedupRatio()) * 0.0001F;
    const float seconds = static_cast<float>(RemainTime(queue)) * 0.001F;
    // Halves go to the even neighbour, as the server rounds.
    const auto diamonds = static_cast<std::int64_t>(std::nearbyint(seconds * ratio));
    return diamonds > 1 ? diamonds : 1;
}

bool GetExtType(const cspb::PlayerQueue& queue, std::int32_t& type)
{
    type = 0;
    const auto found = queue.ext.find(std::string(QueueExtType));
    if (found == queue.ext.end()) {
        return false;
    }
    const std::string& text = found->second;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be the number: "2" gives 2, while "2x", " 2", an empty text or a value
    // beyond 32 bits fails and leaves `type` at 0.
    if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    type = value;
    return true;
}

namespace {

OrderedMap<std::int32_t, std::vector<std::int32_t>> QueuesByType()
{
    OrderedMap<std::int32_t, std::vector<std::int32_t>> byType;
    // The first row of a type creates its list, so a type without rows has no entry at all.
    XCfg::Queue::I().Foreach([&](const Ptr<XCfg::Queue>& row) { byType[row->Typ].push_back(row->Id); });
    return byType;
}

} // namespace

const OrderedMap<std::int32_t, std::vector<std::int32_t>>& Type2QueueCfgIds()
{
    return Cfg::FromTables<&QueuesByType>("Queue.ByType");
}

std::int32_t GetQueueMaxWorkerNum(std::int32_t queueCfgId)
{
    XCfg::Queue::Container& queues = XCfg::Queue::I();
    if (!queues.Contains(queueCfgId)) {
        return 0;
    }
    const std::int32_t type = queues.Get(queueCfgId)->Typ;
    XCfg::Building::Container& kinds = XCfg::Building::I();
    for (const Ptr<City::LCityEntity>& building :
         City::CityEntityMgr::I().AllLCityEntity(XCfg::CityUnitType::I().Building())) {
        if (!kinds.Contains(building->CfgID()) || kinds.Get(building->CfgID())->QueueType != type) {
            continue;
        }
        // The first matching building decides. If its level record is missing the answer is 0, and
        // no further building is tried.
        const Ptr<XCfg::BuildingLevel> level = Worker::BuildMgrExtend::I().GetBuildLvInfo(building->ID());
        return level ? level->WorkerNum : 0;
    }
    return 0;
}

} // namespace Q7::ScriptGame::Queue::PlayerQueueUtil
