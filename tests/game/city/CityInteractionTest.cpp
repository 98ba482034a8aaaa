/*
 * Follows the state CityInteractionMgr keeps for city units that a worker walks to and works at.
 * Records come from a snapshot at Init or from server messages handed to MessageMgr, and the tests
 * read them back through GetUnitInteractState while a listener collects the unit ids of the change
 * events. Further tests cover the working time per kind of unit and the refugees that are created
 * with a boat and removed with it. Init has to run before messages or boats are handled.
 */
#include "game/city/rescue/CityInteractionMgr.h"

#include "actors/actor/QELActor.h"
#include "config/tables/city.h"
#include "core/events/EventMgr.h"
#include "engine/scene/Node.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/rescue/RCityInteraction.h"
#include "game/city/rescue/RCityRefugee.h"
#include "game/city/rescue/RescueEvents.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/messages/city.h"
#include "support/game/GatherCityTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame::City {
namespace {

using testing::ElementsAre;

constexpr const char* kListener = "CityInteractionTest";
constexpr int32_t kChest = 13131001;
constexpr int32_t kCastaways = 13141001;

// The times differ per table (5000, 7000 and 3000 milliseconds), so a result shows which table it
// was read from, and none of them equals the 2000 used when no row applies.
constexpr std::string_view kTables = R"yaml(
table CityUnitBox:
  13131001: {UnitType: CityUnitType.Treasure, Displaykey: 9102, InteractTime: 5000}
table CityUnitRefugee:
  13141001: {UnitType: CityUnitType.Refugee, Displaykey: 9103, InteractTime: 7000}
table WorkerImage:
  19310001: {ModleDisplaykey: 9102}
table CityUnitShark:
  13151001: {UnitType: CityUnitType.Shark, Displaykey: 9104, InteractTime: 3000}
)yaml";

class CityInteractionTest : public test::GatherCityTest
{
protected:
    CityInteractionTest() : GatherCityTest(kTables) {}

    void SetUp() override
    {
        StartCity();
        LoadCityScene();
        // The callback keeps a pointer to the fixture, which is why TearDown unregisters it before
        // the fixture is destroyed.
        EventMgr::I().RegisterEvent(kListener, [this](const Event::TEventCityInteractionStateChange& event) {
            Changes.push_back(event.UnitId);
        });
    }

    void TearDown() override
    {
        EventMgr::I().UnregisterEvent(kListener);
        Interactions.DeInit();
        GatherCityTest::TearDown();
    }

    // Builds a server record with an empty property union; a test that needs a particular
    // property, such as the refugees of a boat, fills it in before creating the unit.
    static Ptr<cspb::CityUnitInfo> Spot(int64_t id, int32_t unitType, int32_t cfgId, int x, int z)
    {
        const Ptr<cspb::CityUnitInfo> unit = New<cspb::CityUnitInfo>();
        unit->unitID = id;
        unit->unitType = unitType;
        unit->cfgID = cfgId;
        unit->pos = New<cspb::Coord>();
        unit->pos->X = x;
        unit->pos->Z = z;
        unit->property = New<cspb::CityPropertyUnion>();
        return unit;
    }

    // For callers that need the state alone; the remaining time that the query also fills in is
    // dropped.
    InteractState StateOf(int64_t unit) const
    {
        InteractingInfo info;
        return Interactions.GetUnitInteractState(unit, info);
    }

    static const XCfg::CityUnitType& Types() { return XCfg::CityUnitType::I(); }

    CityInteractionMgr& Interactions = CityInteractionMgr::I();
    std::vector<int64_t> Changes;
};

