/*
 * Exercises the map code's task queue, locked object pool, culling and culling worker with real
 * threads and small hand-placed scenes. Tile tasks go to a static queue that runs them in the
 * caller until Init and on a worker from then until Stop. Culling objects get an id and a first
 * visibility when registered, and later view updates report only changes, through each object's
 * callback. The worker does the same comparison but hands back lists of ids, and the callbacks
 * wait until NotifyVisibilityChange is called. Tests that share data with a thread use latches,
 * locks or a join before they read it.
 */
#include "map/core/Map.h"
#include "map/layers/CullManager.h"
#include "map/loading/LoadingTaskManager.h"
#include "map/loading/MapBackgroundOperationThread.h"
#include "map/utils/ObjectPool.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <thread>

namespace QEL::Map {
namespace {

class MapWorkers : public test::CoreTest
{
public:
    void TearDown() override
    {
        // The task manager is static, so a worker started by a test would outlive it. Noted tasks
        // point into the fixture, so the worker has to stop before the fixture goes away.
        LoadingTaskManager::Stop();
        CoreTest::TearDown();
    }

    // The task keeps a raw pointer to the fixture and may run on the worker or in the caller,
    // hence the lock around the push.
    Ptr<LoadingTaskManager::LoadingTask> Note(int value)
    {
        return New<LoadingTaskManager::LoadingTask>([this, value] {
            std::lock_guard lock(Lock);
            Ran.push_back(value);
        });
    }

    // Returns a copy made under the lock, so a matcher never walks the vector while the worker
    // appends to it.
    std::vector<int> RanSoFar()
    {
        std::lock_guard lock(Lock);
        return Ran;
    }

    std::mutex Lock;
    std::vector<int> Ran;
};

TEST_F(MapWorkers, TileTasksRunInlineBeforeTheWorkerAndNewestFirstOnIt)
{
    LoadingTaskManager::AddTask(Note(0));
    EXPECT_THAT(RanSoFar(), testing::ElementsAre(0));

    LoadingTaskManager::Init();
    // A second Init must not add a second worker. One would take tasks while the first is held,
    // and both the pending count and the order below would change.
    LoadingTaskManager::Init();
    // The worker is held inside a first task, so the next three wait together.
    std::latch started(1);
    std::latch release(1);
    LoadingTaskManager::AddTask(New<LoadingTaskManager::LoadingTask>([&] {
        started.count_down();
        release.wait();
    }));
    // Without this wait the worker could still be idle when the later tasks arrive. Newest first
    // would then let one of them overtake the blocking task.
    started.wait();
    LoadingTaskManager::AddTask(Note(1));
    LoadingTaskManager::AddTask(New<LoadingTaskManager::LoadingTask>([] { throw std::runtime_error("bad tile"); }));
    LoadingTaskManager::AddTask(Note(2));
    LoadingTaskManager::AddTask(Note(3));
    // Notes 1, 2 and 3 and the throwing task are waiting; the task already running is not counted.
    EXPECT_EQ(LoadingTaskManager::PendingCount(), 4u);
    // Announced before the release, because the worker may log the error as soon as it is let go.
    test::ExpectError("bad tile");
    release.count_down();
    // The worker takes 3, 2, the throwing task and then 1. Together with the early 0 that makes
    // four values, so reaching four also shows that the worker survived the exception.
    PumpUntil([&] { return RanSoFar().size() == 4; });
    // A task that throws is logged, and the ones after it still run.
    EXPECT_THAT(RanSoFar(), testing::ElementsAre(0, 3, 2, 1));

    LoadingTaskManager::Stop();
    EXPECT_FALSE(LoadingTaskManager::IsStarted());
    // With the worker stopped the task runs inside AddTask again, so the result is checked without
    // pumping.
    LoadingTaskManager::AddTask(Note(4));
    EXPECT_THAT(RanSoFar(), testing::ElementsAre(0, 3, 2, 1, 4));
}

/// Something that knows whether two users hold it at once.
struct Pooled : Object
{
    std::atomic<bool> inUse = false;
};

TEST(MapLockedPool, TwoThreadsNeverGetTheSameObjectAtOnce)
{
    LockedObjectPool<Ptr<Pooled>> pool(4, [] { return New<Pooled>(); });
    std::atomic<int> clashes = 0;
    const auto use = [&] {
        for (int i = 0; i < 20000; ++i) {
            Ptr<Pooled> object = pool.Require();
            // The exchange sets the flag and returns its old value in one step. Getting true back
            // means the other thread holds this object now.
            if (object->inUse.exchange(true)) {
                ++clashes;
            }
            // Cleared before the release: afterwards the other thread may already own the object,
            // and a stale flag would count as a clash.
            object->inUse = false;
            pool.Release(std::move(object));
        }
    };
    std::jthread other(use);
    use();
    other.join();
    EXPECT_EQ(clashes, 0);
    // Each of the two threads holds one object at a time, so no more than two can come back to the
    // pool.
    EXPECT_LE(pool.freeCount(), 2u);
}

class CountingCull : public test::CoreTest
{
public:
    Ptr<CullManager> Manager = New<CullManager>();
    // Changes has no lock: the callbacks are expected only on the thread that runs the test.
    std::vector<std::pair<int64_t, bool>> Changes;

