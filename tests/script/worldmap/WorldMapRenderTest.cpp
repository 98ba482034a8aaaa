#include "core/events/EventMgr.h"
#include "core/module/ModuleMgr.h"
#include "map/camera/MapCameraMgr.h"
#include "map/core/Map.h"
#include "map/core/MapManager.h"
#include "map/frontend/MapChangeRegistries.h"
#include "net/messages/MessageMgr.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/common.h"
#include "protocol/messages/wmap.h"
#include "script/worldmap/LMapEntityMgr.h"
#include "script/worldmap/LMapMgr.h"
#include "script/worldmap/RMapCameraMgr.h"
#include "script/worldmap/RMapEntity.h"
#include "script/worldmap/RMapEntityMgr.h"
#include "script/worldmap/RMapMgr.h"
#include "support/base/BlockUntil.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/CoreTest.h"
#include "support/map/MapDemoTest.h"

#include <gmock/gmock.h>

#include <chrono>
#include <map>
#include <stdexcept>

namespace Q7::ScriptCore {
namespace {

using cspb::MapUnitType;
using testing::ElementsAre;

Ptr<cspb::EntityInfo> Troop(std::int64_t id)
{
    Ptr<cspb::EntityInfo> info = New<cspb::EntityInfo>();
    info->ID = id;
    info->type = MapUnitType::MapUnitPlayerTroop;
    info->position = New<cspb::PositionInfo>();
    info->position->position = New<cspb::Coord>();
    return info;
}

/// A troop's render entity that counts its hooks; it can be told to fail on the way out.
class TroopEntity final : public RMapEntity
{
public:
    std::string GetAssetPath() override { return Data ? Format("troop_{0}", Data->Id()) : std::string(); }
    void OnInit() override { ++Inits; }
    void OnRefresh() override { ++Refreshes; }
    void OnDestroy() override
    {
        ++Destroys;
        if (FailOnDestroy) {
            throw std::runtime_error("the troop's banner is stuck");
        }
    }

    int Inits = 0;
    int Refreshes = 0;
    int Destroys = 0;
    bool FailOnDestroy = false;
};

class WorldMapRenderEntities : public test::CoreTest
{
protected:
    void SetUp() override
    {
        cspb::RegisterTypes();
        ModuleMgr::I().Register(LMapMgr::I());
        RMapEntityMgr::I().Register(true);
        RMapEntityMgr::FactoryData()[MapUnitType::MapUnitPlayerTroop] = {
            [] { return Ptr<RMapEntity>(New<TroopEntity>()); }, EntityRendererUtil::ActorRendererDesc(false, 0)};
        test::AllowError("MessageSendFailed");
    }

    void TearDown() override
    {
        RMapEntityMgr::I().UnRegister();
        RMapEntityMgr::FactoryData().clear();
        ModuleMgr::I().UnRegister(LMapMgr::I());
        CoreTest::TearDown();
    }

    static void Entities(std::vector<Ptr<cspb::EntityInfo>> units, std::vector<std::int64_t> deleted = {})
    {
        const Ptr<cspb::EntitiesNtf> ntf = New<cspb::EntitiesNtf>();
        ntf->entities = std::move(units);
        ntf->deleteEntities = std::move(deleted);
        MessageMgr::HandleMessage(ntf);
    }

    static Ptr<TroopEntity> Rendered(std::int64_t id) { return RMapEntityMgr::I().GetEntityById(id).As<TroopEntity>(); }

    RMapEntityMgr& Render = RMapEntityMgr::I();
};

TEST_F(WorldMapRenderEntities, AtMostFiveEntitiesAreMadeAFrameAndEachFollowsItsLogicEntity)
{
    std::vector<Ptr<cspb::EntityInfo>> troops;
    for (int id = 1; id <= 12; ++id) {
        troops.push_back(Troop(id));
    }
    Entities(troops);
    std::vector<std::size_t> counts;
    for (int frame = 0; frame < 4; ++frame) {
        StepFrames(1);
        counts.push_back(Render.Count());
    }
    EXPECT_THAT(counts, ElementsAre(5, 10, 12, 12));
    EXPECT_EQ(Render.PendingTaskCount(), 0u);

    const Ptr<TroopEntity> first = Rendered(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Type, MapUnitType::MapUnitPlayerTroop);
    EXPECT_EQ(first->Data, LMapEntityMgr::I().GetEntityById(1));
    EXPECT_EQ(first->Inits, 1);
    EXPECT_EQ(first->Refreshes, 1);
    const auto renderer = first->EntityRenderer.As<EntityActorRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->currentPath(), "troop_1");

