/*
 * Checks the exploration manager's record of the player's teams, packages, crews, finished points
 * and rings. The fixture feeds it server notifications through the message manager and city events
 * through the event manager, then reads its getters and the events it sends back. The online
 * message sets up the teams, so it comes first in tests that change a team later, since a state
 * notification does not create one. Red dots and preferences are shared with other code, so they
 * are checked where they are stored and cleared in TearDown.
 */
#include "game/exploration/ExplorationMgr.h"

#include "config/tables/buildings.h"
#include "config/tables/common.h"
#include "config/tables/exploration.h"
#include "core/events/EventMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "core/time/TimeUtil.h"
#include "engine/platform/Preferences.h"
#include "game/city/building/BuildingEvents.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/exploration/ExplorationConfig.h"
#include "game/exploration/ExplorationDef.h"
#include "game/exploration/ExplorationEvents.h"
#include "game/kit/redpoint/RedPointMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/base.h"
#include "protocol/messages/exploration.h"
#include "support/base/ExpectedErrors.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame::Exploration {
namespace {

using cspb::ExplorationTroopInfo;
using engine::Preferences;
using testing::ElementsAre;
using testing::FieldsAre;

const XCfg::ExplorationTroopState& States()
{
    return XCfg::ExplorationTroopState::I();
}

Ptr<ExplorationTroopInfo> Team(int index, int32_t state)
{
    const Ptr<ExplorationTroopInfo> info = New<ExplorationTroopInfo>();
    info->troopIndex = index;
    info->state = state;
    info->pos = New<cspb::Coord>();
    info->pos->X = 200;
    info->pos->Z = 200;
    return info;
}

Ptr<cspb::ExplorationBagInfo> Award(int32_t type, int64_t id, int64_t amount)
{
    const Ptr<cspb::ExplorationBagInfo> award = New<cspb::ExplorationBagInfo>();
    award->awardType = type;
    award->awardID = id;
    award->awardNum = amount;
    return award;
}

/// The exploration manager of a player whose teams the tests tell it of, as the server would.
class ExplorationMgrTest : public test::CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // The config and the red dots are ready before the manager is initialised, and the manager
        // is initialised before it is activated. TearDown goes the other way round.
        QEL::SingletonConfig<ExplorationConfig>::Set(New<ExplorationConfig>());
        RedPointMgr::I().Init();
        Mgr().Init();
        Mgr().SetActive(true);
        QEL::EventMgr::I().RegisterEvent<TEventExplorationUnLockNewTeam>("test", [this] { ++Unlocks; });
        // The state before the change comes from the event and the new one from the record it
        // carries, so each pair reads as from and to.
        QEL::EventMgr::I().RegisterEvent("test", [this](const TEventExplorationTeamStateChange& event) {
            Changes.emplace_back(event.LastTeamState, event.CurExplorationTeamInfo->state);
        });
        QEL::EventMgr::I().RegisterEvent(
            "test", [this](const TEventExplorationTeamWorkerChange& event) { CrewChanges.push_back(event.TeamIndex); });
    }

    void TearDown() override
    {
        Mgr().SetActive(false);
        Mgr().DeInit();
        RedPointMgr::I().DeInit();
        Preferences::DeleteAll();
        QEL::SingletonConfig<ExplorationConfig>::Set(nullptr);
        CoreTest::TearDown();
    }

    static ExplorationMgr& Mgr() { return ExplorationMgr::I(); }

    // Sends the whole state after a log-in: the teams, the unlocked rings and the finished points.
    // A list left out is sent empty, which counts as a statement that there are none.
    static void Online(const std::vector<Ptr<ExplorationTroopInfo>>& teams, std::vector<int32_t> rings = {},
                       std::vector<int32_t> finished = {})
    {
        const Ptr<cspb::OnlineExplorationNtf> ntf = New<cspb::OnlineExplorationNtf>();
        for (const Ptr<ExplorationTroopInfo>& team : teams) {
            const Ptr<cspb::OnlineExplorationTroopInfo> entry = New<cspb::OnlineExplorationTroopInfo>();
            entry->info = team;
            ntf->troops.push_back(entry);
        }
        ntf->unlockedAroundNums = std::move(rings);
        ntf->finishedUnitCfgIDs = std::move(finished);
        QEL::MessageMgr::HandleMessage(ntf);
    }

    static void Tell(const Ptr<ExplorationTroopInfo>& team)
    {
        const Ptr<cspb::ExplorationTroopNtf> ntf = New<cspb::ExplorationTroopNtf>();
        ntf->info = team;
        QEL::MessageMgr::HandleMessage(ntf);
    }

    static void Unlock(std::vector<int32_t> indexes)
    {
        const Ptr<cspb::ExplorationTroopUnlockedNtf> ntf = New<cspb::ExplorationTroopUnlockedNtf>();
        ntf->troopIndexes = std::move(indexes);
        QEL::MessageMgr::HandleMessage(ntf);
    }

    // Goes through the city's building event, as an upgrade of the hut does, so the manager's own
    // listener is what gets tested.
    static void HutReaches(int32_t level)
    {
        QEL::EventMgr::I().FireEvent(
            nullptr, City::Event::TEventLCityBuildingUpdate{.BuildingCfgID = XCfg::BuildingIDType::ExploreHut,
                                                            .BuildingLevel = level});
    }

    int Unlocks = 0;
    std::vector<std::pair<int32_t, int32_t>> Changes;
    std::vector<int32_t> CrewChanges;

    // Workers 1001 and 1002 have rows and 4040 has none, which the package test relies on. The key
    // 77 is the icon that the bubble test expects.
    test::BakedTables Tables{R"yaml(
table Worker: {1001: {}, 1002: {}}
table BuildingBubble: {BuildingBubbleType.BubbleExplore: {Displaykey: 77}}
)yaml"};
};

