/*
 * Feeds server notices to the worker model and checks both the state it leaves on the workers and
 * the events it sends. A notice goes in through the message manager, the model writes the result
 * into a worker's WorkerPropWrap, and the listeners of the fixture turn the events that follow
 * into short strings in Heard. The model, the entity manager and the event manager are singletons,
 * so what a test registers or initialises has to be taken down again after it.
 */
#include "game/city/worker/CityWorkerModel.h"

#include "config/tables/city.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/worker/CityWorkerEvents.h"
#include "game/city/worker/LCityWorker.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/city.h"
#include "support/game/CityEntityTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame::City {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kListener = "CityWorkerModelTest";

class CityWorkerModelTest : public test::CityEntityTest
{
protected:
    CityWorkerModelTest()
    {
        // Working is the state the tests start from: a notice that carries it again is no change
        // of day.
        Model.Init(Schedule().Working(), New<cspb::WorkerSysInfo>());
        QEL::EventMgr::I().RegisterEvent(kListener, [this](const Worker::TEventWorkerServerStateChange& event) {
            // The suffix tells the two causes apart: "state 2 day" came from the schedule, "state
            // 2" from the worker's own special state.
            Heard.push_back("state " + std::to_string(event.WorkerId) + (event.FromScheduleStateChange ? " day" : ""));
        });
        QEL::EventMgr::I().RegisterEvent(kListener, [this](const Worker::TEventWorkerFreeStateChange& event) {
            Heard.push_back("free " + std::to_string(event.WorkerId) + (event.IsFree ? " yes" : " no"));
        });
        QEL::EventMgr::I().RegisterEvent(kListener, [this](const Event::TEventCityScheduleStateChange& event) {
            Heard.push_back("schedule " + std::to_string(event.ScheduleState));
        });
    }

    void TearDown() override
    {
        // The handlers capture the fixture, and one test adds a handler that captures a local, so
        // they go before anything else is torn down.
        QEL::EventMgr::I().UnregisterEvent(kListener);
        Model.DeInit();
        CityEntityTest::TearDown();
    }

    static const XCfg::ScheduleState& Schedule() { return XCfg::ScheduleState::I(); }

    // With None as special state the schedule decides the real state; an assigned unit of 0 means
    // no workplace.
    static Ptr<cspb::WorkerStateInfo> State(int32_t special, int64_t assigned = 0, int32_t workType = 0)
    {
        const Ptr<cspb::WorkerStateInfo> info = New<cspb::WorkerStateInfo>();
        info->specialState = special;
        info->assignedUnitID = assigned;
        info->workType = workType;
        return info;
    }

    // A worker that is client side keeps out of the schedule: it starts Idle and stays so when the
    // day changes.
    Ptr<LCityWorker> AddWorker(int64_t id, bool clientSide = false)
    {
        const Ptr<cspb::CityUnitInfo> unit = Unit(id, "Worker", 19320056);
        unit->IsClientUnit = clientSide;
        unit->property->worker = New<cspb::CityWorkerProp>();
        unit->property->worker->stateInfo = State(Schedule().None());
        unit->property->worker->healthInfo = New<cspb::WorkerHealthInfo>();
        return CityEntityMgr::I().CreateLCitiEntity(unit).As<LCityWorker>();
    }

    static void Notify(int32_t state, std::vector<std::pair<int64_t, Ptr<cspb::WorkerStateInfo>>> workers)
    {
        const Ptr<cspb::WorkersStateNtf> ntf = New<cspb::WorkersStateNtf>();
        ntf->state = state;
        for (auto& [id, info] : workers) {
            ntf->workers.insert_or_assign(id, info);
        }
        QEL::MessageMgr::HandleMessage(ntf);
    }

    CityWorkerModel& Model = CityWorkerModel::I();
    // In the order of sending. ElementsAre matches the whole list, so a test clears it before each
    // new step and an extra event fails the check.
    std::vector<std::string> Heard;
};

