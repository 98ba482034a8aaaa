/*
 * Drives the manager of gathering groups through entity changes and server messages, and checks
 * the groups' roots, rectangles, outlines and workers. Points arrive as city entities and are
 * collected by the group id they carry; dispatches, arrivals, storage reports and cancellations
 * then change a group's workers and its cycle. The fixture records events in Trace and outgoing
 * requests in Sent as short texts, so tests can compare them in order. Tests call Gathers.Init
 * themselves, with null or with a snapshot, because the state it starts from is part of what they
 * check.
 */
#include "game/city/gather/CityGatherMgr.h"

#include "actors/actor/QELActor.h"
#include "base/text/Format.h"
#include "config/tables/assets.h"
#include "core/audio/AudioConfig.h"
#include "core/audio/GameAudio.h"
#include "core/audio/SoundEmitter.h"
#include "core/events/EventMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "game/city/area/AreaDrawingMgr.h"
#include "game/city/area/AreaRenderContour.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/gather/GatherEvents.h"
#include "game/city/gather/LCityGather.h"
#include "game/city/gather/RCityGather.h"
#include "game/kit/widget/WidgetModelAdapter.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/messages/city.h"
#include "script/camera/CameraMgr.h"
#include "support/base/ExpectedErrors.h"
#include "support/game/GatherCityTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame::City {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kListener = "CityGatherTest";
// Both groups share the configuration kGatherCfg, and their points share kUnitCfg, so a group is
// told apart by its id alone.
constexpr int64_t kGroupA = 500;
constexpr int64_t kGroupB = 600;
constexpr int32_t kGatherCfg = 13121001;
constexpr int32_t kUnitCfg = 13122001;

// InteractTime and Workernumber belong to the group: 4000 returns in the check of the cycle
// length, and 3 in the check of a full group. The second table describes a single point.
constexpr std::string_view kTables = R"yaml(
table CityGather:
  13121001: {InteractTime: 4000, Workernumber: 3}
table CityGatherUnit:
  13122001: {RssID: RssIDWood, Unitlevel: 1, DisplayKey: 9101, Blockid: 115811}
)yaml";

class CityGatherTest : public test::GatherCityTest
{
protected:
    CityGatherTest() : GatherCityTest(kTables) {}

    void SetUp() override
    {
        // The scene is loaded before a point is made, so that models and group roots have an
        // entity root to hang from. The drawing manager is needed for the outline that a focus
        // draws.
        StartCity();
        LoadCityScene();
        AreaDrawingMgr::I().Init();
        EventMgr& events = EventMgr::I();
        // An entry is a word followed by ids, such as "create 500 13121001" or "delete 500"; a
        // state entry ends with the start time.
        events.RegisterEvent(kListener, [this](const Event::TEventGatherGroupWorkerChange& event) {
            Trace.push_back(Format("workers {0}", event.GroupId));
        });
        events.RegisterEvent(kListener, [this](const Event::TEventCityGatherGroupCreate& event) {
            Trace.push_back(Format("create {0} {1}", event.GroupId, event.GroupCfgId));
        });
        events.RegisterEvent(kListener, [this](const Event::TEventCityGatherGroupDelete& event) {
            Trace.push_back(Format("delete {0}", event.GroupId));
        });
        events.RegisterEvent(kListener, [this](const TEventGatherGroupStateUpdate& event) {
            Trace.push_back(Format("state {0} {1}", event.GroupId, event.StartTime));
        });
        // Requests are recognised by their type. One that sends two workers becomes "start 500:
        // 5>12/30000 6>12/30000", which reads worker>point/timeout; messages of other types leave
        // no entry.
        MessageMgr::LogMessageHandler = [this](const cspb::IMessage& message, std::string_view /*name*/) {
            if (const auto* start = dynamic_cast<const cspb::StartGatherMoveReq*>(&message)) {
                std::string sent = Format("start {0}:", start->gatherID);
                for (const Ptr<cspb::StartGatherInfo>& info : start->dispatch) {
                    sent += Format(" {0}>{1}/{2}", info->workerID, info->childID, info->timeout);
                }
                Sent.push_back(sent);
            }
            if (const auto* cancel = dynamic_cast<const cspb::CancelWorkerGatherReq*>(&message)) {
                Sent.push_back(Format("cancel {0}", cancel->workerID));
            }
            return false;
        };
    }

