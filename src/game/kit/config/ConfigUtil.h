#pragma once

#include "base/object/Immortal.h"
#include "game/Fwd.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace cspb {
class IDVal;
} // namespace cspb

namespace XCfg {
struct Asset;
struct AssetCost;
struct BuildingLevel;
struct Chapter;
struct ChapterQuest;
struct OccupationPriority;
struct WorkerComment;
struct WorkerName;
struct WorkerSchedule;
struct WorkerStatusControl;
} // namespace XCfg

namespace Q7::ScriptGame {

/// The table that an asset's config id belongs to, by its block of 10,000 ids.
enum class AssetConfigType : std::int32_t
{
    None = -1,
    Item = 0,
    Rss = 1,
    Exp = 2,
    Recover = 3,
};

/// The reserved items that stand for workers.
struct AssetConfigDef
{
    static constexpr std::int64_t ItemAddWorkerCfgId = 11119999;
    static constexpr std::int64_t ItemWorkerHealCfgId = 11119998;
    static constexpr std::int64_t ItemWorkerSickCfgId = 11119997;
    static constexpr std::int64_t ItemWorkerLeaveCfgId = 11119996;
};

/// Asset ids and their rows. Main thread only.
namespace ConfigUtil {

constexpr std::int64_t IdPrefixItem = 1111;
constexpr std::int64_t IdPrefixRss = 1114;
constexpr std::int64_t IdPrefixExp = 1116;
constexpr std::int64_t IdPrefixRecover = 1117;

AssetConfigType AssetId2Type(std::int64_t cfgId);
AssetConfigType GetAssetType(const cspb::IDVal& asset);
// The rows that the lookups below find are kept until `ForgetKeptRows`: the windows, names, bubbles and tips that
// show them are shown at a player's pace, every few seconds, and the tables, which let a table go after ten idle
// seconds, would read the same rows again each time. A row that is missing is asked of its table each time.

/// The row from the table of the id's block, none when that table lacks it; (none, None) outside the blocks.
std::pair<Ptr<XCfg::Asset>, AssetConfigType> GetAssetConfig(std::int64_t cfgID);
/// A worker's name, none without a warning when the table lacks it.
Ptr<XCfg::WorkerName> GetWorkerNameRow(std::int64_t nameCfgID);
/// The row of a building type at a level, none when the table lacks it.
Ptr<XCfg::BuildingLevel> GetBuildingLevelRow(std::int32_t buildingCfgID, std::int32_t level);
/// The first level of a building type whose row gives it that many workers' places, none when no level does.
Ptr<XCfg::BuildingLevel> GetBuildingLevelRowWithWorkers(std::int32_t buildingCfgID, std::int32_t workers);
/// A worker's saying, as the HUD's comments, the message board and the satisfaction's report show it.
Ptr<XCfg::WorkerComment> GetWorkerCommentRow(std::int64_t commentCfgID);
/// A part of the workers' day by its id, and the part of the day of a schedule state, none when the table lacks it.
Ptr<XCfg::WorkerSchedule> GetWorkerScheduleRow(std::int64_t scheduleCfgID);
Ptr<XCfg::WorkerSchedule> GetWorkerScheduleRowOfState(std::int32_t state);
/// What the workers of a building type do, none when no row names the type.
Ptr<XCfg::WorkerStatusControl> GetWorkerStatusControlRowOfBuilding(std::int32_t buildingCfgID);
/// How early an occupation's workers board a boat, none when no row names it.
Ptr<XCfg::OccupationPriority> GetOccupationPriorityRow(std::int32_t occupation);
/// A chapter and a quest of the chapters, as the HUD's quest and the chapter's window show them.
Ptr<XCfg::Chapter> GetChapterRow(std::int64_t chapterCfgID);
Ptr<XCfg::ChapterQuest> GetChapterQuestRow(std::int64_t questCfgID);
/// Every row of a table in the order of its file, kept as the rows above are: for the windows that list a whole table
/// each time they open. Include the table's header where this is used.
template <class Row>
const std::vector<Ptr<Row>>& GetAllRows();
/// Adds what `ForgetKeptRows` clears, once however often it is added.
void KeepUntilForgotten(void (*forget)());
/// Lets go of every kept row, so that the next log-in reads them afresh; so does the drop of all designer data.
void ForgetKeptRows();

template <class Row>
const std::vector<Ptr<Row>>& GetAllRows()
{
    struct Kept
    {
        static void Forget() { base::Immortal<Kept>().Rows.reset(); }
        std::optional<std::vector<Ptr<Row>>> Rows;
    };
    Kept& kept = base::Immortal<Kept>();
    if (!kept.Rows) {
        kept.Rows = Row::I().All();
        KeepUntilForgotten(&Kept::Forget);
    }
    return *kept.Rows;
}

} // namespace ConfigUtil

/// Whether the player can pay.
namespace AssetCostUtil {

/// True for no costs.
bool AssetEnoughCost(const std::vector<XCfg::AssetCost>& assetCosts);
/// Appends the id of every cost that the player cannot pay, in cost order.
void GetNoEnoughAssetIds(const std::vector<XCfg::AssetCost>& assetCosts, std::vector<std::int64_t>& assetIds);

} // namespace AssetCostUtil
} // namespace Q7::ScriptGame
