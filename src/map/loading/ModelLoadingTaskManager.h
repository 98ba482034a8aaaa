#pragma once

#include "map/Fwd.h"
#include "map/loading/StopWatchWrapper.h"

#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>

namespace QEL::Map {

class Map;
class ModelBase;

/// The loading of one map object's model, queued until the frame has time for it. Main thread.
class ModelLoadingTask : public Object
{
public:
    using FinishedCallback = std::function<void(const Ptr<ModelBase>& model, bool succeeded)>;

    /// Makes the model when the map still has the object; else nothing.
    void Load();
    int32_t id() const { return mTaskID; }
    float priority() const { return mPriority; }

    /// Subclasses give themselves back to their pools.
    virtual void OnDestroy() {}

protected:
    void Set(const Ref<Map>& map, int32_t taskID, float priority, FinishedCallback onFinished)
    {
        mMap = map;
        mTaskID = taskID;
        mPriority = priority;
        mLoadFinishedCallback = std::move(onFinished);
    }
    /// The model, or none.
    virtual Ptr<ModelBase> LoadImpl() = 0;

    FinishedCallback mLoadFinishedCallback;
    int32_t mTaskID = 0;
    float mPriority = 0;
    Ref<Map> mMap;
};

/// Model loading tasks by priority, lowest first and among equals the newest first, run each frame until 2 ms have
/// gone, at least one. A task id is queued once. Main thread.
class ModelLoadingTaskManager
{
public:
    /// False, after destroying the new task, when its id is queued already.
    bool AddTask(const Ptr<ModelLoadingTask>& task);
    bool ContainsTask(int32_t taskID) const { return mContainedTasks.contains(taskID); }
    void CancelTask(int32_t taskID);
    void Update();

    size_t taskCount() const { return mTasks.size(); }

    double mLoadTimeMSThresholdForOneFrame = 0.002;
    int32_t mMinimumLoadObjectCountOneFrame = 1;

private:
    using List = std::list<Ptr<ModelLoadingTask>>;

    /// Takes a node from the shared pool of nodes.
    List::iterator Insert(List::iterator before, const Ptr<ModelLoadingTask>& task);
    /// Gives the node back to the pool.
    void Erase(List::iterator node);

    StopWatchWrapper mStopWatch;
    List mTasks;
    std::unordered_map<int32_t, List::iterator> mContainedTasks;
};

} // namespace QEL::Map