    void TearDown() override
    {
        // The handler and the listeners capture the fixture, so they go first, and what the
        // managers raise while shutting down is not recorded.
        MessageMgr::LogMessageHandler = {};
        EventMgr::I().UnregisterEvent(kListener);
        Gathers.DeInit();
        AreaDrawingMgr::I().DeInit();
        GatherCityTest::TearDown();
    }

    /// Three points of group A in a row, and one of group B; the models arrive.
    void MakeGroups()
    {
        // The last argument is the amount the point holds: 100 + 150 + 50 gives group A 300. A
        // point covers 2 x 2 cells, so 12 adjoins 11, and columns 14 and 15 stay free before 13.
        Create(GatherPoint(11, kGroupA, kGatherCfg, kUnitCfg, 10, 10, 100));
        Create(GatherPoint(12, kGroupA, kGatherCfg, kUnitCfg, 12, 10, 150));
        Create(GatherPoint(13, kGroupA, kGatherCfg, kUnitCfg, 16, 10, 50));
        Create(GatherPoint(21, kGroupB, kGatherCfg, kUnitCfg, 40, 40, 70));
        StepFrames(3);
    }

    /// Focuses group B and gives the outline that its focus draws. The city's camera is not there: its modes and its
    /// camera are missing, as their errors say.
    Ref<AreaRenderContour> FocusGroupB()
    {
        test::AllowError("没有找到对象实例");
        test::AllowError("m_CameraComp = null");
        Gathers.FocusGatherGroup(kGroupB);
        StepFrames(2);
        return AreaDrawingMgr::I().Get<AreaRenderContour>(CityGatherMgr::FocusContourName);
    }

    // Plays the server message that puts one worker on a point. This changes the manager's
    // records, which a request alone does not, as the dispatch test shows.
    static void Dispatch(int64_t group, int64_t point, int64_t worker)
    {
        const Ptr<cspb::WorkerGatherNtf> ntf = New<cspb::WorkerGatherNtf>();
        const Ptr<cspb::WorkerGatherInfo> info = New<cspb::WorkerGatherInfo>();
        info->gatherID = group;
        info->childID = point;
        info->workerID = worker;
        ntf->dispatches.push_back(info);
        MessageMgr::HandleMessage(ntf);
    }

    // Gives a copy, and an empty list for a group without a record, so a caller cannot tell that
    // case from a group whose workers have left.
    static std::vector<int64_t> Workers(int64_t group)
    {
        const std::vector<int64_t>* workers = CityGatherMgr::I().GetJobWorkersByGatherGroupId(group);
        return workers ? *workers : std::vector<int64_t>();
    }

    CityGatherMgr& Gathers = CityGatherMgr::I();
    std::vector<std::string> Trace;
    std::vector<std::string> Sent;
};

TEST_F(CityGatherTest, GroupsFollowTheirPointsRenderEntitiesAndGetOneRootEach)
{
    Gathers.Init(nullptr);
    MakeGroups();
    EXPECT_THAT(Gathers.GetGatherGroupIds(), ElementsAre(kGroupA, kGroupB));
    EXPECT_THAT(Trace, ElementsAre(Format("create {0} {1}", kGroupA, kGatherCfg),
                                   Format("create {0} {1}", kGroupB, kGatherCfg)));
    const Ref<engine::Node> root = Gathers.GetGatherGroupRoot(kGroupA);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name, Format("GatherGroup_{0}", kGroupA));
    EXPECT_EQ(root->Parent(), CityEntityMgr::I().Root());
    // This is the centre of point 11, which starts at (10, 10) and is 2 cells wide. The centre of
    // the whole rectangle would be (14, 0, 11).
    EXPECT_EQ(root->Position(), Vector3(11, 0, 11));
    EXPECT_EQ(root->ChildCount(), 3);
    EXPECT_EQ(Gathers.GetGatherGroupCfgId(kGroupA), kGatherCfg);
    EXPECT_EQ(Gathers.GetGatherGroupInteractTimeMs(kGroupA), 4000);
    // An unknown group gets the default length rather than 0.
    EXPECT_EQ(Gathers.GetGatherGroupInteractTimeMs(999), CityGatherMgr::DefaultInteractTimeMs);
    EXPECT_EQ(Gathers.GetGatherGroupIdByChildId(12), kGroupA);

    Rect rect;
    ASSERT_TRUE(Gathers.GetGroupGatherRect(kGroupA, rect));
    // From x = 10 to the end of point 13 at 18, with the free columns between included.
    EXPECT_EQ(rect, Rect(10, 10, 8, 2));
    int32_t rss = 0;
    EXPECT_EQ(Gathers.GetGatherGroupRemainValue(kGroupA, rss), 300);
    EXPECT_EQ(rss, XCfg::RssIDType::RssIDWood);

    // The points' render halves have the model's inner root, and share the group's bubble id.
    const Ptr<RCityGather> point = CityEntityMgr::I().OneRCityEntity<RCityGather>(11);
    ASSERT_TRUE(point);
    EXPECT_TRUE(point->AnimationRoot);
    EXPECT_EQ(point->GroupId(), kGroupA);
}

