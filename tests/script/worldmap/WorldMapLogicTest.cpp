/*
 * Hands server notices straight to MessageMgr and checks the logic side of the world map: the
 * units that LMapEntityMgr keeps, the events that follow, the requests sent when the map or the
 * view changes, and the fixed-point conversion of MapUtil. LMapMgr is registered as a module
 * before a notice is handled and taken out again in TearDown. A message hook and event listeners
 * copy requests and events into the fixture's lists, which the tests read after each step. The
 * managers are shared by the whole process, while the lists start empty for each test.
 */
#include "core/events/EventMgr.h"
#include "core/module/ModuleMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/base.h"
#include "protocol/messages/common.h"
#include "protocol/messages/wmap.h"
#include "script/worldmap/LMapEntityMgr.h"
#include "script/worldmap/LMapMgr.h"
#include "script/worldmap/LMapViewMgr.h"
#include "script/worldmap/MapUtil.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace Q7::ScriptCore {
namespace {

using cspb::MapUnitType;
using testing::ElementsAre;

Ptr<cspb::EntityInfo> Unit(std::int64_t id, MapUnitType type = MapUnitType::MapUnitPlayerTroop, int x = 0)
{
    Ptr<cspb::EntityInfo> info = New<cspb::EntityInfo>();
    info->ID = id;
    info->type = type;
    info->position = New<cspb::PositionInfo>();
    info->position->position = New<cspb::Coord>();
    info->position->position->X = x;
    return info;
}

class WorldMapLogicTest : public test::CoreTest
{
protected:
    void SetUp() override
    {
        cspb::RegisterTypes();
        ModuleMgr::I().Register(LMapMgr::I());
        MessageMgr::LogMessageHandler = [this](const cspb::IMessage& message, std::string_view) {
            // The ending picks out requests: WildMapViewQuitReq is kept, EntitiesNtf is not.
            if (message.Type().Name.ends_with("Req")) {
                Sent.emplace_back(message.Type().Name);
            }
            // The cast gives null for other messages, so Spans grows by one for each view request
            // and for nothing else.
            if (const auto* view = dynamic_cast<const cspb::WildMapViewReq*>(&message)) {
                Spans.emplace_back(view->xSpan, view->zSpan);
            }
            return false;
        };
        // The name is the key under which all four listeners are kept, so a single UnregisterEvent
        // removes them together.
        EventMgr::I().RegisterEvent(kListener,
                                    [this](const TEventMapEntityAddOrUpdate& e) { Updated.push_back(e.EntityIds); });
        EventMgr::I().RegisterEvent(kListener,
                                    [this](const TEventMapEntityDelete& e) { Deleted.push_back(e.EntityIds); });
        // The lambda takes no argument from which the event type could be deduced, so it is
        // spelled out.
        EventMgr::I().RegisterEvent<TEventMapEntityAllDelete>(kListener, [this] { ++Cleared; });
        EventMgr::I().RegisterEvent<TEventMapEnter>(kListener, [this] { ++Entered; });
        test::AllowError("MessageSendFailed");
    }

    void TearDown() override
    {
        // The hook and the listeners capture this. They go before the fixture does, or a later
        // message would write into destroyed lists. They also go before the module stops, so its
        // last events are not recorded.
        MessageMgr::LogMessageHandler = {};
        EventMgr::I().UnregisterEvent(kListener);
        ModuleMgr::I().UnRegister(LMapMgr::I());
        CoreTest::TearDown();
    }

    // The notice is handled before this returns, so a test can check units and events on its next
    // line without stepping a frame.
    static void Entities(std::vector<Ptr<cspb::EntityInfo>> units, std::vector<std::int64_t> deleted = {},
                         bool isNewView = false)
    {
        const Ptr<cspb::EntitiesNtf> ntf = New<cspb::EntitiesNtf>();
        ntf->entities = std::move(units);
        ntf->deleteEntities = std::move(deleted);
        ntf->isNewView = isNewView;
        MessageMgr::HandleMessage(ntf);
    }