    CullManager::VisibilityChangeCallback Record()
    {
        return [this](int64_t id, const Ptr<Object>&, bool visible) { Changes.emplace_back(id, visible); };
    }
};

TEST_F(CountingCull, ObjectsAreToldWhenTheyEnterAndLeaveTheView)
{
    const Ptr<Map> map = New<Map>("cull", nullptr);
    map->originalViewport = {0, 0, 100, 100};
    Manager->Init(map, Vector3::Zero, 80, 800, 800, 0, false, CullManager::CreateObjectPool(16));

    // Starts as true so that the false below is proof that a rejected registration writes it.
    bool visible = true;
    test::ExpectError("invalid coordinate 800_10");
    // The field covers 0 up to but not including 800 on each axis, so 800 and -1 are the nearest
    // whole numbers outside. Id 0 means that nothing was registered.
    EXPECT_EQ(Manager->RegisterCircle(5, 800, 10, Record(), nullptr, visible), 0);
    EXPECT_FALSE(visible);
    test::ExpectError("invalid coordinate -1_10");
    EXPECT_EQ(Manager->RegisterCircle(5, -1, 10, Record(), nullptr, visible), 0);

    const int64_t near = Manager->RegisterCircle(5, 50, 50, Record(), nullptr, visible);
    EXPECT_TRUE(visible);
    const int64_t far = Manager->RegisterCircle(5, 500, 500, Record(), nullptr, visible);
    EXPECT_FALSE(visible);
    // Lies just right of a view ending at x = 100, and comes into sight once the view reaches x =
    // 110.
    const int64_t edge = Manager->RegisterRectangle(10, 10, 115, 50, Record(), nullptr, visible);
    EXPECT_FALSE(visible);
    EXPECT_TRUE(Changes.empty());

    Manager->UpdateViewport({0, 0, 100, 100});
    EXPECT_TRUE(Changes.empty());
    // The rectangle is outside both the old and the new view, so it is not reported.
    Manager->UpdateViewport({460, 460, 100, 100});
    EXPECT_THAT(Changes, testing::UnorderedElementsAre(std::pair(near, false), std::pair(far, true)));
    Changes.clear();
    Manager->UpdateViewport({10, 0, 100, 100});
    EXPECT_THAT(Changes,
                testing::UnorderedElementsAre(std::pair(near, true), std::pair(far, false), std::pair(edge, true)));

    // A callback may unregister an object later in its own cell: that one is no longer told.
    Changes.clear();
    EXPECT_TRUE(Manager->UnregisterCullObject(edge));
    EXPECT_FALSE(Manager->UnregisterCullObject(edge));
    EXPECT_FALSE(Manager->UnregisterCullObject(0));
    // Captured by reference because the id exists only after the second registration. Registering
    // calls no callback, so the first one cannot run while this is still 0.
    int64_t victim = 0;
    Manager->RegisterCircle(
        5, 60, 60, [&](int64_t, const Ptr<Object>&, bool) { Manager->UnregisterCullObject(victim); }, nullptr, visible);
    victim = Manager->RegisterCircle(5, 70, 70, Record(), nullptr, visible);
    // Both new circles leave the view, but the first one's callback removes the second before its
    // turn. The far object was hidden already, which leaves only the near one to report.
    Manager->UpdateViewport({600, 600, 100, 100});
    EXPECT_THAT(Changes, testing::ElementsAre(std::pair(near, false)));
    EXPECT_FALSE(Manager->IsCullObjectRegistered(victim));
}

TEST_F(CountingCull, AnObjectRegisteredBetweenUpdatesIsSettledByTheNextWhereverItLies)
{
    const Ptr<Map> map = New<Map>("cull", nullptr);
    Manager->Init(map, Vector3::Zero, 80, 800, 800, 0, false, CullManager::CreateObjectPool(16));
    bool visible = false;
    map->originalViewport = {0, 0, 800, 800};
    Manager->RegisterCircle(5, 10, 10, Record(), nullptr, visible);
    Manager->UpdateViewport({0, 0, 800, 800});

    // The map's view of the moment differs from the view by which the cells were last switched: here the object's
    // cell is on as a whole and is not looked at again.
    map->originalViewport = {0, 0, 10, 10};
    // Judged against the map's 10 by 10 view the circle is hidden, while its cell was switched on
    // by the 800 by 800 update.
    const int64_t inWholeCell = Manager->RegisterCircle(5, 400, 400, Record(), nullptr, visible);
    EXPECT_FALSE(visible);
    Manager->UpdateViewport({0, 0, 800, 800});
    EXPECT_THAT(Changes, testing::ElementsAre(std::pair(inWholeCell, true)));

    // Here it lies outside the last view and the next one alike.
    Manager->UpdateViewport({0, 0, 200, 200});
    map->originalViewport = {700, 700, 100, 100};
    const int64_t leftBehind = Manager->RegisterCircle(5, 750, 750, Record(), nullptr, visible);
    EXPECT_TRUE(visible);
    Changes.clear();
    // The object at 750 was registered as shown, so it must be told although neither update ever
    // reached it.
    Manager->UpdateViewport({0, 0, 210, 200});
    EXPECT_THAT(Changes, testing::ElementsAre(std::pair(leftBehind, false)));
}

TEST_F(CountingCull, AnObjectRegisteredWithItsOwnersStateIsToldOnlyWhenTheViewChangesIt)
{
    const Ptr<Map> map = New<Map>("cull", nullptr);
    Manager->Init(map, Vector3::Zero, 80, 800, 800, 0, false, CullManager::CreateObjectPool(16));
    map->originalViewport = {0, 0, 100, 100};
    Manager->UpdateViewport({0, 0, 100, 100});

    // The owner judged these against a larger view than the map's plain one: the first is shown although the plain
    // view misses it, the second hidden although the plain view holds it.
    const int64_t shownByOwner = Manager->RegisterRectangleWithState(5, 5, 150, 50, Record(), nullptr, true);
    const int64_t hiddenByOwner = Manager->RegisterRectangleWithState(5, 5, 50, 50, Record(), nullptr, false);
    ASSERT_NE(shownByOwner, 0);
    test::ExpectError("invalid coordinate 900_50");
    EXPECT_EQ(Manager->RegisterRectangleWithState(5, 5, 900, 50, Record(), nullptr, true), 0);

    // The next update settles both against its own view, and says so.
    Manager->UpdateViewport({0, 0, 100, 101});
    EXPECT_THAT(Changes, testing::UnorderedElementsAre(std::pair(shownByOwner, false), std::pair(hiddenByOwner, true)));
    Changes.clear();
    // The view now spans x from 100 to 200, which holds the rectangle at 150 and misses the one at
    // 50, so both flip back.
    Manager->UpdateViewport({100, 0, 100, 100});
    EXPECT_THAT(Changes, testing::UnorderedElementsAre(std::pair(shownByOwner, true), std::pair(hiddenByOwner, false)));
}

TEST_F(CountingCull, TheWorkerListsTheChangesOldestRequestFirstAndEndsJoined)
{
    const Ptr<Map> map = New<Map>("cull", nullptr);
    map->originalViewport = {0, 0, 100, 100};
    Manager->Init(map, Vector3::Zero, 80, 800, 800, 0, false, CullManager::CreateObjectPool(16));
    bool visible = false;
    const int64_t near = Manager->RegisterCircle(5, 50, 50, Record(), nullptr, visible);
    const int64_t far = Manager->RegisterCircle(5, 500, 500, Record(), nullptr, visible);

    MapBackgroundOperationThread worker;
    worker.Start();
    std::mutex lock;
    std::vector<std::vector<int64_t>> shown;
    std::vector<std::vector<int64_t>> hidden;
    // The callback writes to locals by reference, so the worker has to be finished with every
    // request before they go out of scope.
    const auto request = [&](Rect viewport) {
        RequestUpdateCullManagerData data;
        data.cullManager = Manager;
        data.viewport = viewport;
        data.onCullingFinish = [&](const std::vector<int64_t>& becomeVisible,
                                   const std::vector<int64_t>& becomeInvisible) {
            std::lock_guard guard(lock);
            shown.push_back(becomeVisible);
            hidden.push_back(becomeInvisible);
        };
        worker.AddRequest(std::move(data));
    };
    // The first view matches the state at registration and yields two empty lists. The second
    // swaps near for far and the third swaps them back, so the position of each entry reveals the
    // order of processing.
    request({0, 0, 100, 100});
    request({460, 460, 100, 100});
    request({10, 0, 100, 100});
    PumpUntil([&] {
        std::lock_guard guard(lock);
        return shown.size() == 3;
    });
    // After this the lists are read without the lock, which relies on the worker having ended.
    worker.Stop();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_THAT(shown, testing::ElementsAre(testing::IsEmpty(), testing::ElementsAre(far), testing::ElementsAre(near)));
    EXPECT_THAT(hidden,
                testing::ElementsAre(testing::IsEmpty(), testing::ElementsAre(near), testing::ElementsAre(far)));
    // No callback ran on the worker; the main thread tells the owners afterwards.
    EXPECT_TRUE(Changes.empty());
    Manager->NotifyVisibilityChange(&shown[2], true);
    EXPECT_THAT(Changes, testing::ElementsAre(std::pair(near, true)));
}

} // namespace
} // namespace QEL::Map