TEST_F(CityGatherTest, APointsSoundComesFromThePointAndFollowsIt)
{
    Gathers.Init(nullptr);
    MakeGroups();
    const Ptr<RCityGather> point = CityEntityMgr::I().OneRCityEntity<RCityGather>(11);
    ASSERT_TRUE(point && point->Actor && point->Actor->ActorNode() && point->L);
    const Ref<engine::Node> model = point->Actor->ActorNode();
    // The configuration is set before Init so that the audio can start with it.
    QEL::SingletonConfig<QEL::AudioConfig>::Set(New<QEL::AudioConfig>());
    QEL::GameAudio::Init();
    point->PlayAudio("sea_floating_appear");
    // The events are copied and the emitter is looked up before DeInit, and the checks come after
    // it, so a failed ASSERT cannot leave the audio running for the next test.
    const std::deque<engine::PostedAudioEvent> posted = engine::Audio::PostedEvents();
    const bool registered = static_cast<bool>(model->GetComponent<QEL::SoundEmitter>());
    QEL::GameAudio::DeInit();

    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back().Name, "Play_sea_floating_appear");
    EXPECT_EQ(posted.back().Emitter, model);
    EXPECT_TRUE(registered);
    // The mixer reads where the emitter is at every step: the point's place, and wherever it moves next.
    EXPECT_EQ(model->Position(), point->L->PlaceInfo.CenterPosition());
}

TEST_F(CityGatherTest, DeletingPointsKeepsTheGroupUntilTheLastOneGoes)
{
    Gathers.Init(nullptr);
    MakeGroups();
    Dispatch(kGroupA, 11, 1);
    Dispatch(kGroupA, 12, 2);
    const Ptr<cspb::WorkerArriveGatherNtf> arrive = New<cspb::WorkerArriveGatherNtf>();
    // The arrival opens a gathering record for the group, which the end of the test looks for once
    // the points are gone.
    arrive->gatherID = kGroupA;
    MessageMgr::HandleMessage(arrive);
    Trace.clear();

    CityEntityMgr::I().DeleteEntity(11, false);
    EXPECT_TRUE(Gathers.GetGatherIdsByGroup(kGroupA));
    int64_t point = 0;
    // Worker 1 loses its point with point 11 but stays in the group's list; worker 2 keeps point
    // 12.
    EXPECT_FALSE(Gathers.GetGatherChildIdByWorkerId(1, point));
    EXPECT_TRUE(Gathers.GetGatherChildIdByWorkerId(2, point));
    EXPECT_EQ(point, 12);
    EXPECT_THAT(Workers(kGroupA), ElementsAre(1, 2));
    Rect rect;
    ASSERT_TRUE(Gathers.GetGroupGatherRect(kGroupA, rect));
    // Without point 11 the rectangle starts at 12 and still ends at 18, so it is 6 wide.
    EXPECT_EQ(rect, Rect(12, 10, 6, 2));

    CityEntityMgr::I().DeleteEntity(12, false);
    CityEntityMgr::I().DeleteEntity(13, false);
    EXPECT_FALSE(Gathers.GetGatherIdsByGroup(kGroupA));
    EXPECT_FALSE(Gathers.GetGatherGroupRoot(kGroupA));
    // Trace was cleared before the first deletion, so this single entry shows that the first two
    // deletions did not announce the end of the group.
    EXPECT_THAT(Trace, ElementsAre(Format("delete {0}", kGroupA)));
    EXPECT_THAT(Workers(kGroupA), IsEmpty());
    GatheringInfo info;
    // The gathering record is not tied to the points: it is still found after the root, the
    // workers and the rectangle have gone.
    EXPECT_TRUE(Gathers.GetGatheringInfo(kGroupA, info));
    EXPECT_FALSE(Gathers.GetGroupGatherRect(kGroupA, rect));
}

