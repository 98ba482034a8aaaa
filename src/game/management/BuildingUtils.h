#pragma once

#include "base/math/Vector3.h"
#include "base/text/EnumNames.h"
#include "game/Fwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace XCfg {
struct Building;
struct BuildingBuild;
struct BuildingLevel;
} // namespace XCfg

namespace Q7::ScriptGame {
namespace City {
class RBuilding;
} // namespace City

struct CityBuildingInfo;

enum class BuildResult : std::int32_t
{
    CanBuild = 0,
    ConditionNotMet = 1,
    ConfigNotFind = 2,
    MaxCount = 3,
    NoWorker = 4,
    NotEnoughRss = 5,
};
ENUM_NAMES(BuildResult, CanBuild, ConditionNotMet, ConfigNotFind, MaxCount, NoWorker, NotEnoughRss)

enum class UpgradeResult : std::int32_t
{
    CanUpgrade = 0,
    NotEnoughRss = 1,
    NoWorker = 2,
    ConditionNotMet = 3,
};

/// What one buff of a building becomes with the next level.
struct UpgradeEffect
{
    std::int32_t BuffId = 0;
    std::int64_t CurVal = 0;
    std::int64_t NextVal = 0;

    bool operator==(const UpgradeEffect&) const = default;
};

/// The rules of building in the home city, which the building manager, the building windows and the workers share.
/// Main thread only.
///
///     if (std::string msg; !BuildingUtils::CheckCanBuildOrUpgrade(msg)) { FloatTips::I().FloatMsg(msg); }
namespace BuildingUtils {

/// The build hut's buffs of speed and of time.
constexpr std::int32_t SpeedAddBuffCfgId = 1170008;
constexpr std::int32_t TimeDecreaseBuffCfgId = 1170009;

/// Every kind that has a build row, in the order of its first row.
std::vector<std::int32_t> GetBuildingBuildList();
Ptr<XCfg::Building> GetBuildingCfg(std::int32_t buildingId);
/// The row of the player's next building of that kind; once the last configured one is owned, that one's again.
Ptr<XCfg::BuildingBuild> GetBuildingBuildCfg(std::int32_t buildingId);
/// Level 0 stands for the level of the player's best building of that kind, at least 1.
Ptr<XCfg::BuildingLevel> GetBuildingLevelCfgByCfgId(std::int32_t buildCfgId, std::int32_t level);
/// The same for the kind of a placed building; none when there is no such building.
Ptr<XCfg::BuildingLevel> GetBuildingLevelCfgById(std::int64_t buildId, std::int32_t level);
/// The row of a placed building's own level; none when the table lacks it.
Ptr<XCfg::BuildingLevel> GetCurrentLevelCfg(const CityBuildingInfo& building);
/// Among equal levels, the first in table order.
Ptr<XCfg::BuildingLevel> GetMaxLevelBuildingLevelCfg(std::int32_t buildingCfgId);
/// The shop's order, ascending: negative, 0 or positive.
int BuildingOrderComparer(std::int32_t a, std::int32_t b);

bool IsEconomyBuilding(std::int32_t buildingId);
bool IsMilitaryBuilding(std::int32_t buildingId);
bool IsDecorationBuilding(std::int32_t buildingId);

/// Never `NoWorker`.
BuildResult CanBuild(std::int32_t buildingId);
void ToBuildTips(BuildResult result);
/// Never `NoWorker`.
UpgradeResult CanUpgrade(const Ptr<XCfg::BuildingLevel>& target);
void ToUpgradeTips(UpgradeResult result);
/// The text that floats up for a refusal; empty for a result that shows none.
std::string BuildTipsText(BuildResult result);
std::string UpgradeTipsText(UpgradeResult result);

/// Each buff of the next level, with its value now (0 when it has none yet). None when there is no next level.
std::optional<std::vector<UpgradeEffect>> GetUpgradeEffect(const Ptr<XCfg::BuildingLevel>& current);

/// Whether the build hut can take another job now; else `msg` says why.
bool CheckCanBuildOrUpgrade(std::string& msg);
/// The time of a build or an upgrade after the player's and the build hut's buffs; never below 0.
float RealBuildTimeMs(const Ptr<XCfg::BuildingLevel>& row);

// The construction stages; empty when the kind has no row.
std::string GetPreparingModelPath(std::int32_t buildingCfgId);
std::string GetReadyBuildModelPath(std::int32_t buildingCfgId);
std::string GetLesser50BuildModelPath(std::int32_t buildingCfgId);
std::string GetGreater50BuildModelPath(std::int32_t buildingCfgId);
std::string GetUpgradeFencePath(std::int32_t buildingCfgId);

/// Moves the city camera onto the building and holds it there; nothing for none.
void CameraFocusOn(const Ref<City::RBuilding>& building);
/// Returns the camera to the city's view.
void CameraRelease();

/// "Name Lv. n" of a kind at a level.
std::string LevelName(std::int32_t buildingCfgId, std::int32_t level);

/// Where a worker enters the building: the door cell of its level's interaction record, turned with the building, else
/// the building's plain door.
base::Vector3 GetBuildingEntrancePos(std::int64_t buildingId);

} // namespace BuildingUtils
} // namespace Q7::ScriptGame
