/*
 * Checks the exploration map from the server's messages down to what it answers: a team's march,
 * the choice of a team for a point, which points are shown or finished, the fog and the opening of
 * a ring. The fixture's helpers build notifications and pass them to the message manager, so the
 * managers take them in through their normal handlers. SetUp sets the configs, initialises the
 * managers and then activates the map, and the removals that the map announces are collected by
 * unit id.
 */
#include "game/exploration/ExplorationMapMgr.h"

#include "config/tables/exploration.h"
#include "core/events/EventMgr.h"
#include "core/module/ModuleMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Shader.h"
#include "game/exploration/ExplorationConfig.h"
#include "game/exploration/ExplorationDef.h"
#include "game/exploration/ExplorationEvents.h"
#include "game/exploration/ExplorationMapUnit.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/exploration/ExplorationTeamMarchData.h"
#include "game/kit/redpoint/RedPointMgr.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/base.h"
#include "protocol/messages/exploration.h"
#include "script/camera/CameraConfig.h"
#include "support/base/ExpectedErrors.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame::Exploration {
namespace {

using testing::ElementsAre;

Ptr<cspb::Coord> At(int x, int z)
{
    const Ptr<cspb::Coord> coord = New<cspb::Coord>();
    coord->X = x;
    coord->Z = z;
    return coord;
}

/// The sea of a player whose teams and points the tests tell the managers of, as the server would, with the map
/// entered.
class ExplorationMapTest : public test::CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        cspb::RegisterTypes();
        QEL::ModuleMgr::I().Register(QEL::GameTime::I());
        // The configs are in place before the managers are initialised and the map is activated,
        // so code that runs there can already read them.
        QEL::SingletonConfig<ExplorationConfig>::Set(New<ExplorationConfig>());
        QEL::SingletonConfig<CameraConfig>::Set(New<CameraConfig>());
        RedPointMgr::I().Init();
        ExplorationMgr::I().Init();
        Map().SetActive(true);
        QEL::EventMgr::I().RegisterEvent(
            "test", [this](const TEventExplorationUnitDelete& event) { Deleted.push_back(event.UnitId); });
    }

    void TearDown() override
    {
        // The map is left and the managers are shut down while their configs still exist; clearing
        // the configs first would leave that code without them. RedPointMgr was initialised before
        // ExplorationMgr and so goes after it.
        Map().SetActive(false);
        ExplorationMgr::I().DeInit();
        RedPointMgr::I().DeInit();
        // Stored preferences would otherwise carry over into the next test, such as a ring kept
        // for opening.
        engine::Preferences::DeleteAll();
        QEL::SingletonConfig<ExplorationConfig>::Set(nullptr);
        QEL::SingletonConfig<CameraConfig>::Set(nullptr);
        CoreTest::TearDown();
    }

    static ExplorationMapMgr& Map() { return ExplorationMapMgr::I(); }
    static const XCfg::ExplorationTroopState& States() { return XCfg::ExplorationTroopState::I(); }

    // The default place (200, 200) is the one at which ExplorationDef puts the city.
    static Ptr<cspb::ExplorationTroopInfo> Team(int index, int32_t state, int x = 200, int z = 200)
    {
        const Ptr<cspb::ExplorationTroopInfo> info = New<cspb::ExplorationTroopInfo>();
        info->troopIndex = index;
        info->state = state;
        info->pos = At(x, z);
        return info;
    }

    static void Teams(const std::vector<Ptr<cspb::ExplorationTroopInfo>>& teams)
    {
        const Ptr<cspb::OnlineExplorationNtf> ntf = New<cspb::OnlineExplorationNtf>();
        for (const Ptr<cspb::ExplorationTroopInfo>& team : teams) {
            const Ptr<cspb::OnlineExplorationTroopInfo> entry = New<cspb::OnlineExplorationTroopInfo>();
            entry->info = team;
            ntf->troops.push_back(entry);
        }
        QEL::MessageMgr::HandleMessage(ntf);
    }

    // The position is the row of ExplorationInitialPosition that the point belongs to, which is
    // separate from its unit id: several units can share one position, and 0 stands for none.
    static void Point(int64_t id, int position, int x, int z, bool isFinish = false)
    {
        const Ptr<cspb::ExplorationUnitNtf> ntf = New<cspb::ExplorationUnitNtf>();
        ntf->unit = New<cspb::ExplorationUnit>();
        ntf->unit->unitID = id;
        ntf->unit->unitType = XCfg::ExplorationUnitType::I().Once();
        ntf->unit->unitCfgID = 0;
        ntf->unit->posCfgID = position;
        ntf->unit->coord = At(x, z);
        ntf->isFinish = isFinish;
        QEL::MessageMgr::HandleMessage(ntf);
    }

    static void Remove(int64_t id)
    {
        const Ptr<cspb::ExplorationRemoveUnitNtf> ntf = New<cspb::ExplorationRemoveUnitNtf>();
        ntf->unitID = id;
        QEL::MessageMgr::HandleMessage(ntf);
    }

    static bool IsOnMap(int64_t id) { return Map().GetExplorationMapUnitByUnitId(id) != nullptr; }

    std::vector<int64_t> Deleted;

    // Position 1 has no prerequisite, position 2 waits for position 1, and position 5 lies in the
    // second ring.
    test::BakedTables Tables{R"yaml(
table ExplorationInitialPosition:
  1: {Pos: [230, 215], AroundNum: 1, Radius: 3}
  2: {Pos: [178, 236], AroundNum: 1, PrePositionIDs: 1}
  5: {Pos: [268, 262], AroundNum: 2}
)yaml"};
};