TEST_F(ExplorationMgrTest, AnUnlockAddsOnlyTheNewTeamsAndTellsOfThemOnce)
{
    Online({Team(1, States().FreeReady())});
    // Team 1 is known from the online message, so the notification brings nothing new: no event is
    // sent and its FreeReady state is not reset.
    Unlock({1});
    EXPECT_EQ(Unlocks, 0);
    EXPECT_EQ(Mgr().GetExplorationTeam(1)->state, States().FreeReady());

    Unlock({1, 2, 3});
    // Two teams are new here, 2 and 3, but the event is sent once per notification and not once
    // per team.
    EXPECT_EQ(Unlocks, 1);
    EXPECT_EQ(Mgr().TeamCount(), 3);
    const Ptr<ExplorationTroopInfo> second = Mgr().GetExplorationTeam(2);
    EXPECT_EQ(second->state, States().FreeNotReady());
    // A new team has no place on the map yet. Its coordinate of -1 marks this, and the conversion
    // turns it into the city's place.
    EXPECT_EQ(second->pos->X, -1);
    EXPECT_EQ(ExplorationDef::ConvertCood(second->pos), (Vector3{200, 0, 200}));
    // The online list is not touched by unlocks.
    EXPECT_EQ(Mgr().UnlockedTeamCount(), 1);
}

TEST_F(ExplorationMgrTest, AStateNotificationReplacesTheRecordAndKeepsTheRedDotOfAStoringTeam)
{
    Online({Team(1, States().Goto()), Team(2, States().FreeReady())});
    const std::string node = "Root/Exploration/Storing/1";

    Tell(Team(1, States().Storing()));
    EXPECT_EQ(RedPointMgr::I().GetValue(node), 1);
    // The same state again must leave the dot at 1: the value is set, not added to.
    Tell(Team(1, States().Storing()));
    EXPECT_EQ(RedPointMgr::I().GetValue(node), 1);
    // Team 2 changes while team 1 is still storing. The dot's node ends in the team index, so
    // another team's change must not clear it.
    Tell(Team(2, States().Goto()));
    EXPECT_EQ(RedPointMgr::I().GetValue(node), 1);
    Tell(Team(1, States().StationReady()));
    EXPECT_EQ(RedPointMgr::I().GetValue(node), 0);
    // A notification that repeats the state is announced too, as the pair from Storing to Storing
    // shows, so a listener cannot take the event as proof of a change.
    EXPECT_THAT(Changes, ElementsAre(std::pair{States().Goto(), States().Storing()},
                                     std::pair{States().Storing(), States().Storing()},
                                     std::pair{States().FreeReady(), States().Goto()},
                                     std::pair{States().Storing(), States().StationReady()}));

    // A team that has no record is not made by a state notification.
    test::ExpectError("Exploration team index:5 not exist.Please check.");
    Tell(Team(5, States().Goto()));
    // The unknown index leaves no trace: the count stays at 2 and no fifth change is announced.
    EXPECT_EQ(Mgr().TeamCount(), 2);
    EXPECT_EQ(Changes.size(), 4U);
}

