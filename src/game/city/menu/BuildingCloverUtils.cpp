/*
 * Decides which operation buttons a city building offers. A fixed table pairs a button id with the
 * type of its operation and a check on the building's state and data. GetCloverOperates walks the
 * button list in the building's config row, asks IsAvailable for an id and collects those that
 * pass. The checks read the building and change nothing, so the list holds for the moment of the
 * call and has to be asked for again after a state change.
 */
#include "game/city/menu/BuildingCloverUtils.h"

#include "config/tables/buildings.h"
#include "game/city/building/LBuilding.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/operate/CityEntityOperates.h"
#include "game/management/BuildingUtils.h"
#include "protocol/messages/city.h"

#include <functional>
#include <map>

namespace Q7::ScriptGame::City::BuildingCloverUtils {
namespace {

using State = CityEntityState;
using Checker = bool (*)(const LCityEntity&);
using Operate = CityEntityOperateMgr::OperateType;

// Names the operation by its type, so the table can be built without creating any operation.
template <class T>
Operate Op()
{
    return CityEntityOperateMgr::TypeOf<T>();
}

// Gives 0 when any part of the record is missing, which makes CanUpgrade look for a row of level
// 1.
int32_t LevelOf(const LCityEntity& building)
{
    const Ptr<cspb::CityUnitInfo>& record = building.UnitInfo;
    return record && record->property && record->property->building ? record->property->building->level : 0;
}

// An entity that is not an LBuilding has no readiness of its own to ask and passes.
bool ReadyForDetail(const LCityEntity& building)
{
    const auto* logic = dynamic_cast<const LBuilding*>(&building);
    return logic == nullptr || logic->IsBuildingReadyForDetail();
}

bool NormalOrUpgrading(const LCityEntity& building)
{
    return InNormalOrUpgrading(building.State);
}

bool Normal(const LCityEntity& building)
{
    return building.State == State::Normal;
}

// Check is called without a null test, so an entry must have one.
struct Button
{
    Operate MakeOperate;
    Checker Check;
};

// In the order of the button ids.
const std::map<int32_t, Button>& Buttons()
{
    using Ids = XCfg::BuildingBtnType;
    // Built on the first call and shared afterwards. The key order of this map does not reach the
    // ring; the config row's list sets that.
    static const std::map<int32_t, Button> buttons{
        {Ids::BtnDetail, {Op<CityEntityOptDetail>(), &CanDetail}},
        {Ids::BtnUpgrade, {Op<CityEntityOptUpgrade>(), &CanUpgrade}},
        {Ids::BtnSpeedUp, {Op<CityEntityOptSpeedUp>(), &CanSpeedUp}},
        {Ids::BtnRation, {Op<CityEntityOptRation>(), &NormalOrUpgrading}},
        {Ids::BtnPolicy, {Op<CityEntityOptPolicy>(), &NormalOrUpgrading}},
        {Ids::BtnLayout, {Op<CityEntityOptLayout>(), &NormalOrUpgrading}},
        {Ids::BtnWater, {Op<CityEntityOptWater>(), &NormalOrUpgrading}},
        {Ids::BtnWarehouse, {Op<CityEntityOptWarehouse>(), &NormalOrUpgrading}},
        {Ids::BtnWorker, {Op<CityEntityOptWorker>(), &NormalOrUpgrading}},
        {Ids::BtnQueue, {Op<CityEntityOptQueue>(), &CanQueue}},
        {Ids::BtnExplore, {Op<CityEntityOptExplore>(), &NormalOrUpgrading}},
        {Ids::BtnMessage, {Op<CityEntityOptMessage>(), &NormalOrUpgrading}},
        {Ids::BtnTechnology, {Op<CityEntityOptTechnology>(), &CanTechnology}},
        {Ids::BtnRotate, {Op<CityEntityOptRotate>(), &CanRotate}},
        {Ids::BtnConfirm, {Op<CityEntityOptConfirm>(), &CanPlace}},
        {Ids::BtnCancel, {Op<CityEntityOptCancel>(), &CanPlace}},
        {Ids::BtnPackUp, {Op<CityEntityOptPackUp>(), &Normal}},
    };
    return buttons;
}

} // namespace

// Covers the time from placing to the end of construction; the upgrade states are not part of it.
bool InBuild(CityEntityState state)
{
    return state == State::Placing || state == State::WorkerPreparing || state == State::ReadyToBuild ||
           state == State::Build;
}

// The preparing and ready steps count as upgrading. InOperation is in neither this group nor
// InBuild.
bool InNormalOrUpgrading(CityEntityState state)
{
    return state == State::Upgrading || state == State::Normal || state == State::UpgradePreparing ||
           state == State::UpgradeReady;
}

bool CanDetail(const LCityEntity& building)
{
    return !InBuild(building.State) && ReadyForDetail(building);
}

bool CanUpgrade(const LCityEntity& building)
{
    // The next level must have a config row: at level 4 a row for level 5 is looked up, and at the
    // last level none is found, so the button goes away.
    return building.State == State::Normal &&
           BuildingUtils::GetBuildingLevelCfgByCfgId(building.CfgID(), LevelOf(building) + 1) != nullptr;
}

bool CanSpeedUp(const LCityEntity& building)
{
    // Lists the states in which something is under way; Normal, Placing and None fall to the
    // default.
    switch (building.State) {
    case State::WorkerPreparing:
    case State::ReadyToBuild:
    case State::Build:
    case State::Upgrading:
    case State::InOperation:
    case State::UpgradePreparing:
    case State::UpgradeReady:
        return true;
    default:
        return false;
    }
}

bool CanQueue(const LCityEntity& building)
{
    // Narrower than InNormalOrUpgrading, as UpgradeReady is left out.
    return building.State == State::Upgrading || building.State == State::Normal ||
           building.State == State::UpgradePreparing;
}

bool CanTechnology(const LCityEntity& building)
{
    return Normal(building);
}

bool CanRotate(const LCityEntity& building)
{
    const Ptr<XCfg::Building> row = BuildingUtils::GetBuildingCfg(building.CfgID());
    // The component applies the same Rotate test when it picks its placing set, so the two have to
    // change together.
    return building.State == State::Placing && row && row->Rotate == 1;
}

bool CanPlace(const LCityEntity& building)
{
    return building.State == State::Placing;
}

CityEntityOperateMgr::OperateType OperateOf(int32_t buttonId)
{
    const auto found = Buttons().find(buttonId);
    // An unknown id gives an empty operation type and not an error.
    return found == Buttons().end() ? Operate() : found->second.MakeOperate;
}

bool IsAvailable(int32_t buttonId, const LCityEntity& building)
{
    const auto found = Buttons().find(buttonId);
    // An unknown id is unavailable, so a config row may list a button that the table lacks without
    // breaking the menu.
    return found != Buttons().end() && found->second.Check(building);
}

CloverOperates GetCloverOperates(const LCityEntity& building)
{
    CloverOperates operates;
    const Ptr<XCfg::Building> row = BuildingUtils::GetBuildingCfg(building.CfgID());
    if (!row) {
        return operates;
    }
    // Keeps the order of the config list and drops what fails its check: for upgrade, speed-up,
    // pack-up on a Normal building with a next level, upgrade and pack-up remain. Unavailable
    // buttons are left out here, not shown disabled. As the ring shows the first few, the order
    // also decides which ones survive when there are too many.
    for (const int32_t id : row->ButtonList) {
        if (IsAvailable(id, building)) {
            operates.push_back({.CfgID = id, .EnitytOperate = OperateOf(id), .Enable = true, .AutoClose = true});
        }
    }
    return operates;
}

} // namespace Q7::ScriptGame::City::BuildingCloverUtils