TEST_F(ExplorationMapTest, ALegTurnsTheServersTimesIntoTheBoatsPlaceAndARouteSpacedByTheTeamsSpeed)
{
    const int64_t now = QEL::GameTime::I().Time();
    ExplorationTeamMarchData march;
    // Two units a second along x, for three seconds: a point every two units, and the target twice at the end.
    march.setData(1, {0, 0, 0}, {6, 0, 0}, now, now + 3000, 0, 0, false);
    EXPECT_THAT(march.LinePoints(),
                ElementsAre(Vector3{0, 0, 0}, Vector3{2, 0, 0}, Vector3{4, 0, 0}, Vector3{6, 0, 0}, Vector3{6, 0, 0}));
    EXPECT_TRUE(march.IsNeedMarch());
    RunFor(1.5);
    // Half of the three seconds has gone, so the boat is half way along the 6 units. The tolerance
    // of 0.2 is a tenth of a second of travel.
    EXPECT_NEAR(march.curPos().x, 3, 0.2);
    EXPECT_TRUE(march.IsShowBoat());

    // A target with a radius swallows the boat once it has arrived; it stops the radius short of it.
    march.setData(1, {0, 0, 0}, {10, 0, 0}, now, now + 1000, 0, 2, false);
    EXPECT_EQ(march.EndPos, (Vector3{8, 0, 0}));
    EXPECT_FALSE(march.IsShowBoat());
    EXPECT_TRUE(march.IsShowReachEndPos());

    // Equal times: no march, and the boat stands at its stop. A leg that goes nowhere still has a route.
    march.setData(1, {5, 0, 5}, {5, 0, 5}, now, now, 0, 0, false);
    EXPECT_FALSE(march.IsNeedMarch());
    EXPECT_EQ(march.curPos(), (Vector3{5, 0, 5}));
    EXPECT_THAT(march.LinePoints(), ElementsAre(Vector3{5, 0, 5}, Vector3{5, 0, 5}));
}

TEST_F(ExplorationMapTest, APointWindowGetsTheNearestReadyTeamAndOtherwiseWhyNone)
{
    // The tuple starts with the index of the chosen team, or -1 for none, and ends with the travel
    // time in seconds. An unknown point and a player without teams get the same answer.
    EXPECT_EQ(Map().ChooseSatisfyTeam(7), std::make_tuple(-1, 0, int64_t{0}));
    Point(7, 1, 230, 200);
    EXPECT_EQ(Map().ChooseSatisfyTeam(7), std::make_tuple(-1, 0, int64_t{0}));

    Teams({Team(1, States().Goto()), Team(2, States().Return())});
    // Now there are teams, but one is on its way out and the other on its way back, and the second
    // value tells this apart from having no team.
    EXPECT_EQ(Map().ChooseSatisfyTeam(7), std::make_tuple(-1, 3, int64_t{0}));

    // Two ready teams as far from the point: the later one goes, 30 units at two a second.
    Teams({Team(1, States().FreeReady()), Team(2, States().StationReady()), Team(3, States().FreeNotReady())});
    // Team 3 stands at the same place but is not ready, so the tie is between teams 1 and 2 only.
    EXPECT_EQ(Map().ChooseSatisfyTeam(7), std::make_tuple(2, 2, int64_t{15}));
    // Team 1 is now 5 units from the point and team 2 is 30, so distance decides before the order
    // of the teams does.
    Teams({Team(1, States().FreeReady(), 225, 200), Team(2, States().StationReady())});
    EXPECT_EQ(std::get<0>(Map().ChooseSatisfyTeam(7)), 1);
}

