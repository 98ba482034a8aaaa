/*
 * Queues model loads by priority and works through them in Update within a time budget per call.
 * The list holds the order, while `mContainedTasks` maps each task id to its list node, so that
 * cancelling needs no search; both must change together. List nodes are borrowed from a shared
 * pool and go back to it after use.
 */
#include "map/loading/ModelLoadingTaskManager.h"

#include "core/log/D.h"
#include "map/core/Map.h"
#include "map/models/ModelBase.h"
#include "map/objects/BaseObject.h"

#include <mutex>

namespace QEL::Map {
namespace {

/// Spare list nodes, shared by every manager, so that queuing allocates nothing once warm. Layers that load on the
/// loading thread may queue too, so the spares are locked.
struct Spares
{
    std::mutex lock;
    std::list<Ptr<ModelLoadingTask>> nodes;
};

Spares& NodePool()
{
    // Never deleted, so the pool is still there for managers that are destroyed while the program
    // exits.
    static auto* const pool = new Spares();
    return *pool;
}

} // namespace

void ModelLoadingTask::Load()
{
    // The object may have gone while the task waited; then nothing is loaded and the callback is
    // not called. A failed load does call it, with null and false.
    if (!mMap || !mMap->FindObject(mTaskID)) {
        return;
    }
    const Ptr<ModelBase> model = LoadImpl();
    if (mLoadFinishedCallback) {
        mLoadFinishedCallback(model, model != nullptr);
    }
}

ModelLoadingTaskManager::List::iterator ModelLoadingTaskManager::Insert(List::iterator before,
                                                                        const Ptr<ModelLoadingTask>& task)
{
    Spares& pool = NodePool();
    std::lock_guard lock(pool.lock);
    if (pool.nodes.empty()) {
        pool.nodes.emplace_back();
    }
    // Splicing moves the node itself without a copy, so iterators to it, such as those in
    // `mContainedTasks`, stay valid.
    mTasks.splice(before, pool.nodes, pool.nodes.begin());
    List::iterator node = std::prev(before);
    *node = task;
    return node;
}

void ModelLoadingTaskManager::Erase(List::iterator node)
{
    *node = nullptr;
    // The node was emptied first, so that a spare does not keep a finished task alive.
    Spares& pool = NodePool();
    std::lock_guard lock(pool.lock);
    pool.nodes.splice(pool.nodes.end(), mTasks, node);
}

bool ModelLoadingTaskManager::AddTask(const Ptr<ModelLoadingTask>& task)
{
    // The task already queued under this id stays, with its own priority; the new one is turned
    // away.
    if (mContainedTasks.contains(task->id())) {
        task->OnDestroy();
        return false;
    }
    auto before = mTasks.begin();
    // Lower numbers load first, and a new task goes ahead of its equals: 2 added to 1, 2, 3 lands
    // right after the 1.
    while (before != mTasks.end() && (*before)->priority() < task->priority()) {
        ++before;
    }
    mContainedTasks[task->id()] = Insert(before, task);
    return true;
}

void ModelLoadingTaskManager::CancelTask(int32_t taskID)
{
    const auto found = mContainedTasks.find(taskID);
    if (found == mContainedTasks.end()) {
        return;
    }
    const List::iterator node = found->second;
    // Holds the task, as Erase clears the node; OnDestroy then runs when the manager no longer
    // knows it.
    const Ptr<ModelLoadingTask> task = *node;
    mContainedTasks.erase(found);
    Erase(node);
    task->OnDestroy();
}

void ModelLoadingTaskManager::Update()
{
    double spent = 0;
    int32_t count = 1;
    while (!mTasks.empty()) {
        mStopWatch.Start();
        const Ptr<ModelLoadingTask> task = mTasks.front();
        // Taken off before loading, so that the callback can queue the same id again; such a task
        // may still run in this call.
        mContainedTasks.erase(task->id());
        Erase(mTasks.begin());
        try {
            task->Load();
        } catch (...) {
            D::Exception("a map model failed to load");
        }
        spent += mStopWatch.Stop();
        // Both limits must be met: with a threshold of 5 ms, a minimum of 3 and loads of 4 ms, it
        // goes on at 8 ms after two and stops at 12 ms after three. Failed loads count too.
        if (spent >= mLoadTimeMSThresholdForOneFrame && count >= mMinimumLoadObjectCountOneFrame) {
            break;
        }
        ++count;
    }
}

} // namespace QEL::Map