TEST_F(CityInteractionTest, TheSnapshotTellsWhoWalksAndWhoWorks)
{
    const Ptr<cspb::OnlineInteractionNtf> ntf = New<cspb::OnlineInteractionNtf>();
    const auto entry = [&](int64_t unit, int64_t start, int32_t remain) {
        const Ptr<cspb::OnlineInteractionInfo> info = New<cspb::OnlineInteractionInfo>();
        info->unitID = unit;
        info->startInteractTime = start;
        info->remainTime = remain;
        ntf->interactions.push_back(info);
    };
    // Unit 7 has a start time and no remaining time, so its worker is still on the way. Unit 8 has
    // 4000 milliseconds left and no start time, so its worker is already at work.
    entry(7, 1000, 0);
    entry(8, 0, 4000);
    Interactions.Init(ntf);
    EXPECT_EQ(StateOf(7), InteractState::Moving);
    InteractingInfo info;
    EXPECT_EQ(Interactions.GetUnitInteractState(8, info), InteractState::Interacting);
    EXPECT_EQ(info.RemainTime, 4000);
    EXPECT_EQ(StateOf(9), InteractState::None);

    // A unit that has a record is not sent a second worker, and says nothing.
    std::string message = "old";
    EXPECT_FALSE(Interactions.StartInteractMove(7, message));
    EXPECT_TRUE(message.empty());
}

TEST_F(CityInteractionTest, AWorkerSetsOutArrivesAndWorksForTheRowsTime)
{
    Interactions.Init(nullptr);
    Create(Spot(31, Types().Treasure(), kChest, 20, 20));
    // The display side and its model take some frames to appear; the checks below need both.
    StepFrames(3);
    const Ptr<RCityInteraction> chest = CityEntityMgr::I().OneRCityEntity<RCityInteraction>(31);
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->DisplayKey(), test::GatherCityTest::BoxKey);
    ASSERT_TRUE(chest->SceneObject());

    // Placed once at the footprint's centre, with a tilt; later refreshes leave it.
    const Vector3 placed = chest->Actor->position();
    // The unit stands on cell (20, 20), and half a cell is added on each axis to reach its centre.
    EXPECT_EQ(placed, Vector3(20.5f, 0, 20.5f));
    chest->RefreshPosition(Vector3(50, 0, 50));
    EXPECT_EQ(chest->Actor->position(), placed);

    const Ptr<cspb::StartInteractionMoveNtf> setOut = New<cspb::StartInteractionMoveNtf>();
    setOut->unitID = 31;
    setOut->workerID = 4;
    // The message goes through the dispatcher and not straight to the manager, so this also proves
    // that the manager has registered its handler.
    MessageMgr::HandleMessage(setOut);
    EXPECT_EQ(StateOf(31), InteractState::Moving);

    const Ptr<cspb::WorkerArriveInteractionNtf> arrived = New<cspb::WorkerArriveInteractionNtf>();
    arrived->unitID = 31;
    arrived->workerID = 4;
    MessageMgr::HandleMessage(arrived);
    InteractingInfo info;
    EXPECT_EQ(Interactions.GetUnitInteractState(31, info), InteractState::Interacting);
    // The arrival message sets no time, so the 5000 comes from the InteractTime of the chest's
    // row.
    EXPECT_EQ(info.RemainTime, 5000);

    // An arrival at a unit without record changes nothing, but is still told.
    arrived->unitID = 99;
    MessageMgr::HandleMessage(arrived);
    EXPECT_EQ(StateOf(99), InteractState::None);
    // One entry each for setting out, arriving and the arrival at the unknown unit 99, in that
    // order.
    EXPECT_THAT(Changes, ElementsAre(31, 31, 99));
}

TEST_F(CityInteractionTest, EachKindTakesItsRowsTimeAndEveryOtherCaseTwoSeconds)
{
    EXPECT_EQ(CityInteractionMgr::GetInteractTimeMs(Types().Treasure(), kChest), 5000);
    // The second kind accepts the chest's id as well and gets the same 5000.
    EXPECT_EQ(CityInteractionMgr::GetInteractTimeMs(Types().ShortGather(), kChest), 5000);
    EXPECT_EQ(CityInteractionMgr::GetInteractTimeMs(Types().Refugee(), kCastaways), 7000);
    EXPECT_EQ(CityInteractionMgr::GetInteractTimeMs(Types().Shark(), 13151001), 3000);
    // The castaways' row says 7000, yet this kind gets 2000: the unit type decides whether a row
    // is looked up, not the id alone.
    EXPECT_EQ(CityInteractionMgr::GetInteractTimeMs(Types().WorkerRefugee(), kCastaways), 2000);
    // A kind whose row is missing answers as the others do.
    EXPECT_EQ(CityInteractionMgr::GetInteractTimeMs(Types().Treasure(), 42), 2000);
    EXPECT_EQ(CityInteractionMgr::GetInteractTimeMs(Types().DriftBuilding(), 42), 2000);
}

