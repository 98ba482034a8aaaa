/*
 * Finds designer rows by id or by other fields, and tells whether the player can pay a list of
 * costs. The row lookups go through KeptRow, which answers from a map of its own for each row
 * class and kind of key, and runs the given read when the key is not there. Keeping a row also
 * hands that map's Forget to KeepUntilForgotten, so that ForgetKeptRows can empty every map
 * without knowing its type. Asset lookups first derive the table from the id. The cost helpers use
 * no rows and ask PlayerAssetMgr.
 */
#include "game/kit/config/ConfigUtil.h"

#include "base/object/Immortal.h"
#include "config/store/ConfigSet.h"
#include "config/store/RowOrNone.h"
#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/common.h"
#include "config/tables/quests.h"
#include "config/tables/workers.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "protocol/messages/common.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace Q7::ScriptGame {

namespace ConfigUtil {

// The id without its last four digits names the block: 11119999 / 10000 is 1111, an item, and
// 11140000 / 10000 is 1114, an Rss. Ids between the known blocks, such as 11120000, give None.
AssetConfigType AssetId2Type(std::int64_t cfgId)
{
    constexpr std::int64_t kBlock = 10000;
    if (cfgId < 0) {
        return AssetConfigType::None;
    }
    switch (cfgId / kBlock) {
    case IdPrefixItem:
        return AssetConfigType::Item;
    case IdPrefixRss:
        return AssetConfigType::Rss;
    case IdPrefixExp:
        return AssetConfigType::Exp;
    case IdPrefixRecover:
        return AssetConfigType::Recover;
    default:
        return AssetConfigType::None;
    }
}

AssetConfigType GetAssetType(const cspb::IDVal& asset)
{
    return AssetId2Type(asset.id);
}

namespace {

/// The lookups that keep rows: each kind clears its rows with the others.
struct KeptRowForgetters
{
    // Plain function pointers, so one list can hold the Forget of differently typed maps and
    // compare them for duplicates.
    std::vector<void (*)()> Forgets;
};

std::vector<void (*)()>& Forgetters()
{
    return base::Immortal<KeptRowForgetters>().Forgets;
}

/// The rows of one class found so far by one kind of key: `Kind` tells a lookup by id from one by another field.
template <class Row, class Kind>
struct KeptRows
{
    static void Forget() { base::Immortal<KeptRows>().Rows.clear(); }