    // An update refreshes the entity that stands; it makes no second one.
    Entities({Troop(1)});
    StepFrames(1);
    EXPECT_EQ(Rendered(1), first);
    EXPECT_EQ(first->Inits, 1);
    EXPECT_EQ(first->Refreshes, 2);
}

TEST_F(WorldMapRenderEntities, AnIdDeletedBeforeItsTaskRanIsOnlyDeletedAndCostsNothing)
{
    Entities({Troop(1), Troop(2), Troop(3)});
    Entities({}, {2});
    StepFrames(1);
    EXPECT_EQ(Render.Count(), 2u);
    EXPECT_FALSE(Render.GetEntityById(2));
    EXPECT_TRUE(Rendered(1));
    EXPECT_TRUE(Rendered(3));
    EXPECT_EQ(Render.PendingTaskCount(), 0u);
}

TEST_F(WorldMapRenderEntities, ATypeWithoutARenderClassUsesUpItsTasksAsNoWork)
{
    // Flags have the abstract render entity only; troops here have no entry at all.
    RMapEntityMgr::FactoryData().erase(MapUnitType::MapUnitPlayerTroop);
    std::vector<Ptr<cspb::EntityInfo>> troops;
    for (int id = 1; id <= 8; ++id) {
        troops.push_back(Troop(id));
    }
    Entities(troops);
    StepFrames(1);
    EXPECT_EQ(Render.Count(), 0u);
    EXPECT_EQ(Render.PendingTaskCount(), 0u);
}

TEST_F(WorldMapRenderEntities, ADeletedEntityGoesBackToThePoolOfItsOwnTypeEvenWhenItsHookFails)
{
    Entities({Troop(1)});
    StepFrames(1);
    const Ptr<TroopEntity> first = Rendered(1);
    ASSERT_TRUE(first);
    first->FailOnDestroy = true;

    // The logic entity is back in its own pool before the render task runs.
    test::ExpectError("the troop's banner is stuck");
    Entities({}, {1});
    StepFrames(1);
    EXPECT_EQ(first->Destroys, 1);
    EXPECT_FALSE(first->Data);
    EXPECT_FALSE(first->EntityRenderer.As<EntityActorRenderer>()->currentPath().empty());
    EXPECT_EQ(Render.Count(), 0u);

    // The next troop takes the released entity, with a fresh start.
    first->FailOnDestroy = false;
    Entities({Troop(9)});
    StepFrames(1);
    EXPECT_EQ(Rendered(9), first);
    EXPECT_EQ(first->Inits, 2);
    EXPECT_EQ(first->EntityRenderer.As<EntityActorRenderer>()->currentPath(), "troop_9");
}

TEST_F(WorldMapRenderEntities, ClearingTheMapDestroysEveryEntityAtOnceOrAsTasks)
{
    Entities({Troop(1), Troop(2), Troop(3)});
    StepFrames(1);
    ASSERT_EQ(Render.Count(), 3u);

    LMapEntityMgr::I().CleanAllEntities(false);
    EXPECT_EQ(Render.Count(), 3u);
    StepFrames(1);
    EXPECT_EQ(Render.Count(), 0u);

    Entities({Troop(4), Troop(5)});
    StepFrames(1);
    ASSERT_EQ(Render.Count(), 2u);
    EventMgr::I().FireEvent(&LMapEntityMgr::I(), TEventMapEntityAllDelete{.DestroyImmediately = true});
    EXPECT_EQ(Render.Count(), 0u);
}

} // namespace
} // namespace Q7::ScriptCore

namespace Q7::ScriptCore {
namespace {

/// The game's world map over the sample world: the logic and render managers as modules, and the requests that reach
/// the server.
class WorldMapRender : public test::MapDemoTest
{
protected:
    void SetUp() override
    {
        cspb::RegisterTypes();
        ModuleMgr::I().Register(LMapMgr::I());
        ModuleMgr::I().Register(RMapMgr::I());
        MessageMgr::LogMessageHandler = [this](const cspb::IMessage& message, std::string_view) {
            if (message.Type().Name.starts_with("WildMapView")) {
                Sent.emplace_back(message.Type().Name);
            }
            return false;
        };
        test::AllowError("MessageSendFailed");
    }

    void TearDown() override
    {
        MessageMgr::LogMessageHandler = {};
        ModuleMgr::I().UnRegister(RMapMgr::I());
        ModuleMgr::I().UnRegister(LMapMgr::I());
        MapDemoTest::TearDown();
    }

