/*
 * Feeds the allotment manager server messages by hand and reads the outcome back through its
 * getters. The fixture gathers three traces for the tests to compare: the unit ids of each
 * data-change event, a count of preview events and one text line per logged request. The manager
 * is a singleton, so a test starts it with Init and the teardown ends it with DeInit. How many
 * workers a building takes comes from the baked rows, and which buildings stand comes from the
 * fake city.
 */
#include "FakeCity.h"

#include "base/text/Format.h"
#include "config/tables/buildings.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "game/management/LUnitAllotMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/city.h"
#include "support/base/ExpectedErrors.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame {
namespace {

using testing::ElementsAre;

// The id of the hut itself. Exploration infos carry team numbers such as 1 and 2 as their unit, so
// a count found under 600 shows that they were refiled.
constexpr std::int64_t kExploreHutId = 600;
constexpr const char* kListener = "AllotTest";

// These limits decide which building has room: two workers at level 1, three at level 2.
constexpr const char* kRows = R"yaml(
table BuildingLevel:
  columns: [BuildingID, Level, WorkerNum]
  rows:
    - [111804, 1, 2]
    - [111804, 2, 3]
)yaml";

// Makes the list of one unit for one kind of work. A unit may have several such lists, so two
// infos with the same unit but another work type stand side by side.
Ptr<cspb::WorkerAssignedInfo> Info(std::int64_t unit, std::int32_t workType, std::vector<std::int64_t> workers,
                                   bool doing = false)
{
    const Ptr<cspb::WorkerAssignedInfo> info = New<cspb::WorkerAssignedInfo>();
    info->unitID = unit;
    info->workType = workType;
    info->workerIDs = std::move(workers);
    info->isDoing = doing;
    return info;
}

class Allotment : public test::CoreTest
{
protected:
    void SetUp() override
    {
        cspb::RegisterTypes();
        // Each event adds one inner vector, so a test sees both how many events were raised and
        // which units each of them named.
        EventMgr::I().RegisterEvent(kListener, [this](const TEventOnAllotDataChange& event) {
            Changes.emplace_back(event.UnitIds.begin(), event.UnitIds.end());
        });
        EventMgr::I().RegisterEvent<TEventOnAllotGlobalPreviewChange>(kListener, [this] { ++Previews; });
        // Nothing is connected; what goes out is seen as it is logged.
        MessageMgr::LogMessageHandler = [this](const cspb::IMessage& message, std::string_view /*name*/) {
            std::string sent(message.Type().Name);
            // Only requests are kept. The notifications that the tests hand in themselves would
            // otherwise mix with what the manager sends.
            if (!sent.ends_with("Req")) {
                return false;
            }
            // Building 10 with workers 3 and 4 becomes "WorkerAssignToBuildingReq 10: 3 4"; an
            // empty list leaves nothing after the colon.
            if (const auto* allot = dynamic_cast<const cspb::WorkerAssignToBuildingReq*>(&message)) {
                sent += Format(" {0}:", allot->buildingID);
                for (const std::int64_t worker : allot->workerIDs) {
                    sent += Format(" {0}", worker);
                }
            }
            // A confirmation is noted as unit and head count, so unit 11 with workers 3 and 4 adds
            // " 11:2".
            if (const auto* confirm = dynamic_cast<const cspb::DoAllWorkersOneClickAssignedReq*>(&message)) {
                for (const Ptr<cspb::WorkerAssignedInfo>& info : confirm->info) {
                    sent += Format(" {0}:{1}", info->unitID, info->workerIDs.size());
                }
            }
            Sent.push_back(sent);
            return false;
        };
    }

    void TearDown() override
    {
        // The handler and both listeners capture this fixture, so they have to go before it is
        // destroyed; a later message or event would otherwise call into a dead object.
        MessageMgr::LogMessageHandler = {};
        EventMgr::I().UnregisterEvent(kListener);
        Allot.DeInit();
        CoreTest::TearDown();
    }

    // All infos travel in one notification, which matters to the tests that count change events.
    static void Notify(std::vector<Ptr<cspb::WorkerAssignedInfo>> infos)
    {
        const Ptr<cspb::WorkerAssignedNtf> ntf = New<cspb::WorkerAssignedNtf>();
        ntf->info = std::move(infos);
        MessageMgr::HandleMessage(ntf);
    }

    std::vector<std::int64_t> WorkersOf(std::int64_t unit) const
    {
        // The -1 is there to be overwritten: if the getter appended to the list instead of
        // replacing it, every comparison would show it.
        std::vector<std::int64_t> workers{-1};
        Allot.GetAllotListByUnitId(unit, workers);
        return workers;
    }