    std::unordered_map<std::int64_t, Ptr<Row>> Rows;
};

// Only a tag that tells map types apart, so it needs no definition. The local structs in the
// lookups below serve the same way.
struct ById;

/// The kept row of `key`, read by `read` the first time that it finds one.
template <class Row, class Kind = ById, class Read>
Ptr<Row> KeptRow(std::int64_t key, Read&& read)
{
    // Row and Kind together select the map, so lookups that share both share their keys too and
    // must agree on what a key means.
    std::unordered_map<std::int64_t, Ptr<Row>>& kept = base::Immortal<KeptRows<Row, Kind>>().Rows;
    if (const auto found = kept.find(key); found != kept.end()) {
        return found->second;
    }
    Ptr<Row> row = read();
    if (row) {
        // The map's Forget is listed before the row goes in, so no row is kept that ForgetKeptRows
        // could not reach.
        KeepUntilForgotten(&KeptRows<Row, Kind>::Forget);
        kept.emplace(key, row);
    }
    return row;
}

// Packs two 32-bit numbers into one key without overlap: (5, 3) becomes 5 * 2^32 + 3 =
// 21474836483. The low half goes through uint32_t because a negative one would otherwise be
// sign-extended and overwrite the high half.
std::int64_t PairKey(std::int32_t high, std::int32_t low)
{
    return (static_cast<std::int64_t>(high) << 32) | static_cast<std::uint32_t>(low);
}

Ptr<XCfg::Asset> ReadRow(std::int64_t cfgID, AssetConfigType type)
{
    switch (type) {
    case AssetConfigType::Item:
        return XCfg::Item::I().Get(cfgID);
    case AssetConfigType::Rss:
        return XCfg::Rss::I().Get(cfgID);
    case AssetConfigType::Exp:
        return XCfg::Exp::I().Get(cfgID);
    case AssetConfigType::Recover:
        return XCfg::Recover::I().Get(cfgID);
    case AssetConfigType::None:
        break;
    }
    return nullptr;
}

} // namespace

// Rows of all four tables share one map, which cannot mix them up because the id alone determines
// the table. When the table lacks the row, the type is still returned beside the null row.
std::pair<Ptr<XCfg::Asset>, AssetConfigType> GetAssetConfig(std::int64_t cfgID)
{
    const AssetConfigType type = AssetId2Type(cfgID);
    if (type == AssetConfigType::None) {
        return {nullptr, AssetConfigType::None};
    }
    // A missing row is asked of its table each time, which warns of it each time.
    return {KeptRow<XCfg::Asset>(cfgID, [&] { return ReadRow(cfgID, type); }), type};
}

Ptr<XCfg::WorkerName> GetWorkerNameRow(std::int64_t nameCfgID)
{
    return KeptRow<XCfg::WorkerName>(nameCfgID, [&] { return Cfg::RowOrNone<XCfg::WorkerName>(nameCfgID); });
}

Ptr<XCfg::BuildingLevel> GetBuildingLevelRow(std::int32_t buildingCfgID, std::int32_t level)
{
    return KeptRow<XCfg::BuildingLevel>(PairKey(buildingCfgID, level), [&] {
        return XCfg::BuildingLevel::I().GroupByBuildingIDLevel(buildingCfgID, level);
    });
}

Ptr<XCfg::BuildingLevel> GetBuildingLevelRowWithWorkers(std::int32_t buildingCfgID, std::int32_t workers)
{
    // Keeps these keys apart from those of GetBuildingLevelRow: building 5 with 3 workers and
    // building 5 at level 3 both pack to the same number.
    struct ByWorkers;
    return KeptRow<XCfg::BuildingLevel, ByWorkers>(PairKey(buildingCfgID, workers), [&] {
        return XCfg::BuildingLevel::I().FindOne([&](const Ptr<XCfg::BuildingLevel>& row) {
            return row->BuildingID == buildingCfgID && row->WorkerNum == workers;
        });
    });
}

Ptr<XCfg::Chapter> GetChapterRow(std::int64_t chapterCfgID)
{
    return KeptRow<XCfg::Chapter>(chapterCfgID, [&] { return Cfg::RowOrNone<XCfg::Chapter>(chapterCfgID); });
}

Ptr<XCfg::ChapterQuest> GetChapterQuestRow(std::int64_t questCfgID)
{
    return KeptRow<XCfg::ChapterQuest>(questCfgID, [&] { return Cfg::RowOrNone<XCfg::ChapterQuest>(questCfgID); });
}

Ptr<XCfg::WorkerComment> GetWorkerCommentRow(std::int64_t commentCfgID)
{
    return KeptRow<XCfg::WorkerComment>(commentCfgID,
                                        [&] { return Cfg::RowOrNone<XCfg::WorkerComment>(commentCfgID); });
}

Ptr<XCfg::WorkerSchedule> GetWorkerScheduleRow(std::int64_t scheduleCfgID)
{
    return KeptRow<XCfg::WorkerSchedule>(scheduleCfgID,
                                         [&] { return Cfg::RowOrNone<XCfg::WorkerSchedule>(scheduleCfgID); });
}

Ptr<XCfg::WorkerSchedule> GetWorkerScheduleRowOfState(std::int32_t state)
{
    // A state and a schedule id can be the same number, so rows found by state need their own map.
    struct ByState;
    return KeptRow<XCfg::WorkerSchedule, ByState>(state, [&] {
        return XCfg::WorkerSchedule::I().FindOne(
            [state](const Ptr<XCfg::WorkerSchedule>& row) { return row->State == state; });
    });
}

Ptr<XCfg::WorkerStatusControl> GetWorkerStatusControlRowOfBuilding(std::int32_t buildingCfgID)
{
    // The key is a building's id, not the row's own, hence the separate kind.
    struct ByBuilding;
    return KeptRow<XCfg::WorkerStatusControl, ByBuilding>(buildingCfgID, [&] {
        return XCfg::WorkerStatusControl::I().FindOne(
            [buildingCfgID](const Ptr<XCfg::WorkerStatusControl>& row) { return row->BuildingID == buildingCfgID; });
    });
}

Ptr<XCfg::OccupationPriority> GetOccupationPriorityRow(std::int32_t occupation)
{
    struct ByOccupation;
    return KeptRow<XCfg::OccupationPriority, ByOccupation>(occupation, [&] {
        return XCfg::OccupationPriority::I().FindOne(
            [occupation](const Ptr<XCfg::OccupationPriority>& row) { return row->Occupation == occupation; });
    });
}

void KeepUntilForgotten(void (*forget)())
{
    std::vector<void (*)()>& forgetters = Forgetters();
    // KeptRow calls this for every new row, so the search keeps one entry per map however many
    // rows it holds.
    if (std::ranges::find(forgetters, forget) == forgetters.end()) {
        forgetters.push_back(forget);
    }
    // Whatever drops all designer data at once drops these too.
    Cfg::ConfigSet::Register("ConfigUtil.KeptRows", &ForgetKeptRows);
}

// Empties the maps but leaves the list of forgetters, so rows kept later are still cleared next
// time. A reference obtained from GetAllRows dangles after this call, because its vector is
// destroyed.
void ForgetKeptRows()
{
    for (void (*forget)() : Forgetters()) {
        forget();
    }
}

} // namespace ConfigUtil

namespace AssetCostUtil {

// Stops at the first cost that cannot be paid; GetNoEnoughAssetIds goes through them all.
bool AssetEnoughCost(const std::vector<XCfg::AssetCost>& assetCosts)
{
    return std::ranges::all_of(assetCosts, [](const XCfg::AssetCost& cost) {
        return PlayerAssetMgr::I().CheckEnoughAsset(cost.Id, cost.Val);
    });
}

// Does not clear assetIds first, so earlier entries stay. An id that stands in two unpayable costs
// is appended twice.
void GetNoEnoughAssetIds(const std::vector<XCfg::AssetCost>& assetCosts, std::vector<std::int64_t>& assetIds)
{
    for (const XCfg::AssetCost& cost : assetCosts) {
        if (!PlayerAssetMgr::I().CheckEnoughAsset(cost.Id, cost.Val)) {
            assetIds.push_back(cost.Id);
        }
    }
}

} // namespace AssetCostUtil
} // namespace Q7::ScriptGame
