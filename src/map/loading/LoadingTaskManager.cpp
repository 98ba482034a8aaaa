/*
 * Runs loading tasks on one background thread, or directly in AddTask while no thread runs.
 * AddTask pushes onto a locked list and wakes the worker, which takes tasks from its end. Stop
 * empties the list and takes the thread out of the shared state in one locked step, so later tasks
 * run at their caller.
 */
#include "map/loading/LoadingTaskManager.h"

#include "base/object/Immortal.h"
#include "core/log/D.h"
#include "engine/loop/FrameLoop.h"
#include "map/core/MapThreads.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace QEL::Map {
namespace {

struct Worker
{
    std::mutex Lock;
    std::condition_variable_any Wake;
    std::vector<Ptr<LoadingTaskManager::LoadingTask>> Tasks;
    std::jthread Thread;
    bool ShutdownHooked = false;
};

Worker& TheWorker()
{
    return Immortal<Worker>();
}

void Update(const std::stop_token& stop)
{
    NameMapThread("tasks");
    Worker& worker = TheWorker();
    while (true) {
        Ptr<LoadingTaskManager::LoadingTask> task;
        {
            std::unique_lock lock(worker.Lock);
            // The wait returns false only when a stop is requested and the list is empty. That is
            // why Stop clears the list before it requests the stop.
            if (!worker.Wake.wait(lock, stop, [&] { return !worker.Tasks.empty(); })) {
                return;
            }
            // Taking from the back makes the newest first: A, B, C queued together run as C, B, A.
            task = std::move(worker.Tasks.back());
            worker.Tasks.pop_back();
        }
        // Runs outside the lock, so a task may add others. An exception that left the thread
        // function would end the program.
        try {
            task->Run();
        } catch (...) {
            D::Exception("a map loading task failed");
        }
    }
}

} // namespace

void LoadingTaskManager::Init()
{
    Worker& worker = TheWorker();
    if (worker.Thread.joinable()) {
        return;
    }
    // The flag outlives Stop, so starting again does not hook the shutdown twice.
    if (!worker.ShutdownHooked) {
        worker.ShutdownHooked = true;
        FrameLoop::On(FramePhase::Shutdown).Add(&LoadingTaskManager::Stop);
    }
    worker.Thread = std::jthread(Update);
}

bool LoadingTaskManager::IsStarted()
{
    return TheWorker().Thread.joinable();
}

void LoadingTaskManager::AddTask(Ptr<LoadingTask> task)
{
    Worker& worker = TheWorker();
    {
        std::lock_guard lock(worker.Lock);
        if (worker.Thread.joinable()) {
            worker.Tasks.push_back(std::move(task));
            worker.Wake.notify_one();
            return;
        }
    }
    // Reached with the lock released, since a task that adds another would otherwise lock the same
    // mutex twice.
    task->Run();
}

size_t LoadingTaskManager::PendingCount()
{
    Worker& worker = TheWorker();
    std::lock_guard lock(worker.Lock);
    // A task already running is not counted, as it left the list before its run.
    return worker.Tasks.size();
}

void LoadingTaskManager::Stop()
{
    Worker& worker = TheWorker();
    std::jthread thread;
    {
        std::lock_guard lock(worker.Lock);
        worker.Tasks.clear();
        thread = std::move(worker.Thread);
    }
    if (thread.joinable()) {
        thread.request_stop();
        // Joins without the lock, which the worker needs to wake from its wait; a task in progress
        // is finished first.
        thread.join();
    }
}

} // namespace QEL::Map