TEST_F(CityInteractionTest, RefugeesStandOnTheBoatsNodesAndLeaveWithIt)
{
    Interactions.Init(nullptr);
    const Ptr<cspb::CityUnitInfo> boat = Spot(41, Types().Refugee(), kCastaways, 30, 30);
    boat->property->refugee = New<cspb::WorkerRefugeeProp>();
    // Three refugees are put on a boat with two seats, so that the third has to fall back to
    // something else.
    for (const int64_t worker : {401, 402, 403}) {
        const Ptr<cspb::WorkerRefugeeInfo> refugee = New<cspb::WorkerRefugeeInfo>();
        refugee->workerUnitID = worker;
        refugee->workerCfgID = 19320001;
        refugee->imageCfgID = 19310001;
        boat->property->refugee->refugees.push_back(refugee);
    }
    Create(boat);
    StepFrames(3);
    const Ptr<RCityRefugee> refugee = CityEntityMgr::I().OneRCityEntity<RCityRefugee>(41);
    ASSERT_TRUE(refugee);
    EXPECT_FLOAT_EQ(refugee->BubbleOffsetY(), 2.1f);
    const AnimNodeConfig::AnimNode* first = Interactions.GetRefugeeWorkerAnimNode(41, 401);
    const AnimNodeConfig::AnimNode* third = Interactions.GetRefugeeWorkerAnimNode(41, 403);
    ASSERT_TRUE(first && third);
    ASSERT_TRUE(first->Node);
    EXPECT_EQ(first->Node->Name, "Seat1");
    EXPECT_EQ(Interactions.GetRefugeeWorkerAnimNode(41, 402)->Node->Name, "Seat2");
    // With Seat1 and Seat2 taken, the third refugee is given the boat's own node and the
    // "falldown" animation.
    EXPECT_EQ(third->Node, refugee->Actor->ActorNode());
    EXPECT_EQ(third->AnimName, "falldown");
    // An unknown boat gives null, so callers have to test the result before using its node.
    EXPECT_FALSE(Interactions.GetRefugeeWorkerAnimNode(99, 401));

    const Ptr<LCityEntity> worker = CityEntityMgr::I().OneLCityEntity(402);
    ASSERT_TRUE(worker);
    // The workers have no server record of their own; creating the boat makes them on the client,
    // assigned to unit 41. This mark later decides whether they leave with the boat.
    EXPECT_TRUE(worker->UnitInfo->IsClientUnit);
    EXPECT_EQ(worker->UnitInfo->property->worker->stateInfo->assignedUnitID, 41);

    // A worker whose record came from the server stays when the boat goes.
    const Ptr<cspb::CityUnitInfo> server =
        CityInteractionMgr::GenRefugeeWorkerUnitInfo(41, *boat->property->refugee->refugees[2]);
    server->IsClientUnit = false;
    CityEntityMgr::I().DeleteEntity(403, false);
    CityEntityMgr::I().CreateEntity(server, false);
    // Deleting the boat takes 401 and 402 along, as they are still client units, and leaves 403.
    CityEntityMgr::I().DeleteEntity(41, false);
    EXPECT_FALSE(CityEntityMgr::I().OneLCityEntity(401));
    EXPECT_FALSE(CityEntityMgr::I().OneLCityEntity(402));
    EXPECT_TRUE(CityEntityMgr::I().OneLCityEntity(403));
}

} // namespace
} // namespace Q7::ScriptGame::City
