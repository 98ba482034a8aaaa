/*
 * Plays exploration trips against a sandbox over a real connection: a team gets a crew, sails to a
 * point, waits out the travel time and is called home with its loot. Handlers copy the server's
 * notifications into the fixture's Online, Map and Team, and the tests check those after each
 * request. Workers and assets are read straight from the CityService instead, so the end of a trip
 * is checked on the server's side too.
 */
#include "protocol/messages/exploration.h"
#include "config/tables/assets.h"
#include "config/tables/exploration.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/base.h"
#include "protocol/messages/common.h"
#include "protocol/messages/player.h"
#include "sandbox/city/CityService.h"
#include "support/engine/BakedContent.h"
#include "support/net/NetTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace sandbox {
namespace {

using QEL::MessageMgr;
using testing::ElementsAre;

/// Sails the sample sea by hand, over the real connection.
class SandboxSea : public test::NetTest
{
protected:
    SandboxSea() : NetTest({.ContentFolder = test::WholeContentFolder()})
    {
        Listen<cspb::ExplorationTroopNtf, cspb::ExplorationTroopWorkersNtf, cspb::ExplorationTroopBagNtf,
               cspb::ExplorationUnitNtf, cspb::ExplorationRemoveUnitNtf, cspb::TipNtf, cspb::PaddleWheelsNtf>();
        // The handlers must be in place before LogIn, since the first test reads Online without
        // asking for it. Each keeps only the latest message, so Map stays as it was until another
        // one arrives.
        MessageMgr::RegisterMsg("online", [this](const cspb::OnlineExplorationNtf& ntf) { Online = ntf; });
        MessageMgr::RegisterMsg("map", [this](const cspb::AllExplorationNtf& ntf) { Map = ntf; });
        MessageMgr::RegisterMsg("troop", [this](const cspb::ExplorationTroopNtf& ntf) { Team = *ntf.info; });
        LogIn();
        Settle();
    }

    // Copies the city out, so the result is a snapshot that later play does not change. With
    // several cities the last one visited would win; with none, the result is a default CityState.
    CityState State()
    {
        CityState state;
        Sandbox.Get<CityService>().ForEachCity([&](const City& city) { state = city; });
        return state;
    }

    /// A team state by its name, as the server's tables number it.
    int32_t StateOf(int32_t (XCfg::ExplorationTroopState::*name)() const)
    {
        int32_t state = 0;
        Sandbox.Get<CityService>().ForEachCity(
            [&](const City& city) { state = (city.Set<XCfg::ExplorationTroopState>().*name)(); });
        return state;
    }

    /// Three workers who have nothing to do.
    std::vector<int64_t> FreeCrew()
    {
        std::vector<int64_t> crew;
        for (const Worker& worker : State().Workers) {
            // With fewer than three idle workers the crew is simply shorter, and may be empty.
            if (worker.Workplace == 0 && crew.size() < 3) {
                crew.push_back(worker.Id);
            }
        }
        return crew;
    }

    static cspb::SaveExplorationTroopReq Crew(int team, const std::vector<int64_t>& workers)
    {
        cspb::SaveExplorationTroopReq request;
        request.info = New<cspb::ExplorationTroopWorker>();
        request.info->troopIndex = team;
        request.info->workerIDs = workers;
        return request;
    }

    /// The point of the sea at a row of `ExplorationInitialPosition`.
    int64_t PointAt(int position) const
    {
        const auto found =
            std::ranges::find_if(Map.units, [&](const auto& unit) { return unit->posCfgID == position; });
        // 0 stands for a point that the latest Map does not list, which is how the first test sees
        // that a point is gone.
        return found == Map.units.end() ? 0 : (*found)->unitID;
    }