TEST_F(ExplorationMgrTest, TheHutsBubbleWaitsForAFreeOrStationedTeamAndAStoringTeamComesFirst)
{
    EXPECT_EQ(Mgr().GetBubbleIcon(), 0);
    // These three teams are travelling or hanging up, so none of them is waiting for the player
    // and there is no icon.
    Online({Team(1, States().Goto()), Team(2, States().Hangup()), Team(3, States().Return())});
    EXPECT_EQ(Mgr().GetBubbleIcon(), 0);
    Tell(Team(2, States().StationReady()));
    EXPECT_EQ(Mgr().GetBubbleIcon(), 77);
    Tell(Team(3, States().Storing()));
    EXPECT_EQ(Mgr().GetBubbleIcon(), 77);
}

TEST_F(ExplorationMgrTest, APackageSumsItsAssetsAndItsWorkersAndListsTheLargestIdFirst)
{
    const XCfg::PlayerEffectType& kinds = XCfg::PlayerEffectType::I();
    // Asset 5 comes twice and adds up to 30. The workers add up to 2 + 3 = 5, because 4040 has no
    // row in the table and its 9 are not counted. The last award is neither an asset nor a worker
    // and drops out of both results, which leaves six of the seven entries in the list.
    Mgr().AddOrUpdateTeamPackage(1, {Award(kinds.AssetAdd(), 5, 10), Award(kinds.AssetAdd(), 5, 20),
                                     Award(kinds.AssetAdd(), 7, 1), Award(kinds.WorkerAdd(), 1001, 2),
                                     Award(kinds.WorkerAdd(), 1002, 3), Award(kinds.WorkerAdd(), 4040, 9),
                                     Award(kinds.SatisfyInc(), 8, 1)});
    // Workers are merged into a single entry under one item id, which is larger than 7 and 5 and
    // therefore comes first.
    EXPECT_THAT(Mgr().GetTeamPackageReward(1),
                ElementsAre(FieldsAre(kinds.WorkerAdd(), ExplorationMgr::WorkerRewardItemId, 5),
                            FieldsAre(kinds.AssetAdd(), 7, 1), FieldsAre(kinds.AssetAdd(), 5, 30)));
    // The list leaves out only the other kinds; the worker without a row is still an entry.
    EXPECT_EQ(Mgr().GetTeamPackageList(1).size(), 6U);
    // A team without a package gives an empty result, not an error.
    EXPECT_TRUE(Mgr().GetTeamPackageReward(2).empty());
}

TEST_F(ExplorationMgrTest, TheOnlineStateReplacesTheFinishedPointsAndSetsTheHighestRing)
{
    // The rings are deliberately out of order: the highest one, 3, counts, and not the last one in
    // the list.
    Online({}, {1, 3, 2}, {18030001, 18030002});
    EXPECT_EQ(Mgr().CurAroundNum(), 3);
    EXPECT_TRUE(Mgr().IsUnitCfgIdFinished(18030002));

    // Another account, or the same one after a log-in: what is not listed again is no longer finished.
    Mgr().DeInit();
    Mgr().Init();
    Online({}, {}, {18030003});
    // An empty list of rings brings the number back to 0, so nothing is left of the 3 from the
    // earlier log-in.
    EXPECT_EQ(Mgr().CurAroundNum(), 0);
    EXPECT_FALSE(Mgr().IsUnitCfgIdFinished(18030001));
    EXPECT_THAT(Mgr().FinishedUnitCfgIds(), ElementsAre(18030003));
}