TEST_F(CityGatherTest, AddingAPointRedrawsTheRectangle)
{
    Gathers.Init(nullptr);
    MakeGroups();
    Rect rect;
    // Asked once before the new point comes, so a rectangle kept from this ask would be noticed.
    // Point 22 ends at 46, which widens the area from 2 to 6.
    ASSERT_TRUE(Gathers.GetGroupGatherRect(kGroupB, rect));
    EXPECT_EQ(rect, Rect(40, 40, 2, 2));
    Create(GatherPoint(22, kGroupB, kGatherCfg, kUnitCfg, 44, 40));
    ASSERT_TRUE(Gathers.GetGroupGatherRect(kGroupB, rect));
    EXPECT_EQ(rect, Rect(40, 40, 6, 2));
}

TEST_F(CityGatherTest, OnlyTheFocusedGroupsOutlineFollowsADeletedPoint)
{
    Gathers.Init(nullptr);
    MakeGroups();
    Create(GatherPoint(22, kGroupB, kGatherCfg, kUnitCfg, 44, 40));
    StepFrames(2);
    const Ref<AreaRenderContour> contour = FocusGroupB();
    ASSERT_TRUE(contour);
    EXPECT_TRUE(contour->GetNode()->ActiveSelf());
    // Two points of 2 x 2 cells give 8. The outline holds the points' own cells and not the free
    // columns 42 and 43, which the group's rectangle would include.
    EXPECT_EQ(contour->Cells().size(), 8U);

    // A point of another group goes: the outline stays round group B.
    CityEntityMgr::I().DeleteEntity(11, false);
    StepFrames(2);
    EXPECT_EQ(contour->Cells().size(), 8U);
    EXPECT_TRUE(contour->Cells().contains(Vector2Int(44, 40)));

    // One of the focused group goes: the outline follows it.
    CityEntityMgr::I().DeleteEntity(22, false);
    StepFrames(2);
    EXPECT_EQ(contour->Cells().size(), 4U);
    EXPECT_FALSE(contour->Cells().contains(Vector2Int(44, 40)));

    Gathers.UnfocusGatherGroup(kGroupB);
    EXPECT_FALSE(contour->GetNode()->ActiveSelf());
    // With the focus dropped, a deletion in the other group leaves the hidden outline's 4 cells as
    // they were.
    CityEntityMgr::I().DeleteEntity(12, false);
    StepFrames(2);
    EXPECT_EQ(contour->Cells().size(), 4U);
}

TEST_F(CityGatherTest, AGroupLetGoOfAfterTheCityLeftItsCameraOnlyHidesItsOutline)
{
    Gathers.Init(nullptr);
    MakeGroups();
    StepFrames(2);
    const Ref<AreaRenderContour> contour = FocusGroupB();
    ASSERT_TRUE(contour);

    // A log-out switches the city off, and with it the scene's camera settings, before the gather window closes.
    ScriptCore::CameraMgr::I().SetSceneCamera(nullptr);
    // With no scene camera set, the call still has to get as far as hiding the outline.
    Gathers.UnfocusGatherGroup(kGroupB);
    EXPECT_FALSE(contour->GetNode()->ActiveSelf());
    EXPECT_EQ(Log.Count("null reference"), 0);
}

