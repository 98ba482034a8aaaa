#pragma once

#include "base/containers/OrderedSet.h"
#include "base/math/Vector3.h"
#include "game/Fwd.h"
#include "game/storm/AttackTypes.h"
#include "game/storm/StormTargets.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace XCfg {
struct StormGameAttack;
struct StormGameBuilding;
} // namespace XCfg

namespace Q7::ScriptGame::StormGame {

class StormGameBuildingListCfg;

/// The storm game's shared helpers and the caches that live for the process: the attack table sorted for the
/// generator, the storm rows by building kind, and one attack implementation per attack type. Main thread only.
namespace StormGameUtil {

/// The folder of the storm layouts.
extern const std::string ConfigPath;

/// The layout of that name, or none.
Ptr<StormGameBuildingListCfg> GetStormBuildingCfg(const std::string& name);
/// The storm row whose `BuildingID` is the kind; a later row of one kind replaces an earlier one.
Ptr<XCfg::StormGameBuilding> GetStormBuildingByBuildingCfgId(int buildingCfgId);
/// What a repair of the kind needs; 1 without a storm row.
int RepairWorkerOf(int buildingCfgId);

/// Every row of the attack table, the highest `AttackLvl` first.
const std::vector<Ptr<XCfg::StormGameAttack>>& GetSortedAttacks();
/// The attack implementation of each type. The six types of the table must be distinct.
const std::map<int32_t, IAttack*>& StormGameAttackMap();
/// Waterspouts and waves: never two of one of them under way.
bool IsAttackTypeUnique(int type);

/// The targets on the outer edge of the layout, along both axes.
void FetchOutsideTargets(const TargetList& targets, OrderedSet<int64_t>& result);
void ProcessOutsideAxis(const TargetList& targets, OrderedSet<int64_t>& result, bool isYAxis);
/// The mean of the targets' positions on the ground; the zero vector without targets.
Vector3 CalculateCenter(const TargetList& targets);
/// False for a target that is not repairable or that the running game does not know.
bool GetRepairState(const IAttackTarget& target, RepairState& state);

/// A direction on the ground: the normalised vector turned by a random angle in [-spread, spread) degrees, or, for
/// the zero vector, the forward direction turned by a random angle in [0, 360).
Vector3 RandomDirection(Vector3 from, float spread);
/// The vector turned about the vertical axis by the angle in degrees.
Vector3 TurnAboutUp(Vector3 vector, float degrees);

} // namespace StormGameUtil
} // namespace Q7::ScriptGame::StormGame