TEST_F(ExplorationMapTest, APointWaitsForItsPrerequisiteAndARemovedPointLeavesTheMapWhateverItsPosition)
{
    Point(1, 1, 230, 215);
    Point(2, 2, 178, 236);
    Point(3, 0, 190, 190);
    EXPECT_FALSE(Map().IsExplorationUnitShouldBeShow(2));
    EXPECT_TRUE(Map().IsExplorationUnitShouldBeShow(3));
    // No unit 5 has been sent: 5 is the position in ring 2, and no ring has been opened yet.
    EXPECT_TRUE(Map().IsUnitInfog(5));

    // Removing the point records its position 1 as finished, and that is the prerequisite which
    // kept point 2 hidden.
    Remove(1);
    EXPECT_FALSE(IsOnMap(1));
    EXPECT_TRUE(Map().IsExplorationUnitFinished(1));
    EXPECT_TRUE(Map().IsExplorationUnitShouldBeShow(2));

    // No position to record, or one recorded already: the point goes all the same.
    Remove(3);
    EXPECT_FALSE(IsOnMap(3));
    Point(4, 1, 230, 215);
    Remove(4);
    EXPECT_FALSE(IsOnMap(4));
    // Each removal is announced once, in order, including those that had no new position to
    // record.
    EXPECT_THAT(Deleted, ElementsAre(1, 3, 4));

    // A second finish of a finished position changes nothing.
    Point(6, 1, 230, 215);
    Point(6, 1, 230, 215, true);
    EXPECT_TRUE(IsOnMap(6));
}

TEST_F(ExplorationMapTest, TheFogShowsNoRingAsTheFirstMaskAndARingBeyondTheMasksAsTheLast)
{
    const auto channel = [](const char* name) { return engine::Shader::Globals().GetVector(name); };
    // The two channels select the masks to blend between, and ring 0 selects the last component in
    // both.
    ExplorationMapMgr::SetFogProgress(0, 1);
    EXPECT_EQ(channel("_ExploredFogChannel01"), Vector4(0, 0, 0, 1));
    EXPECT_EQ(channel("_ExploredFogChannel02"), Vector4(0, 0, 0, 1));
    // Ring 2 blends from the mask of ring 1, the first component, to its own, the second. The
    // progress of 3 is cut to 1, as the time below shows.
    ExplorationMapMgr::SetFogProgress(2, 3);
    EXPECT_EQ(channel("_ExploredFogChannel01"), Vector4(1, 0, 0, 0));
    EXPECT_EQ(channel("_ExploredFogChannel02"), Vector4(0, 1, 0, 0));
    EXPECT_FLOAT_EQ(engine::Shader::Globals().GetFloat("_ExploredFogTime"), 1);
    // Rings past the third use the third component. Both channels then hold the same mask, so the
    // progress makes no visible difference.
    ExplorationMapMgr::SetFogProgress(9, 0.5F);
    EXPECT_EQ(channel("_ExploredFogChannel01"), Vector4(0, 0, 1, 0));
    EXPECT_EQ(channel("_ExploredFogChannel02"), Vector4(0, 0, 1, 0));
}

TEST_F(ExplorationMapTest, AnOpeningForgetsItsRingBeforeItTouchesTheCamera)
{
    // There is no camera here, so the opening goes no further than its start; the ring is forgotten all the same,
    // and an opening that fails on its way cannot block the entries after it.
    test::AllowError("FocusOn");
    test::AllowError("m_CameraComp");
    // The stored ring is the one being opened, as it would be after the hut reached a level that
    // opens a ring.
    engine::Preferences::SetInt(ExplorationDef::OpenFogLevel, 20);
    Map().SetCameraAnimation(20, [](int) {});
    EXPECT_FALSE(engine::Preferences::HasKey(ExplorationDef::OpenFogLevel));
}

TEST_F(ExplorationMapTest, AMapThatArrivesAfterTheVisitEndedIsDropped)
{
    test::AllowError("DisplayKey");
    test::AllowError("asset not exist");
    // The request belongs to the visit that ends on the next line. The second activation starts a
    // new visit, which has sent no request when the answer comes.
    Map().RequestExplorationMapInfo(0);
    Map().SetActive(false);
    Map().SetActive(true);
    const Ptr<cspb::AllExplorationNtf> late = New<cspb::AllExplorationNtf>();
    late->units.push_back(New<cspb::ExplorationUnit>());
    late->units.back()->unitID = 9;
    // Ring 3 is sent so that an answer taken in by mistake would show up in the round number,
    // which has to stay 0.
    late->unlockedAroundNums = {3};
    QEL::MessageMgr::HandleMessage(late);
    EXPECT_FALSE(IsOnMap(9));
    EXPECT_EQ(Map().CurrExplorationRoundNum(), 0);
    EXPECT_FALSE(Map().HasMapInfo());
}

} // namespace
} // namespace Q7::ScriptGame::Exploration
