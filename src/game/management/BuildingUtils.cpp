/*
 * Answers the questions of building in the home city by joining the config tables with the
 * player's live state: which row comes next, whether it may be built or upgraded, how long that
 * takes and what a refusal says. Nothing is kept here, so each call reads tables, city and buffs
 * afresh. Lookups hand a missing row on as null, and most callers turn that into an empty text, a
 * zero or a refusal. The two camera functions form a pair, one freezing the view and the other
 * giving it back.
 */
#include "game/management/BuildingUtils.h"

#include "actors/actor/QELActor.h"
#include "config/store/RowOrNone.h"
#include "config/tables/buffs.h"
#include "config/tables/buildings.h"
#include "config/tables/constants.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/singleton/SingletonConfig.h"
#include "game/city/building/RBuilding.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/config/ConditionChecker.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/management/BuffMgr.h"
#include "game/management/BuildingInteractionConfig.h"
#include "game/management/CityQuery.h"
#include "game/management/LUnitAllotMgr.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "protocol/messages/queue.h"
#include "script/camera/CameraMgr.h"
#include "script/tips/FloatTips.h"

#include <algorithm>
#include <limits>

namespace Q7::ScriptGame::BuildingUtils {
namespace {

std::size_t CountOfType(std::int32_t buildingId)
{
    return CityQuery::Get().BuildingsOfType(buildingId).size();
}

std::string ModelPath(std::int32_t buildingCfgId, DisplayKeyType type)
{
    const Ptr<XCfg::Building> row = GetBuildingCfg(buildingCfgId);
    return row ? ToDisplayKeyAssetPath(row->DisplayKey, type) : std::string();
}

/// The ids of the configured queues of one type.
std::size_t ConfiguredQueueCount(std::int32_t queueType)
{
    std::size_t count = 0;
    std::ranges::for_each(ConfigUtil::GetAllRows<XCfg::Queue>(), [&](const Ptr<XCfg::Queue>& row) {
        if (row->Typ == queueType) {
            ++count;
        }
    });
    return count;
}

void FloatTip(const std::string& text)
{
    // An empty text stands for a result without a tip, so nothing floats up for it.
    if (!text.empty()) {
        FloatTips::I().FloatMsg(text);
    }
}

/// A buff's designer value added by its row's kind; a buff without a row adds nothing.
void AddByValueType(BuffValue& value, std::int32_t buffId, std::int64_t amount)
{
    value = BuffUtils::AddBuffValue(value, buffId, amount);
}

} // namespace

std::vector<std::int32_t> GetBuildingBuildList()
{
    std::vector<std::int32_t> ids;
    // The search through the ids taken so far keeps the table's order: rows for kinds 5, 3 and 5
    // give 5, 3.
    std::ranges::for_each(ConfigUtil::GetAllRows<XCfg::BuildingBuild>(), [&](const Ptr<XCfg::BuildingBuild>& row) {
        if (std::ranges::find(ids, row->BuildingID) == ids.end()) {
            ids.push_back(row->BuildingID);
        }
    });
    return ids;
}

Ptr<XCfg::Building> GetBuildingCfg(std::int32_t buildingId)
{
    return Cfg::RowOrNone<XCfg::Building>(buildingId);
}

// One search finds both candidates: while it looks for the row with CurCount one above the owned
// count, it notes the first row that equals the count. With rows 1 to 3 and two owned, it returns
// row 3; with three owned there is no row 4, so the noted row 3 comes back. Null means the table
// has neither.
Ptr<XCfg::BuildingBuild> GetBuildingBuildCfg(std::int32_t buildingId)
{
    const auto count = static_cast<std::int32_t>(CountOfType(buildingId));
    Ptr<XCfg::BuildingBuild> same;
    Ptr<XCfg::BuildingBuild> next = XCfg::BuildingBuild::I().FindOne([&](const Ptr<XCfg::BuildingBuild>& row) {
        if (row->BuildingID != buildingId) {
            return false;
        }
        if (row->CurCount == count && !same) {
            same = row;
        }
        return row->CurCount == count + 1;
    });
    if (next) {
        return next;
    }
    return same;
}

Ptr<XCfg::BuildingLevel> GetBuildingLevelCfgByCfgId(std::int32_t buildCfgId, std::int32_t level)
{
    // Owned buildings at levels 2 and 5 turn 0 into 5; with none owned the 1 stays, which gives
    // the row of a first building.
    if (level == 0) {
        level = 1;
        for (const CityBuildingInfo& building : CityQuery::Get().BuildingsOfType(buildCfgId)) {
            level = std::max(level, building.Level);
        }
    }
    return ConfigUtil::GetBuildingLevelRow(buildCfgId, level);
}

// Level 0 is resolved over the whole kind, not from this building: for the one at level 2 beside
// another at level 5 it gives the row of level 5. GetCurrentLevelCfg reads the building's own
// level.
Ptr<XCfg::BuildingLevel> GetBuildingLevelCfgById(std::int64_t buildId, std::int32_t level)
{
    const std::optional<CityBuildingInfo> building = CityQuery::Get().Building(buildId);
    return building ? GetBuildingLevelCfgByCfgId(building->CfgId, level) : nullptr;
}

Ptr<XCfg::BuildingLevel> GetCurrentLevelCfg(const CityBuildingInfo& building)
{
    return ConfigUtil::GetBuildingLevelRow(building.CfgId, building.Level);
}

Ptr<XCfg::BuildingLevel> GetMaxLevelBuildingLevelCfg(std::int32_t buildingCfgId)
{
    Ptr<XCfg::BuildingLevel> best;
    // Starting below every real level lets a row of level 0 count too, and the strict comparison
    // keeps the earlier of two equal rows.
    std::int64_t bestLevel = std::numeric_limits<std::int64_t>::min();
    std::ranges::for_each(ConfigUtil::GetAllRows<XCfg::BuildingLevel>(), [&](const Ptr<XCfg::BuildingLevel>& row) {
        if (row->BuildingID == buildingCfgId && row->Level > bestLevel) {
            best = row;
            bestLevel = row->Level;
        }
    });
    return best;
}

// A kind without a row sorts as order 0. The orders are compared, not subtracted, so large values
// cannot overflow. The result is no "less than" predicate: both -1 and 1 would read as true, so a
// sort has to test for below 0.
int BuildingOrderComparer(std::int32_t a, std::int32_t b)
{
    const Ptr<XCfg::Building> rowA = GetBuildingCfg(a);
    const Ptr<XCfg::Building> rowB = GetBuildingCfg(b);
    const std::int32_t orderA = rowA ? rowA->BuildShopOrder : 0;
    const std::int32_t orderB = rowB ? rowB->BuildShopOrder : 0;
    return orderA < orderB ? -1 : (orderA > orderB ? 1 : 0);
}

// The three shop tests read the same label, with 1, 2 and 3 excluding one another; a kind without
// a row or with another label fails all three.
bool IsEconomyBuilding(std::int32_t buildingId)
{
    const Ptr<XCfg::Building> row = GetBuildingCfg(buildingId);
    return row && row->BuildShopLabel == 1;
}

bool IsMilitaryBuilding(std::int32_t buildingId)
{
    const Ptr<XCfg::Building> row = GetBuildingCfg(buildingId);
    return row && row->BuildShopLabel == 2;
}

bool IsDecorationBuilding(std::int32_t buildingId)
{
    const Ptr<XCfg::Building> row = GetBuildingCfg(buildingId);
    return row && row->BuildShopLabel == 3;
}

// The first failing test names the result, in the order row, count, condition, cost: a player at
// the maximum who is also short of resources gets MaxCount.
BuildResult CanBuild(std::int32_t buildingId)
{
    // The fallback to the last owned row matters here: with rows 1 to 3, a maximum of 3 and three
    // owned, row 3 is still found and the count test can answer MaxCount instead of ConfigNotFind.
    const Ptr<XCfg::BuildingBuild> build = GetBuildingBuildCfg(buildingId);
    if (!build) {
        return BuildResult::ConfigNotFind;
    }
    // Only an equal count stops here: a table lowered below what the player owns lets the later tests decide.
    if (const Ptr<XCfg::Building> row = GetBuildingCfg(buildingId);
        row && static_cast<std::int64_t>(CountOfType(buildingId)) == row->MaxCount) {
        return BuildResult::MaxCount;
    }
    const Cfg::Condition* failed = nullptr;
    if (!ConditionChecker::Check(&build->Condition, failed)) {
        return BuildResult::ConditionNotMet;
    }
    if (build->Cost.empty()) {
        return BuildResult::CanBuild;
    }
    return AssetCostUtil::AssetEnoughCost(build->Cost) ? BuildResult::CanBuild : BuildResult::NotEnoughRss;
}

// Reads the condition and the cost from the row passed in. The row must exist: it is used without
// a test, while the level lookups return null for a level that the table lacks.
UpgradeResult CanUpgrade(const Ptr<XCfg::BuildingLevel>& target)
{
    const Cfg::Condition* failed = nullptr;
    if (!ConditionChecker::Check(&target->UpgradeCondition, failed)) {
        return UpgradeResult::ConditionNotMet;
    }
    // The first asset that falls short ends the test; a row without costs passes.
    for (const XCfg::AssetCost& cost : target->UpgradeCost) {
        if (!PlayerAssetMgr::I().CheckEnoughAsset(cost.Id, cost.Val)) {
            return UpgradeResult::NotEnoughRss;
        }
    }
    return UpgradeResult::CanUpgrade;
}

// ConditionNotMet and ConfigNotFind are refusals too, but their text is empty, so ToBuildTips
// stays silent for them.
std::string BuildTipsText(BuildResult result)
{
    switch (result) {
    case BuildResult::MaxCount:
        return LocalizationMgr::Get("LC_TIP_building_build_max");
    case BuildResult::NoWorker:
        return LocalizationMgr::Get("LC_TIP_worker_not_enough");
    case BuildResult::NotEnoughRss:
        return LocalizationMgr::Get("LC_TIP_rss_not_enough");
    default:
        return {};
    }
}

std::string UpgradeTipsText(UpgradeResult result)
{
    switch (result) {
    case UpgradeResult::NotEnoughRss:
        return LocalizationMgr::Get("LC_TIP_rss_not_enough");
    case UpgradeResult::NoWorker:
        return LocalizationMgr::Get("LC_TIP_worker_not_enough");
    default:
        return {};
    }
}

void ToBuildTips(BuildResult result)
{
    FloatTip(BuildTipsText(result));
}

void ToUpgradeTips(UpgradeResult result)
{
    FloatTip(UpgradeTipsText(result));
}

// The list follows the next level's buffs, so one that only the current level has does not appear.
// With 7 at 10 now, and 7 at 15 and 8 at 5 next, it gives 7 from 10 to 15 and 8 from 0 to 5. An
// empty list means a next level without buffs, unlike nullopt, which means no next level or no
// current row.
std::optional<std::vector<UpgradeEffect>> GetUpgradeEffect(const Ptr<XCfg::BuildingLevel>& current)
{
    if (!current) {
        return std::nullopt;
    }
    const Ptr<XCfg::BuildingLevel> next = ConfigUtil::GetBuildingLevelRow(current->BuildingID, current->Level + 1);
    if (!next) {
        return std::nullopt;
    }
    // Building buffs and worker properties are joined in the same order for both levels; if an id
    // stands in both lists, the building buff is found first and gives the current value.
    std::vector<XCfg::BuffBaseArgs> now = current->Buffs;
    now.insert(now.end(), current->WorkerPropertyAdd.begin(), current->WorkerPropertyAdd.end());
    std::vector<XCfg::BuffBaseArgs> then = next->Buffs;
    then.insert(then.end(), next->WorkerPropertyAdd.begin(), next->WorkerPropertyAdd.end());

    std::vector<UpgradeEffect> effects;
    for (const XCfg::BuffBaseArgs& buff : then) {
        const auto found = std::ranges::find(now, buff.Id, &XCfg::BuffBaseArgs::Id);
        effects.push_back({buff.Id, found == now.end() ? 0 : found->Val, buff.Val});
    }
    return effects;
}

// Tests the hut and its workers before the queues, so a player without hut workers is told of that
// even when a queue is idle. It looks at no cost or condition; those belong to CanBuild and
// CanUpgrade.
bool CheckCanBuildOrUpgrade(std::string& msg)
{
    // Cleared first, so that on success no text from an earlier call is left in the caller's
    // string.
    msg.clear();
    const std::optional<CityBuildingInfo> hut = CityQuery::FirstOfType(XCfg::BuildingIDType::BuildingHut);
    if (!hut || LUnitAllotMgr::I().GetAllotNum(hut->Id) == 0) {
        msg = LocalizationMgr::Get("LC_TIP_build_hut_no_worker");
        return false;
    }
    const std::int32_t buildType = XCfg::QueueType::I().Build();
    const std::vector<std::int32_t> states = CityQuery::Get().QueueStates(buildType);
    if (std::ranges::find(states, static_cast<std::int32_t>(cspb::PlayerQueueState::Idle)) != states.end()) {
        return true;
    }
    // No queue is idle here. With two queues configured, two busy ones mean that the limit is
    // reached, while a single busy one means that another can still be unlocked.
    msg = LocalizationMgr::Get(states.size() == ConfiguredQueueCount(buildType) ? "LC_TIP_build_queue_max"
                                                                                : "LC_TIP_build_queue_unlock");
    return false;
}

// Adds the player's buffs and those of the hut's workers into one value, then applies its
// percentage part as speed and its absolute part as time taken off.
float RealBuildTimeMs(const Ptr<XCfg::BuildingLevel>& row)
{
    // Leaves before the buffs are read: a time of 0 stays 0 whatever they are.
    if (!row || row->BuildTime == 0) {
        return 0;
    }
    BuffMgr& buffs = BuffMgr::I();
    BuffValue value = BuffUtils::AddBuffValue(buffs.GetPlayerBuffValue(XCfg::BuffProperty::I().BuildingSpeedAdd()),
                                              buffs.GetPlayerBuffValue(XCfg::BuffProperty::I().ConstructionTimeDec()));
    // Without a hut only the player's buffs count. With one, both hut buffs are worked out for the
    // workers allotted to it at this moment, so the result can change when the allotment does.
    if (const std::optional<CityBuildingInfo> hut = CityQuery::FirstOfType(XCfg::BuildingIDType::BuildingHut)) {
        std::vector<std::int64_t> workers;
        LUnitAllotMgr::I().GetAllotListByUnitId(hut->Id, workers);
        const std::int64_t speed = buffs.GetBuildingBuffValueById(SpeedAddBuffCfgId, workers, hut->Id);
        const std::int64_t cut = buffs.GetBuildingBuffValueById(TimeDecreaseBuffCfgId, workers, hut->Id);
        AddByValueType(value, SpeedAddBuffCfgId, speed);
        AddByValueType(value, TimeDecreaseBuffCfgId, cut);
    }
    const auto parameter = static_cast<float>(XCfg::ConstCity::I().BuildSpeedAddParameter());
    // The percentage divides the time instead of being subtracted from it. With a parameter of
    // 10000, Pct 2500, BuildTime 60000 and Abs 5000, the share is 0.8, which gives 48000 and then
    // 43000. The parameter is a float because whole numbers would cut that share to 0.
    const float time =
        parameter / (value.Pct + parameter) * static_cast<float>(row->BuildTime) - static_cast<float>(value.Abs);
    // An absolute cut larger than the shortened time would otherwise give a negative duration.
    return std::max(time, 0.0F);
}

// The stages share the kind's one display key and differ only in the asset type asked for, from
// Icon here to Spine for the fence. Exchanging two types exchanges the models of their stages.
std::string GetPreparingModelPath(std::int32_t buildingCfgId)
{
    return ModelPath(buildingCfgId, DisplayKeyType::Icon);
}

std::string GetReadyBuildModelPath(std::int32_t buildingCfgId)
{
    return ModelPath(buildingCfgId, DisplayKeyType::Image);
}

std::string GetLesser50BuildModelPath(std::int32_t buildingCfgId)
{
    return ModelPath(buildingCfgId, DisplayKeyType::Prefab);
}

std::string GetGreater50BuildModelPath(std::int32_t buildingCfgId)
{
    return ModelPath(buildingCfgId, DisplayKeyType::Profile);
}

std::string GetUpgradeFencePath(std::int32_t buildingCfgId)
{
    return ModelPath(buildingCfgId, DisplayKeyType::Spine);
}

void CameraFocusOn(const Ref<City::RBuilding>& building)
{
    CameraMgr& camera = CameraMgr::I();
    // A building may have no actor to take a position from; then the camera keeps both its place
    // and its mode.
    if (!building || !building->Actor || !camera.IsCameraValid()) {
        return;
    }
    const Vector3 position = building->Actor->GetPosition();
    // The window covers the lower part of the screen: the building goes to the middle of the part above it.
    camera.SwitchStartFocusOnByPosWithScreen(position, CameraMgr::kDefault, CameraMgr::kDefault, CameraMgr::kDefault);
    // The frozen mode lasts beyond this call; CameraRelease is what sets the city mode again.
    camera.OnFinishedSwitch(CameraModeType::Frozen);
    D::I().Log("Camera focus on building, building cfg id = {0}, building id = {1}, building pos = {2}",
               building->CfgID(), building->ID(), position);
}

// Does not ask whether a focus came before: with a valid camera it sets the city mode in any case.
void CameraRelease()
{
    CameraMgr& camera = CameraMgr::I();
    // Without the city's camera there is nothing to move back.
    if (!camera.IsCameraValid()) {
        return;
    }
    camera.SwitchStartFocusOnByHeight(-1, -1);
    camera.OnFinishedSwitch(CameraModeType::CityMap);
    D::I().Log("Camera focus release");
}

std::string LevelName(std::int32_t buildingCfgId, std::int32_t level)
{
    const Ptr<XCfg::Building> row = GetBuildingCfg(buildingCfgId);
    // A kind without a row keeps its level text, with an empty name before the space.
    const std::string name = row ? I18nUtils::ToLocalization(row->Name, row) : std::string();
    return name + " " + LocalizationMgr::Format("LC_MENU_building_lv", level);
}

base::Vector3 GetBuildingEntrancePos(std::int64_t buildingId)
{
    Worker::BuildMgrExtend& builds = Worker::BuildMgrExtend::I();
    const Ptr<BuildingInteractionConfig> config = SingletonConfig<BuildingInteractionConfig>::I();
    const BuildingInteractionInfo* record =
        config ? config->GetByBuildingLevelCfgId(builds.GetBuildLevelCfgId(buildingId)) : nullptr;
    // Both a missing config and a level without a record lead to the plain door.
    if (!record) {
        return builds.GetBuildDoorPos(buildingId);
    }
    const base::Vector2Int cell = builds.GetBuildRelativeLogicPos(buildingId, record->DoorRelativeLogicPos);
    // The half steps move from the cell's corner to its middle, and the cell's y becomes the
    // world's z: cell (12, 7) gives (12.5, 0, 7.5).
    return {static_cast<float>(cell.x) + 0.5F, 0, static_cast<float>(cell.y) + 0.5F};
}

} // namespace Q7::ScriptGame::BuildingUtils
