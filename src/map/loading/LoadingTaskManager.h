#pragma once

#include "base/object/Callback.h"
#include "map/Fwd.h"

namespace QEL::Map {

/// The one worker thread that reads the tile data of layers while a map loads in the background. Tasks run one at a
/// time, the newest first. Before `Init` a task runs at once on the caller's thread, so synchronous loads take the same
/// path. Any thread may add tasks; `Init`, `Stop` and `Reset` belong to the main thread.
class LoadingTaskManager
{
public:
    /// One piece of loading work, run on the worker.
    class LoadingTask : public Object
    {
    public:
        explicit LoadingTask(Action<> action) : mAction(std::move(action)) {}

        void Run() { mAction(); }

    private:
        Action<> mAction;
    };

    /// Starts the worker, once. It sleeps while there is nothing to do and lives until `Stop` or the engine's end.
    static void Init();
    static bool IsStarted();
    /// Queues the task when the worker runs, else runs it inside the call (its errors then reach the caller).
    static void AddTask(Ptr<LoadingTask> task);
    /// How many tasks wait.
    static size_t PendingCount();
    /// Drops the waiting tasks, ends the worker and joins it; the next `Init` starts a new one.
    static void Stop();
};

} // namespace QEL::Map