    cspb::OnlineExplorationNtf Online;
    cspb::AllExplorationNtf Map;
    cspb::ExplorationTroopInfo Team;
};

TEST_F(SandboxSea, ACrewedTeamSailsToAPointFindsItsLootAndBringsItHome)
{
    // The first team waits in the city, which is the sea's centre, for a crew; the first ring is open.
    ASSERT_EQ(Online.troops.size(), 1U);
    EXPECT_EQ(Online.troops[0]->info->troopIndex, 1);
    EXPECT_EQ(Online.troops[0]->info->pos->X, 200);
    EXPECT_THAT(Online.unlockedAroundNums, ElementsAre(1));
    After(cspb::AllExplorationReq());
    ASSERT_NE(PointAt(1), 0);

    EXPECT_THAT(After(Crew(1, FreeCrew())), ElementsAre("ExplorationTroopWorkersNtf", "ExplorationTroopNtf"));
    EXPECT_EQ(Team.state, StateOf(&XCfg::ExplorationTroopState::FreeReady));

    cspb::StartExploreReq start;
    start.unitID = PointAt(1);
    start.troopIndex = 1;
    EXPECT_THAT(After(start), ElementsAre("ExplorationUnitNtf", "ExplorationTroopNtf"));
    EXPECT_EQ(Team.state, StateOf(&XCfg::ExplorationTroopState::Goto));
    EXPECT_EQ(Team.unitID, PointAt(1));
    // From the city's edge to the wreck's, at two units a second.
    const int64_t trip = Team.arrivedTime - Team.startTime;
    // In milliseconds: at two units a second, these bounds allow between 20 and 28 units, less
    // than the 30 from X 200 to X 230 because the trip runs from edge to edge.
    EXPECT_GT(trip, 10'000);
    EXPECT_LT(trip, 14'000);

    // The trip in seconds plus three to spare: 12'000 ms would wait 15 s.
    EXPECT_THAT(Wait(static_cast<double>(trip) / 1000 + 3),
                ElementsAre("ExplorationTroopBagNtf", "ExplorationTroopNtf", "ExplorationRemoveUnitNtf"));
    EXPECT_EQ(Team.state, StateOf(&XCfg::ExplorationTroopState::StationReady));
    EXPECT_EQ(Team.pos->X, 230);
    // ExplorationRemoveUnitNtf does not change Map, so the map is asked for again before PointAt
    // looks.
    After(cspb::AllExplorationReq());
    EXPECT_EQ(PointAt(1), 0);
    EXPECT_THAT(Map.finishedPosCfgIDs, ElementsAre(1));

    // Read after the find but before the way home, so the 60 wood checked at the end must come in
    // with the return.
    const int64_t wood = State().Assets.at(XCfg::RssIDType::RssIDWood);
    cspb::ExplorationTroopComebackReq back;
    back.troopIndex = 1;
    EXPECT_THAT(After(back), ElementsAre("ExplorationTroopNtf"));
    EXPECT_EQ(Team.state, StateOf(&XCfg::ExplorationTroopState::Return));
    EXPECT_GE(Team.unitID, 1);
    EXPECT_THAT(Wait(static_cast<double>(Team.arrivedTime - Team.startTime) / 1000 + 3),
                ElementsAre("ExplorationTroopBagNtf", "ExplorationTroopNtf"));
    EXPECT_EQ(Team.state, StateOf(&XCfg::ExplorationTroopState::FreeReady));
    EXPECT_EQ(State().Assets.at(XCfg::RssIDType::RssIDWood), wood + 60);
}

TEST_F(SandboxSea, ATeamWithoutACrewOrAPointInTheFogIsRefused)
{
    After(cspb::AllExplorationReq());
    cspb::StartExploreReq start;
    start.unitID = PointAt(1);
    start.troopIndex = 1;
    EXPECT_THAT(After(start), ElementsAre("TipNtf"));

    // With a crew saved, the next refusal can no longer be for want of one, which leaves the point
    // as its reason.
    After(Crew(1, FreeCrew()));
    start.unitID = PointAt(5);
    EXPECT_THAT(After(start), ElementsAre("TipNtf"));
    // A worker with a job elsewhere cannot join.
    std::vector<int64_t> busy = FreeCrew();
    busy.back() = State().Workers.front().Id;
    EXPECT_THAT(After(Crew(1, busy)), ElementsAre("TipNtf"));
}

} // namespace
} // namespace sandbox