    static std::int32_t Building() { return XCfg::WorkerWorkType::I().Building(); }
    static std::int32_t Cooking() { return XCfg::WorkerWorkType::I().Cooking(); }
    static std::int32_t Explore() { return XCfg::WorkerWorkType::I().Explore(); }

    // Members are built in this order and destroyed in reverse, so the tables are there before the
    // city and outlast it.
    test::BakedTables Tables{kRows};
    FakeCity City;
    LUnitAllotMgr& Allot = LUnitAllotMgr::I();
    std::vector<std::vector<std::int64_t>> Changes;
    std::vector<std::string> Sent;
    int Previews = 0;
};

TEST_F(Allotment, TheOnlineStateIsStoredAndChangesApplyOnTop)
{
    const Ptr<cspb::WorkerAssignedNtf> online = New<cspb::WorkerAssignedNtf>();
    // Two lists for unit 10: the first says it is working, the second does not. The second
    // decides, hence the false below, while the workers of both are joined to 1, 2, 3.
    online->info = {Info(10, Building(), {1, 2}, true), Info(10, Cooking(), {3})};
    Allot.Init(online);
    // Loading the stored state raises no change event; only later notifications do.
    EXPECT_TRUE(Changes.empty());
    EXPECT_THAT(WorkersOf(10), ElementsAre(1, 2, 3));
    EXPECT_FALSE(Allot.GetUnitIsWorking(10));
    EXPECT_EQ(Allot.GetAllotNum(10), 3U);

    // An empty list takes off only its own list; the unit stays known, and the later info's flag wins.
    Notify({Info(10, Building(), {}, true), Info(11, Building(), {4}, true), Info(11, Building(), {4, 5}, false)});
    EXPECT_THAT(WorkersOf(10), ElementsAre(3));
    EXPECT_THAT(WorkersOf(11), ElementsAre(4, 5));
    EXPECT_FALSE(Allot.GetUnitIsWorking(11));
    // Three infos in one notification make one event, and unit 11 is named once although it came
    // twice.
    EXPECT_THAT(Changes, ElementsAre(ElementsAre(10, 11)));
    EXPECT_TRUE(Allot.AllotListContainsWorkerId(10, 3));
    EXPECT_FALSE(Allot.AllotListContainsWorkerId(10, 1));

    std::vector<std::int64_t> list{-1};
    Allot.GetAllotListByDeltaPara(10, Cooking(), 0, list);
    EXPECT_THAT(list, ElementsAre(3));
    Allot.GetAllotListByDeltaPara(10, Building(), 0, list);
    EXPECT_TRUE(list.empty());
    // This empties the last list of unit 10. The unit is still listed afterwards, with a count of
    // 0.
    Notify({Info(10, Cooking(), {})});
    Allot.GetAllAllotUnitIdList(list);
    EXPECT_THAT(list, ElementsAre(10, 11));
    EXPECT_EQ(Allot.GetAllotNum(10), 0U);
    // Asking for a unit that was never named gives 0 and false.
    EXPECT_EQ(Allot.GetAllotNum(99), 0U);
    EXPECT_FALSE(Allot.GetUnitIsWorking(99));

    // A log-out forgets everything and stops listening.
    Allot.DeInit();
    Notify({Info(12, Building(), {6})});
    EXPECT_EQ(Allot.GetAllotNum(12), 0U);
    EXPECT_EQ(Allot.GetAllotNum(11), 0U);
}

TEST_F(Allotment, ExplorationTeamsAreFiledUnderTheExploreHut)
{
    // A null notification starts the manager with no allotments.
    Allot.Init(nullptr);
    // With no explore hut in the city there is nowhere to file the team: the info is dropped with
    // an error, yet the event is still raised, with an empty list of units.
    test::AllowError("An exploration allotment");
    Notify({Info(1, Explore(), {7})});
    EXPECT_EQ(Allot.GetAllotNum(1), 0U);
    EXPECT_THAT(Changes, ElementsAre(ElementsAre()));

    City.Add(kExploreHutId, XCfg::BuildingIDType::ExploreHut, 1);
    // Teams of one and two workers end up under the same hut, which therefore counts three.
    Notify({Info(1, Explore(), {7}), Info(2, Explore(), {8, 9})});
    EXPECT_EQ(Allot.GetAllotNum(kExploreHutId), 3U);
    std::vector<std::int64_t> team;
    // The third argument picks the team, so only the workers of team 2 come back.
    Allot.GetAllotListByDeltaPara(kExploreHutId, Explore(), 2, team);
    EXPECT_THAT(team, ElementsAre(8, 9));
    // Work type and team number are packed into one id as type * 100 + team; the next check takes
    // it apart again.
    EXPECT_EQ(AllotData::WorkTypeIndexToId(Explore(), 2), (Explore() * 100) + 2);
    EXPECT_EQ(AllotData::IdToWorkTypeIndex((Explore() * 100) + 2), std::pair(Explore(), 2));
}

