/*
 * Runs the condition and position tasks of worker behaviour trees against a small city and checks
 * their result. The fixture adds one worker and one dwelling; a test changes their state, then
 * builds a tree whose root is the single task in question, so the tree's status after one tick is
 * the answer of that task. The ids reach the task through tree variables. Allotments and door
 * records come from singletons that a test fills before it runs its tree.
 */
#include "config/tables/buildings.h"
#include "config/tables/workers.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/trees/BehaviourTree.h"
#include "engine/trees/TreeAsset.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/management/BuildingInteractionConfig.h"
#include "game/management/LUnitAllotMgr.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/city.h"
#include "support/game/WorkerTest.h"

#include <gtest/gtest.h>

namespace Q7::ScriptGame::Worker {
namespace {

using base::Vector3;
using City::CityEntityState;
using engine::BehaviourTree;
using engine::TaskStatus;

constexpr const char* kTables = R"yaml(
table BuildingLevel:
  columns: [BuildingID, Level]
  rows:
    - [111802, 1]
)yaml";

// BuildState accepts its main state or one of the extra states, while BuildStateAlone has no extra
// list. Env names two flags, and both must be set for it to succeed.
constexpr std::string_view kTrees = R"(
BehaviourTree BuildState:
  Variables: {TargetBuildId: 0}
  Root: {CheckBuildState: {TargetBuildId: {Variable: TargetBuildId}, BuildState: Build, BuildStateExt: [Upgrading, Repairing]}}
BehaviourTree BuildStateAlone:
  Variables: {TargetBuildId: 0}
  Root: {CheckBuildState: {TargetBuildId: {Variable: TargetBuildId}, BuildState: Normal}}
BehaviourTree Door:
  Variables: {TargetBuildId: 0, Spot: [0, 0, 0]}
  Root:
    GetBuildPosition: {TargetBuildId: {Variable: TargetBuildId}, SetPosition: {Variable: Spot}, ActionNodeType: DoorPos}
BehaviourTree Env:
  Variables: {WorkerId: 0}
  Root: {CheckWorkerEnvState: {WorkerId: {Variable: WorkerId}, CompareState: [InWater, Transit]}}
BehaviourTree MainWorker:
  Variables: {WorkerId: 0, TargetEntityId: 0}
  Root: {WorkerConditionList: {WorkerId: {Variable: WorkerId}, TargetEntityId: {Variable: TargetEntityId}}}
BehaviourTree InRange:
  Variables: {WorkerId: 0, TargetEntityId: 0}
  Root: {CheckWorkerPosInBuildRange: {WorkerId: {Variable: WorkerId}, TargetEntityId: {Variable: TargetEntityId}}}
)";

constexpr std::int64_t kWorker = 1;
constexpr std::int64_t kHouse = 20;

class WorkerConditionTest : public test::WorkerTest
{
protected:
    WorkerConditionTest() : WorkerTest(kTables, kTrees)
    {
        AddWorker(kWorker);
        House = AddBuilding(kHouse, XCfg::BuildingIDType::Dwelling, 45, 50);
        House->UnitInfo->property->building = New<cspb::CityBuildingProp>();
        House->UnitInfo->property->building->level = 1;
    }

    // Takes away the interaction config that the door test installs, as a singleton would
    // otherwise carry its record into later tests.
    void TearDown() override
    {
        SingletonConfig<BuildingInteractionConfig>::Set(nullptr);
        WorkerTest::TearDown();
    }

    // Builds a new tree on each call, so no result is carried over from an earlier run. The
    // variables are set before Enable and the tick, since the task reads its ids from them, and
    // the same three are set whichever tree is loaded.
    static Ptr<BehaviourTree> Tree(const std::string& name)
    {
        const Ptr<BehaviourTree> tree = New<BehaviourTree>(*test::BakedContent::Load<engine::TreeAsset>(name));
        tree->SetVariable("WorkerId", kWorker);
        tree->SetVariable("TargetEntityId", kHouse);
        tree->SetVariable("TargetBuildId", kHouse);
        tree->Enable();
        tree->Tick();
        return tree;
    }

    static TaskStatus Once(const std::string& name) { return Tree(name)->Status(); }

    Ptr<City::LCityEntity> House;
};