TEST_F(CityGatherTest, AGroupRootDestroyedWithTheSceneIsMadeAgainAtTheNextLoad)
{
    Gathers.Init(nullptr);
    MakeGroups();
    const Ref<engine::Node> first = Gathers.GetGatherGroupRoot(kGroupA);
    ASSERT_TRUE(first);
    // Drops the creations of the first load, so the entries at the end show that the groups are
    // announced a second time.
    Trace.clear();
    // A reconnect loads a new scene: the old entity root and the group roots under it go.
    engine::Destroy(CityEntityMgr::I().Root());
    StepFrames(1);
    // The points still exist as entities, but the group gives no root between the destruction and
    // the next load.
    EXPECT_FALSE(Gathers.GetGatherGroupRoot(kGroupA));
    LoadCityScene();
    StepFrames(3);
    const Ref<engine::Node> again = Gathers.GetGatherGroupRoot(kGroupA);
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
    EXPECT_EQ(again->Parent(), CityEntityMgr::I().Root());
    // The three models hang under the new root without the points being created again.
    EXPECT_EQ(again->ChildCount(), 3);
    EXPECT_THAT(Trace, ElementsAre(Format("create {0} {1}", kGroupA, kGatherCfg),
                                   Format("create {0} {1}", kGroupB, kGatherCfg)));
}

TEST_F(CityGatherTest, WorkersMoveBetweenGroupsAndOnlyTheNewGroupHears)
{
    Gathers.Init(nullptr);
    MakeGroups();
    // Worker 7 goes to group A and then to group B with no cancellation between. The second
    // dispatch has to take it out of the first group's list, or it would count in both.
    Dispatch(kGroupA, 11, 7);
    Dispatch(kGroupB, 21, 7);
    // The first two entries are the creations of the groups. Group A has one entry, from its own
    // dispatch, so losing the worker to group B is not announced for it.
    EXPECT_THAT(Trace,
                ElementsAre(testing::_, testing::_, Format("workers {0}", kGroupA), Format("workers {0}", kGroupB)));
    EXPECT_THAT(Workers(kGroupA), IsEmpty());
    EXPECT_THAT(Workers(kGroupB), ElementsAre(7));
    int64_t group = 0;
    EXPECT_TRUE(Gathers.GetGatherGroupIdByWorkerId(7, group));
    EXPECT_EQ(group, kGroupB);

    // The first arrival starts the cycle; a second one does nothing; storage reports start the next ones.
    Trace.clear();
    const Ptr<cspb::WorkerArriveGatherNtf> arrive = New<cspb::WorkerArriveGatherNtf>();
    arrive->gatherID = kGroupB;
    arrive->workerID = 7;
    MessageMgr::HandleMessage(arrive);
    MessageMgr::HandleMessage(arrive);
    // No frame is stepped between the arrival and this read, so the clock still gives the time
    // that the event carries.
    const int64_t now = GameTime::I().Time();
    EXPECT_THAT(Trace, ElementsAre(Format("state {0} {1}", kGroupB, now)));
    const Ptr<cspb::GatherStorageNtf> storage = New<cspb::GatherStorageNtf>();
    storage->gatherID = kGroupB;
    storage->storage = 40;
    MessageMgr::HandleMessage(storage);
    int32_t rss = 0;
    // The reported storage takes the place of the 70 that point 21 was made with.
    EXPECT_EQ(Gathers.GetGatherGroupRemainValue(kGroupB, rss), 40);
    const Ptr<cspb::StopCityGatherNtf> stop = New<cspb::StopCityGatherNtf>();
    stop->gatherID = kGroupB;
    MessageMgr::HandleMessage(stop);
    // A stop is announced as a state whose start time is 0.
    EXPECT_EQ(Trace.back(), Format("state {0} 0", kGroupB));

    // The last worker cancelled drops the gathering record: the next arrival starts anew.
    Trace.clear();
    const Ptr<cspb::CancelWorkerGatherNtf> cancel = New<cspb::CancelWorkerGatherNtf>();
    cancel->workerID = 7;
    MessageMgr::HandleMessage(cancel);
    EXPECT_THAT(Trace, ElementsAre(Format("workers {0}", kGroupB)));
    GatheringInfo info;
    EXPECT_FALSE(Gathers.GetGatheringInfo(kGroupB, info));
    EXPECT_FALSE(Gathers.GetGatherGroupIdByWorkerId(7, group));
}