    static constexpr const char* kListener = "WorldMapLogicTest";
    LMapEntityMgr& Entity = LMapEntityMgr::I();
    std::vector<std::string> Sent;
    std::vector<std::pair<int, int>> Spans;
    // One inner list per event: back() holds the ids of the latest event, and an event without ids
    // still adds an empty list.
    std::vector<std::vector<std::int64_t>> Updated;
    std::vector<std::vector<std::int64_t>> Deleted;
    int Cleared = 0;
    int Entered = 0;
};

TEST_F(WorldMapLogicTest, TroopsComeUpdateAndGoWithTheServersNotices)
{
    Entities({Unit(1), Unit(2), Unit(3, MapUnitType::MapUnitPlayerTroop, 1500)});
    EXPECT_EQ(Entity.Count(), 3U);
    EXPECT_EQ(Entity.GetEntityById(1)->GetCfgId(), 0);
    EXPECT_THAT(Entity.GetEntityById(3)->WorldPos().x, testing::FloatNear(1.5f, 1e-6f));

    // One notice both updates and deletes. Id 99 was never there, so it is passed over and the
    // delete event names only 1.
    Entities({Unit(2, MapUnitType::MapUnitPlayerTroop, 700)}, {1, 99});
    // The gone ones, then those out of sight.
    ASSERT_GE(Deleted.size(), 2U);
    EXPECT_THAT(Deleted[Deleted.size() - 2], ElementsAre(1));
    EXPECT_THAT(Deleted.back(), testing::IsEmpty());
    EXPECT_THAT(Updated.back(), ElementsAre(2));
    EXPECT_EQ(Entity.GetEntityById(2)->Coord()->X, 700);
    EXPECT_FALSE(Entity.GetEntityById(1));

    // A new view forgets every unit and ignores the delete lists.
    Entities({Unit(7)}, {2}, true);
    EXPECT_EQ(Cleared, 1);
    // Units 2 and 3 stood before this notice. A count of 1 shows that both went and that 7 was
    // added after the clearing, not before it.
    EXPECT_EQ(Entity.Count(), 1U);
    EXPECT_EQ(Entity.CountOfType(MapUnitType::MapUnitPlayerTroop), 1U);
    EXPECT_TRUE(Entity.GetEntityById(7));
}

TEST_F(WorldMapLogicTest, CitiesAndResourceSitesAreUnitsWithTheirLevelAndRowAsConfiguration)
{
    const Ptr<cspb::EntityInfo> city = Unit(11, MapUnitType::MapUnitPlayerCity);
    city->property = New<cspb::PropertyUnion>();
    city->property->playerCity = New<cspb::PlayerCityInfo>();
    city->property->playerCity->level = 3;
    const Ptr<cspb::EntityInfo> site = Unit(12, MapUnitType::MapUnitNpcGatherable);
    site->property = New<cspb::PropertyUnion>();
    site->property->npcGather = New<cspb::NpcGatherInfo>();
    site->property->npcGather->cfgID = 2;
    // A city whose record carries no property yet has no configuration.
    Entities({city, site, Unit(13, MapUnitType::MapUnitPlayerCity)});
    EXPECT_EQ(Entity.CountOfType(MapUnitType::MapUnitPlayerCity), 2U);
    EXPECT_EQ(Entity.CountOfType(MapUnitType::MapUnitNpcGatherable), 1U);
    // The configuration comes from another member for each type: level for a city, cfgID for a
    // gatherable site.
    EXPECT_EQ(Entity.GetEntityById(11)->GetCfgId(), 3);
    EXPECT_EQ(Entity.GetEntityById(12)->GetCfgId(), 2);
    EXPECT_EQ(Entity.GetEntityById(13)->GetCfgId(), 0);
}

TEST_F(WorldMapLogicTest, AUnitTypeWithoutAClassIsLoggedAndStillReported)
{
    test::ExpectError("创建 LMapEntity 失败，没有对应类型的实体声明，MapUnitType = MapUnitFort");
    Entities({Unit(5, MapUnitType::MapUnitFort), Unit(6)});
    EXPECT_FALSE(Entity.GetEntityById(5));
    // The event repeats the ids of the notice, including 5, for which no entity was made. A
    // listener must therefore expect GetEntityById to find nothing for an id it was given.
    EXPECT_THAT(Updated.back(), ElementsAre(5, 6));

    test::ExpectError("地图实体增量更新异常，期望更新 PosInfo 但没找到对应实体，entityID = 5");
    const Ptr<cspb::PositionNtf> moves = New<cspb::PositionNtf>();
    for (const std::int64_t id : {5, 6}) {
        moves->postions.push_back(New<cspb::PosInfo>());
        moves->postions.back()->ID = id;
        // Unit serves only to build the nested position here; the rest of its record is dropped.
        moves->postions.back()->pos = Unit(id, MapUnitType::MapUnitPlayerTroop, 42)->position;
    }
    MessageMgr::HandleMessage(moves);
    // Unlike the full notice above, a position notice reports only the ids it found, so 5 is
    // missing.
    EXPECT_THAT(Updated.back(), ElementsAre(6));
    EXPECT_EQ(Entity.GetEntityById(6)->Coord()->X, 42);
}

TEST_F(WorldMapLogicTest, ChangingTheMapQuitsTheViewAndClearsTheUnitsOnce)
{
    Entities({Unit(1), Unit(2)});
    LMapMgr::I().LoadMap(LMapMgr::kNoMap, MapLoadAction::ChangeMapImmediatelyAndUnloadCurrentMap);
    EXPECT_EQ(Entered, 0);

    LMapMgr::I().LoadMap(0, MapLoadAction::ChangeMapImmediatelyAndUnloadCurrentMap);
    // The lists cover both loads. Of the two, only one quits the view and clears the units; the
    // load of kNoMap also enters nothing.
    EXPECT_THAT(Sent, ElementsAre("WildMapViewQuitReq"));
    EXPECT_EQ(Cleared, 1);
    EXPECT_EQ(Entered, 1);
    EXPECT_EQ(Entity.Count(), 0U);
    EXPECT_EQ(LMapMgr::I().GetCurrentMapName(), "empty");

    // Released units come back from the pool for the next ones.
    Entities({Unit(3)});
    // A reused unit has to carry its new id, not the 1 or 2 it had before.
    EXPECT_EQ(Entity.GetEntityById(3)->Id(), 3);
}

TEST_F(WorldMapLogicTest, TheViewIsAskedForAgainOnlyWhenItLeavesTheStreamedMiddle)
{
    LMapViewMgr& view = LMapViewMgr::I();
    view.UpdateView(1, {100, 0, 100}, {50, 30});
    // The request asks for a fifth more than is seen, in thousandths: 50 * 1.2 * 1000 = 60000 and
    // 30 * 1.2 * 1000 = 36000.
    EXPECT_THAT(Spans, ElementsAre(std::pair(60000, 36000)));
    view.UpdateView(1, {104, 0, 101}, {40, 30});
    EXPECT_EQ(Spans.size(), 1U);
    view.UpdateView(1, {105.5f, 0, 100}, {50, 30});
    // The first request left (60 - 50) / 2 = 5 to spare on each side in x. The shift of 4 stayed
    // within that and asked for nothing; 5.5 goes beyond it.
    EXPECT_EQ(Spans.size(), 2U);
    // The view manager outlives the test, so the view opened here is closed here.
    view.CloseView();
    EXPECT_FALSE(view.IsViewActive());
}

TEST(MapUtilTest, FixedPointTruncatesTowardsZero)
{
    EXPECT_EQ(MapUtil::F2I(1.2345f), 1234);
    // Rounding down would give -1235; dropping the fraction of -1234.5 gives -1234.
    EXPECT_EQ(MapUtil::F2I(-1.2345f), -1234);
    cspb::Coord coord;
    coord.X = 1500;
    coord.Z = -2500;
    EXPECT_EQ(MapUtil::CoordToPosition(coord), Vector3(1.5f, 0, -2.5f));
}

} // namespace
} // namespace Q7::ScriptCore