TEST_F(WorkerConditionTest, ABuildingStateHoldsForTheStateOrOneOfTheExtraStates)
{
    // Walks the enum by value up to Repairing, so a state added after that one needs a new bound
    // to be covered.
    for (int state = 0; state <= static_cast<int>(CityEntityState::Repairing); ++state) {
        House->State = static_cast<CityEntityState>(state);
        const bool listed = House->State == CityEntityState::Build || House->State == CityEntityState::Upgrading ||
                            House->State == CityEntityState::Repairing;
        EXPECT_EQ(Once("BuildState"), listed ? TaskStatus::Success : TaskStatus::Failure) << state;
        EXPECT_EQ(Once("BuildStateAlone"),
                  House->State == CityEntityState::Normal ? TaskStatus::Success : TaskStatus::Failure)
            << state;
    }
}

TEST_F(WorkerConditionTest, EveryFlagMustBeSetAndTheWorkerMustStandInTheFootprint)
{
    EXPECT_EQ(Once("Env"), TaskStatus::Failure);
    Body(kWorker).AddEnvFlag(WorkerEnvState::Transit);
    // Transit alone is not enough; InWater is still missing.
    EXPECT_EQ(Once("Env"), TaskStatus::Failure);
    Body(kWorker).AddEnvFlag(WorkerEnvState::InWater);
    EXPECT_EQ(Once("Env"), TaskStatus::Success);

    Body(kWorker).FlashTo({45.5F, 0, 50.5F}, Vector3(), false);
    EXPECT_EQ(Once("InRange"), TaskStatus::Success);
    // The house stands at cell (45, 50). A move of one cell in x, from 45.5 to 46.5, already
    // leaves its footprint.
    Body(kWorker).FlashTo({46.5F, 0, 50.5F}, Vector3(), false);
    EXPECT_EQ(Once("InRange"), TaskStatus::Failure);
}

TEST_F(WorkerConditionTest, TheMainWorkerOfABuildingIsTheFirstOfThoseAllottedToIt)
{
    // Must come before the messages below, which reach the allotment manager through its
    // registered handlers.
    LUnitAllotMgr::I().Init(nullptr);
    // Plays the server's message that gives the house its list of workers. The order of the ids
    // matters, as the first is taken as the main worker, and a later message replaces the earlier
    // list.
    const auto allot = [](std::vector<std::int64_t> workers) {
        const Ptr<cspb::WorkerAssignedNtf> ntf = New<cspb::WorkerAssignedNtf>();
        const Ptr<cspb::WorkerAssignedInfo> info = New<cspb::WorkerAssignedInfo>();
        info->unitID = kHouse;
        info->workType = XCfg::WorkerWorkType::I().Building();
        info->workerIDs = std::move(workers);
        ntf->info.push_back(info);
        MessageMgr::HandleMessage(ntf);
    };
    EXPECT_EQ(Once("MainWorker"), TaskStatus::Failure) << "no worker allotted";
    // The list is 2, 1, so the fixture's worker is allotted but second. Worker 2 needs no entity
    // here, since its id is all that counts.
    allot({kWorker + 1, kWorker});
    EXPECT_EQ(Once("MainWorker"), TaskStatus::Failure) << "allotted, but not first";
    allot({kWorker, kWorker + 1});
    EXPECT_EQ(Once("MainWorker"), TaskStatus::Success);
    LUnitAllotMgr::I().DeInit();
}

TEST_F(WorkerConditionTest, TheDoorIsTheRecordsCellTurnedWithTheBuildingElseTheSquaresCell)
{
    // With no record for the dwelling, the door has to match the position that BuildMgrExtend
    // works out.
    SingletonConfig<BuildingInteractionConfig>::Set(New<BuildingInteractionConfig>());
    const Ptr<BehaviourTree> fallback = Tree("Door");
    EXPECT_EQ(fallback->Status(), TaskStatus::Success);
    EXPECT_EQ(fallback->GetVariable("Spot").As<Vector3>(), BuildMgrExtend::I().GetBuildDoorPos(kHouse));

    const Ptr<BuildingInteractionConfig> config = New<BuildingInteractionConfig>();
    BuildingInteractionInfo info;
    info.BuildTypeId = XCfg::BuildingIDType::Dwelling;
    // An offset of (0, 0) stays the same however the building is turned, so the expected door is
    // the building's own cell.
    info.DoorRelativeLogicPos = {0, 0};
    config->InfoList = {info};
    SingletonConfig<BuildingInteractionConfig>::Set(config);
    const Ptr<BehaviourTree> door = Tree("Door");
    EXPECT_EQ(door->Status(), TaskStatus::Success);
    // Cell (45, 50) plus the zero offset, taken at the cell's centre, gives (45.5, 50.5).
    EXPECT_EQ(door->GetVariable("Spot").As<Vector3>(), Vector3(45.5F, 0, 50.5F));
}

} // namespace
} // namespace Q7::ScriptGame::Worker