TEST_F(ExplorationMgrTest, ACrewThatChangesInTheCityIsTakenInAndTold)
{
    Online({Team(1, States().FreeNotReady())});
    // This message carries only the team's index and its crew, so the team has to exist from the
    // online message before it.
    const Ptr<cspb::ExplorationTroopWorkersNtf> crew = New<cspb::ExplorationTroopWorkersNtf>();
    crew->info = New<cspb::ExplorationTroopWorker>();
    crew->info->troopIndex = 1;
    crew->info->workerIDs = {11, 12, 13};
    QEL::MessageMgr::HandleMessage(crew);
    EXPECT_THAT(Mgr().GetAllTeamWorkers(1), ElementsAre(11, 12, 13));
    EXPECT_THAT(CrewChanges, ElementsAre(1));

    // The bag comes in its own message and fills the same package list that AddOrUpdateTeamPackage
    // writes.
    const Ptr<cspb::ExplorationTroopBagNtf> bag = New<cspb::ExplorationTroopBagNtf>();
    bag->troopIndex = 1;
    bag->awards = {Award(XCfg::PlayerEffectType::I().AssetAdd(), 5, 1)};
    QEL::MessageMgr::HandleMessage(bag);
    EXPECT_EQ(Mgr().GetTeamPackageList(1).size(), 1U);
}

TEST_F(ExplorationMgrTest, AHutLevelThatOpensARingIsKeptForTheNextVisit)
{
    // The sample opens rings 1, 2 and 3 at the levels 1, 2 and 3.
    HutReaches(2);
    // Level 2 opens ring 2, and the ring is stored as a preference, where it waits until the map
    // is next entered.
    EXPECT_EQ(Preferences::GetInt(ExplorationDef::OpenFogLevel), 2);
    // Without this the value from level 2 would still be there, and the check after level 7 could
    // not tell whether anything was written.
    Preferences::DeleteKey(ExplorationDef::OpenFogLevel);
    HutReaches(7);
    EXPECT_FALSE(Preferences::HasKey(ExplorationDef::OpenFogLevel));
    // The event for a finished building is sent without a level here, and the hut counts as level
    // 1, which opens ring 1.
    QEL::EventMgr::I().FireEvent(
        nullptr, City::Event::TEventLCityBuildingCreateFinish{.BuildingCfgID = XCfg::BuildingIDType::ExploreHut});
    EXPECT_EQ(Preferences::GetInt(ExplorationDef::OpenFogLevel), 1);
}

TEST_F(ExplorationMgrTest, TheDefinitionsPlaceTheCityAndRateTheBoats)
{
    const Ptr<cspb::Coord> coord = New<cspb::Coord>();
    coord->X = 5;
    coord->Z = -1;
    // One negative coordinate is enough to mean the city, and the valid X of 5 is then ignored. A
    // missing coordinate means the same.
    EXPECT_EQ(ExplorationDef::ConvertCood(coord), (Vector3{200, 0, 200}));
    EXPECT_EQ(ExplorationDef::ConvertCood(nullptr), (Vector3{200, 0, 200}));
    // Zero is still a place on the map; only values below it stand for the city.
    coord->Z = 0;
    EXPECT_EQ(ExplorationDef::ConvertCood(coord), (Vector3{5, 0, 0}));
    EXPECT_TRUE(ExplorationDef::IsInCity(Vector3{200, 0, 200}));
    // One unit beside the city's place is already outside it.
    EXPECT_FALSE(ExplorationDef::IsInCity(Vector3{200, 0, 201}));
    // 20000 ten-thousandths of a unit a second, without buffs.
    EXPECT_DOUBLE_EQ(ExplorationDef::TeamMoveSpeed(), 2.0);
    // An index beyond the last icon gets the last one instead of reading past the end.
    EXPECT_EQ(ExplorationDef::TeamIcon(4), ExplorationDef::TeamIcon(3));
    // GetTeamIcon takes the team's index, which starts at 1, while TeamIcon counts from 0.
    EXPECT_EQ(ExplorationDef::GetTeamIcon(2), ExplorationDef::TeamIcon(1));

    // Nothing is stored yet, so the hint is due. The time of the last hint is kept as text, and
    // one from today suppresses it.
    EXPECT_TRUE(ExplorationDef::IsTodayNeedHint());
    Preferences::SetString(ExplorationDef::HintWorkerDispatch, std::to_string(QEL::TimeUtil::GetUtcTime()));
    EXPECT_FALSE(ExplorationDef::IsTodayNeedHint());
    // Text that is not a number is treated like no stored time, so a damaged preference brings the
    // hint back and does not throw.
    Preferences::SetString(ExplorationDef::HintWorkerDispatch, "not a time");
    EXPECT_TRUE(ExplorationDef::IsTodayNeedHint());
}

} // namespace
} // namespace Q7::ScriptGame::Exploration