TEST_F(CityWorkerModelTest, ANewDayReachesEveryServerWorkerOnceAndASameDayNoticeOnlyThoseListed)
{
    const Ptr<LCityWorker> one = AddWorker(1);
    const Ptr<LCityWorker> two = AddWorker(2);
    const Ptr<LCityWorker> guest = AddWorker(3, true);
    EXPECT_EQ(one->WorkerPropWrap->RealState, Schedule().Working());
    EXPECT_EQ(guest->WorkerPropWrap->RealState, Schedule().Idle());

    // Only worker 1 is listed, yet worker 2 must follow the new day too. Worker 1 is reached both
    // by the list and by the day and still gets one event, and the schedule event comes after
    // those of the workers.
    Notify(Schedule().Sleeping(), {{1, State(Schedule().None())}});
    EXPECT_THAT(Heard, ElementsAre("state 1 day", "state 2 day", "schedule " + std::to_string(Schedule().Sleeping())));
    EXPECT_EQ(two->WorkerPropWrap->RealState, Schedule().Sleeping());
    EXPECT_EQ(two->WorkerPropWrap->OldRealState, Schedule().Working());
    EXPECT_EQ(guest->WorkerPropWrap->RealState, Schedule().Idle());

    Heard.clear();
    // The same day: an own special state changes the real one; a unit that is no worker is passed over.
    Notify(Schedule().Sleeping(), {{2, State(Schedule().Eating())}, {99, State(Schedule().Eating())}});
    // No schedule event, as Sleeping was already set, and nothing for worker 1, which this notice
    // does not list.
    EXPECT_THAT(Heard, ElementsAre("state 2"));
    EXPECT_EQ(two->WorkerPropWrap->RealState, Schedule().Eating());
}

TEST_F(CityWorkerModelTest, AWorkplaceOrAnIllnessMakesAWorkerBusyAndOnlyThatIsTold)
{
    const Ptr<LCityWorker> worker = AddWorker(1);
    EXPECT_TRUE(worker->WorkerPropWrap->IsFree);
    // The schedule and the special state stay as they were, so the workplace 500 changes only
    // whether the worker is free, and no state event may come.
    Notify(Schedule().Working(), {{1, State(Schedule().None(), 500)}});
    EXPECT_THAT(Heard, ElementsAre("free 1 no"));
    EXPECT_FALSE(worker->WorkerPropWrap->IsFree);

    Heard.clear();
    // Takes the workplace away first, so that the illness alone makes the worker busy again.
    Notify(Schedule().Working(), {{1, State(Schedule().None(), 0)}});
    const Ptr<cspb::WorkerHealthNtf> ill = New<cspb::WorkerHealthNtf>();
    const Ptr<cspb::WorkerHealthInfo> health = New<cspb::WorkerHealthInfo>();
    health->recoverPeriod = 30;
    ill->workers.insert_or_assign(1, health);
    QEL::MessageMgr::HandleMessage(ill);
    EXPECT_THAT(Heard, ElementsAre("free 1 yes", "free 1 no"));
}

TEST_F(CityWorkerModelTest, TheListenSetTellsOnlyWhenAWorkerListensAgain)
{
    int opened = 0;
    QEL::EventMgr::I().RegisterEvent(kListener, [&opened](const Event::TEventOnOpenWorkerListenCmd&) { ++opened; });
    Model.OpenWorkerListenCmd(7);
    EXPECT_EQ(opened, 0);
    // Closing twice and opening once must be enough to listen again: the model keeps a set of ids,
    // not a count of closings.
    Model.CloseWorkerListenCmd(7);
    Model.CloseWorkerListenCmd(7);
    EXPECT_FALSE(Model.GetWorkerIsListenCmd(7));
    Model.OpenWorkerListenCmd(7);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(Model.GetWorkerIsListenCmd(7));
}

} // namespace
} // namespace Q7::ScriptGame::City