TEST_F(CityGatherTest, TheSnapshotAssignsWorkersAndDatesTheCycles)
{
    // The entities exist before Init, but Init works through the snapshot before the manager knows
    // their groups, which is why the default length applies below.
    MakeGroups();
    const Ptr<cspb::OnlineGathersNtf> ntf = New<cspb::OnlineGathersNtf>();
    // Adds a group with a single child whose id is the group id plus 1. Ids such as 501 match no
    // point made here, and the workers are assigned all the same.
    const auto group = [&](int64_t id, int64_t start, int32_t remain, std::vector<int64_t> workers) {
        const Ptr<cspb::OnlineGatherInfo> info = New<cspb::OnlineGatherInfo>();
        info->gatherID = id;
        info->startGatherTime = start;
        info->remainTime = remain;
        const Ptr<cspb::OnlineChildGatherInfo> child = New<cspb::OnlineChildGatherInfo>();
        child->childID = id + 1;
        child->workerIDs = std::move(workers);
        info->children.push_back(child);
        ntf->gathers.push_back(info);
    };
    // Group A has 1500 ms of its cycle left, group B has a start time but nothing left, and 700
    // has neither times nor workers.
    group(kGroupA, 0, 1500, {1, 2});
    group(kGroupB, 5, 0, {3});
    group(700, 0, 0, {});
    Gathers.Init(ntf);
    const int64_t now = GameTime::I().Time();
    GatheringInfo info;
    ASSERT_TRUE(Gathers.GetGatheringInfo(kGroupA, info));
    // The snapshot comes before the points: the cycle's length is not known yet, and taken as 2000 ms.
    EXPECT_EQ(info.CollectTime, now + 1500 - CityGatherMgr::DefaultInteractTimeMs);
    ASSERT_TRUE(Gathers.GetGatheringInfo(kGroupB, info));
    // A remaining time of 0 dates no cycle, and the start time of 5 is read back as the start of
    // the move.
    EXPECT_EQ(info.CollectTime, 0);
    EXPECT_EQ(info.MoveStartTime, 5);
    EXPECT_FALSE(Gathers.GetGatheringInfo(700, info));
    EXPECT_THAT(Workers(kGroupA), ElementsAre(1, 2));
    // Workers taken from the snapshot raise no event, unlike those of a dispatch.
    EXPECT_THAT(Trace, testing::Each(testing::Not(testing::StartsWith("workers"))));
}

TEST_F(CityGatherTest, ADispatchGoesToThePointWithFewestWorkersAndFullMeansExactlyAllPlaces)
{
    Gathers.Init(nullptr);
    MakeGroups();
    Dispatch(kGroupA, 11, 1);
    Dispatch(kGroupA, 13, 2);
    const std::vector<int64_t> both{5, 6};
    Gathers.RequestStartGatherMove(kGroupA, both);
    // Points 11 and 13 have one worker and point 12 has none. The choice is made once for the
    // whole request: had worker 5 been counted before 6 was placed, the three points would have
    // been level.
    EXPECT_THAT(Sent, ElementsAre(Format("start {0}: 5>12/30000 6>12/30000", kGroupA)));
    EXPECT_EQ(Gathers.StartGatherMoveReq()->dispatch.size(), 2U);
    // Sending changes no assignment; the workers join when the server's dispatch arrives.
    EXPECT_THAT(Workers(kGroupA), ElementsAre(1, 2));

    // An unknown group still sends, with point 0.
    Gathers.RequestStartGatherMove(999, both);
    EXPECT_EQ(Sent.back(), "start 999: 5>0/30000 6>0/30000");
    Gathers.RequestCancelGather(2);
    EXPECT_EQ(Sent.back(), "cancel 2");

    // Full is an exact match with the configured 3: two workers are not full, three are, and four
    // are not. An unknown group counts as full.
    EXPECT_FALSE(Gathers.IsGatherGroupWorkerFull(kGroupA));
    Dispatch(kGroupA, 12, 3);
    EXPECT_TRUE(Gathers.IsGatherGroupWorkerFull(kGroupA));
    Dispatch(kGroupA, 12, 4);
    EXPECT_FALSE(Gathers.IsGatherGroupWorkerFull(kGroupA));
    EXPECT_TRUE(Gathers.IsGatherGroupWorkerFull(999));
}

} // namespace
} // namespace Q7::ScriptGame::City
