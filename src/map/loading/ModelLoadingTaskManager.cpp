#include "map/loading/ModelLoadingTaskManager.h"

#include "core/log/D.h"
#include "map/core/Map.h"
#include "map/models/ModelBase.h"
#include "map/objects/BaseObject.h"

namespace QEL::Map {
namespace {

/// Spare list nodes, shared by every manager, so that queuing allocates nothing once warm.
std::list<Ptr<ModelLoadingTask>>& NodePool()
{
    static auto* const pool = new std::list<Ptr<ModelLoadingTask>>();
    return *pool;
}

} // namespace

void ModelLoadingTask::Load()
{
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
    List& pool = NodePool();
    if (pool.empty()) {
        pool.emplace_back();
    }
    mTasks.splice(before, pool, pool.begin());
    List::iterator node = std::prev(before);
    *node = task;
    return node;
}

void ModelLoadingTaskManager::Erase(List::iterator node)
{
    *node = nullptr;
    NodePool().splice(NodePool().end(), mTasks, node);
}

bool ModelLoadingTaskManager::AddTask(const Ptr<ModelLoadingTask>& task)
{
    if (mContainedTasks.contains(task->id())) {
        task->OnDestroy();
        return false;
    }
    auto before = mTasks.begin();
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
        mContainedTasks.erase(task->id());
        Erase(mTasks.begin());
        try {
            task->Load();
        } catch (...) {
            D::Exception("a map model failed to load");
        }
        spent += mStopWatch.Stop();
        if (spent >= mLoadTimeMSThresholdForOneFrame && count >= mMinimumLoadObjectCountOneFrame) {
            break;
        }
        ++count;
    }
}

} // namespace QEL::Map