TEST_F(Allotment, RequestsCarryTheFullListAndTheLastProposal)
{
    Allot.Init(nullptr);
    // With no connection a request ends in this error. Its text has been noted in Sent all the
    // same.
    test::AllowError("MessageSendFailed");
    // No proposal has arrived yet, so the confirmation goes out with no units after its name.
    Allot.RequestGlobalOneKeyAllot();
    const std::vector<std::int64_t> workers{3, 4};
    Allot.RequestAllotByBuild(10, workers);
    // An empty list is a request too and is sent, not skipped.
    Allot.RequestAllotByBuild(11, {});
    Allot.RequestGlobalOneKeyAllotPreview();
    EXPECT_THAT(Sent, ElementsAre("DoAllWorkersOneClickAssignedReq", "WorkerAssignToBuildingReq 10: 3 4",
                                  "WorkerAssignToBuildingReq 11:", "GetAllOneClickAssignedWorkersReq"));
}

TEST_F(Allotment, ANewProposalReplacesTheLastAndIsWhatAConfirmationSends)
{
    Allot.Init(nullptr);
    test::AllowError("MessageSendFailed");
    const auto propose = [](std::vector<Ptr<cspb::WorkerAssignedInfo>> infos) {
        const Ptr<cspb::AllWorkersOneClickAssignedNtf> ntf = New<cspb::AllWorkersOneClickAssignedNtf>();
        ntf->info = std::move(infos);
        MessageMgr::HandleMessage(ntf);
    };
    propose({Info(10, Building(), {1}), Info(11, Building(), {2})});
    // The new proposal replaces the whole of the last one: unit 10, which it does not name, loses
    // its preview as well.
    propose({Info(11, Building(), {3, 4})});
    EXPECT_EQ(Previews, 2);
    std::vector<std::int64_t> preview{-1};
    Allot.GetAllotListPreviewByUnitId(10, preview);
    EXPECT_TRUE(preview.empty());
    Allot.GetAllotListPreviewByUnitId(11, preview);
    EXPECT_THAT(preview, ElementsAre(3, 4));
    // A proposal is no allotment.
    EXPECT_EQ(Allot.GetAllotNum(11), 0U);

    // What is confirmed is the stored proposal, so only unit 11 with its two workers is sent.
    Allot.RequestGlobalOneKeyAllot();
    EXPECT_THAT(Sent, ElementsAre("DoAllWorkersOneClickAssignedReq 11:2"));
}

TEST_F(Allotment, TheBuildingWithRoomAndTheMostWorkersIsChosen)
{
    constexpr std::int32_t kWater = XCfg::BuildingIDType::WaterHut;
    City.Add(20, kWater, 1);
    City.Add(21, kWater, 2);
    City.Add(22, kWater, 2);
    Allot.Init(nullptr);
    // Nobody is allotted yet, so all three tie at 0 and the first is kept.
    EXPECT_EQ(Allot.GetBuildIdByAllotLessBuildType(kWater), 20);
    // The first is full; of the others, a later one wins only with strictly more workers.
    Notify({Info(20, Building(), {1, 2}), Info(21, Building(), {3}), Info(22, Building(), {4})});
    EXPECT_EQ(Allot.GetBuildIdByAllotLessBuildType(kWater), 21);
    Notify({Info(22, Building(), {4, 5})});
    EXPECT_EQ(Allot.GetBuildIdByAllotLessBuildType(kWater), 22);
    // Now every water hut is full, at 2 of 2 and twice 3 of 3, and 0 stands for no building. A
    // kind that the city lacks gives the same answer.
    Notify({Info(21, Building(), {3, 6, 7}), Info(22, Building(), {4, 5, 8})});
    EXPECT_EQ(Allot.GetBuildIdByAllotLessBuildType(kWater), 0);
    EXPECT_EQ(Allot.GetBuildIdByAllotLessBuildType(XCfg::BuildingIDType::Mailbox), 0);
}

} // namespace
} // namespace Q7::ScriptGame