    /// Enters map 0 and steps until it is shown; answers the frames that ran meanwhile. The map loads on another
    /// thread, which a busy machine may keep for longer than any number of frames, so the wait is bounded by the
    /// machine's clock, as long as only a hang takes, and not by game time.
    int Enter()
    {
        LMapMgr::I().LoadMap(0, MapLoadAction::ChangeMapImmediatelyAndUnloadCurrentMap);
        const test::HangDeadline limit;
        int frames = 0;
        for (; !RMapMgr::CurrentMap(); ++frames) {
            if (limit.HasPassed()) {
                throw std::runtime_error("the map was not shown in time");
            }
            Step();
        }
        return frames + 1;
    }

    long Requests() const { return std::count(Sent.begin(), Sent.end(), "WildMapViewReq"); }

    std::vector<std::string> Sent;
};

TEST_F(WorldMapRender, EnteringLoadsTheMapInTheBackgroundAndAsksForTheViewOnceTheCameraRests)
{
    EXPECT_FALSE(RMapMgr::I().mapInited());
    const int frames = Enter();
    EXPECT_GT(frames, 1);
    EXPECT_TRUE(RMapMgr::I().mapInited());
    ASSERT_TRUE(RMapMgr::I().MapRoot());
    EXPECT_EQ(RMapMgr::CurrentMap()->name(), "empty");
    EXPECT_TRUE(RMapCameraMgr::Camera());

    RunFor(1);
    EXPECT_THAT(Sent, ElementsAre("WildMapViewQuitReq", "WildMapViewReq"));
    EXPECT_FALSE(RMapMgr::I().viewDirty());

    // A zoom within a ten-thousandth of the present one marks nothing.
    RMapMgr::I().SetZoom(RMapMgr::CurrentMap()->GetZoom() + 0.00005f);
    EXPECT_FALSE(RMapMgr::I().viewDirty());

    // While the camera glides the view stays dirty and nothing is asked; once it rests, one request.
    int arrived = 0;
    const Vector3 centre = RMapMgr::CurrentMap()->viewCenter();
    RMapCameraMgr::MoveCameraToTargetByHeight(
        centre.x + 600, centre.z, RMapCameraMgr::CurrentHeight(), 2, 0, [&] { ++arrived; }, true, false, false);
    RunFor(1.5);
    EXPECT_EQ(arrived, 0);
    EXPECT_TRUE(RMapMgr::I().viewDirty());
    EXPECT_EQ(Requests(), 1);
    RunFor(1.5);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(Requests(), 2);
    EXPECT_NEAR(RMapMgr::CurrentMap()->viewCenter().x, centre.x + 600, 1);
}

TEST_F(WorldMapRender, TheSameMapEnteredAgainChangesNothingAndLeavingTakesItAllDown)
{
    Enter();
    const Ptr<Map::Map> map = RMapMgr::CurrentMap();
    EventMgr::I().FireEvent(&LMapMgr::I(), TEventMapEnter{});
    StepFrames(2);
    EXPECT_EQ(RMapMgr::CurrentMap(), map);

    // Handlers before the map part starts and after it ends are not kept; those between hear the changes.
    int zooms = 0;
    const Ptr<Object> owner = New<Object>();
    RMapMgr::I().RegisterZoomChangeHandler(Action<>(owner, [&] { ++zooms; }));
    RMapMgr::CurrentMap()->SetZoom(RMapMgr::CurrentMap()->GetZoom() + 1);
    EXPECT_EQ(zooms, 1);
    EXPECT_FLOAT_EQ(RMapMgr::I().ZoomChange()->CurrentZoom, RMapMgr::CurrentMap()->GetZoom());

    const Ref<Node> root = RMapMgr::I().MapRoot();
    int unloads = 0;
    Map::MapManager::unloadMapEvent().Add(owner, [&] { ++unloads; });
    ModuleMgr::I().UnRegister(RMapMgr::I());
    // A second stop does nothing.
    RMapMgr::I().DeInit();
    StepFrames(1);
    EXPECT_FALSE(root);
    EXPECT_FALSE(RMapMgr::CurrentMap());
    EXPECT_FALSE(RMapMgr::I().mapInited());
    EXPECT_FALSE(RMapCameraMgr::CameraRoot());
    // The map that was current is unloaded as such, once.
    EXPECT_EQ(unloads, 1);
    RMapMgr::I().RegisterZoomChangeHandler(Action<>(owner, [&] { ++zooms; }));
    EXPECT_FALSE(RMapMgr::I().ZoomChange());
}

} // namespace
} // namespace Q7::ScriptCore
