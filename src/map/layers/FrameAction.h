#pragma once

#include "base/object/CallbackList.h"
#include "map/Fwd.h"
#include "map/loading/StopWatchWrapper.h"

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace QEL::Map {

/// The kinds of queued layer work; a queue removes the pending work of one kind at once.
enum class FrameActionType : int32_t
{
    AddTileObject = 0,
    AddTileObject2 = 1,
    RemoveTileObject = 2,
    RemoveTileObject2 = 3,
    UpdateTileObject = 4,
    UpdateTileObject2 = 5,
    UpdateTileObjects = 6,
    UpdateTileObjects2 = 7,
    UpdateTileObjectCull = 8,
    UpdateTileObjectCull2 = 9,
    CheckDecorationObjectOverlap = 10,
    CheckDecorationObjectOverlap2 = 11,
    SetGridObjectVisibility = 12,
    ShowFrontTile = 13,
    ShowFrontTile2 = 14,
    HideFrontTile = 15,
    HideFrontTile2 = 16,
    UpdateFrontLayerViewport = 17,
    UpdateFrontLayerViewport2 = 18,
    SetObjectActive = 19,
};

/// A small piece of layer work that runs in steps, a few per frame: first its own work, then its children one step
/// at a time. A kept-alive action goes back to the tail of its queue after each completion and runs again. Actions
/// are usually pooled by their family; `OnDestroyImpl` gives them back. Main thread.
class FrameAction : public Object
{
public:
    FrameAction() = default;

    /// Makes a pooled instance new again.
    void InitAction() { executeTimeStamp = -1; }
    void AddChildAction(const Ptr<FrameAction>& action) { childActions.push_back(action); }
    void AddChildActions(const std::vector<Ptr<FrameAction>>& actions)
    {
        childActions.insert(childActions.end(), actions.begin(), actions.end());
    }
    /// Some children ran and some are left.
    bool IsRunning() const
    {
        return nextExecutingChildActionIndex >= 0 &&
               nextExecutingChildActionIndex < static_cast<int32_t>(childActions.size());
    }

    /// One step; true once the action and all its children are done.
    bool Do();
    /// Destroys the children first, then the action itself.
    void OnDestroy();

    virtual bool isEnabled() const { return true; }
    virtual bool keepAlive() const { return false; }
    virtual int64_t key() const = 0;
    virtual FrameActionType type() const = 0;

    /// The id in the high 32 bits, the type in the low ones.
    static int64_t MakeKeyHelper(int32_t id, FrameActionType type)
    {
        return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(id)) << 32) |
               static_cast<int64_t>(static_cast<int32_t>(type));
    }

    /// The manager's frame at which a kept-alive action was last put back; -1 for none.
    int64_t executeTimeStamp = -1;
    std::vector<Ptr<FrameAction>> childActions;
    /// -1 until the first step.
    int32_t nextExecutingChildActionIndex = -1;

protected:
    virtual void OnDestroyImpl() = 0;
    virtual void DoImpl() = 0;
    /// A completed action is started again.
    virtual void OnFinish() {}
};

/// The actions of one name, in the order in which they run, and by key. Nodes of the list are reused across all
/// queues, so that queueing allocates nothing once the game runs. Main thread.
class FrameActionQueue
{
public:
    explicit FrameActionQueue(std::string debugName) : debugName(std::move(debugName)) {}
    ~FrameActionQueue();
    FrameActionQueue(const FrameActionQueue&) = delete;
    FrameActionQueue& operator=(const FrameActionQueue&) = delete;

    /// A second action of the same key is queued too, but only the later one is found by key.
    void AddAction(const Ptr<FrameAction>& action, bool addFirst);
    /// Destroys the action of the key and takes it out; false when none is queued.
    bool RemoveAction(int64_t key);
    /// Every action of the type that has not begun on its children; true when one was removed.
    bool RemoveActionsOfType(FrameActionType type);

    bool empty() const { return mActions.empty(); }
    size_t size() const { return mActions.size(); }
    bool Contains(int64_t key) const { return mActionMap.contains(key); }

    std::string debugName;

private:
    friend class FrameActionManager;
    using Node = std::list<Ptr<FrameAction>>::iterator;

    /// Destroys the action of a node that left the list and gives the node back.
    void ReleaseAction(Node node);
    Node TakeNode(const Ptr<FrameAction>& action);
    void ReturnNode(Node node);

    std::list<Ptr<FrameAction>> mActions;
    std::unordered_map<int64_t, Node> mActionMap;
    /// The head while its action runs a step; removing it then only marks it.
    std::list<Ptr<FrameAction>>::iterator mRunningNode;
    bool mHasRunningNode = false;
    bool mRunningNodeRemoved = false;
};

/// Watches the queues for a debugging view; nothing in the game attaches one.
class FrameActionDebugger : public Object
{
public:
    void Refresh() { RefreshEvent.Invoke(); }

    CallbackList<> RefreshEvent;
    std::vector<bool> queueFoldState;
};

/// The map's queues of layer work. Each frame runs the queues in the order in which they were added, a step at a time,
/// until the frame's budget is spent; the rest waits for the next frame. The budget is checked after each step, so a
/// frame runs at least one. Main thread.
class FrameActionManager
{
public:
    explicit FrameActionManager(bool editorMode = false);

    /// The index of the queue of that name, added when there is none.
    int AddQueue(const std::string& debugName);
    void AddAction(int queueIndex, const Ptr<FrameAction>& action, bool addFirst);
    bool RemoveAction(int queueIndex, int64_t key);
    bool RemoveActionsOfType(int queueIndex, FrameActionType type);
    void Refresh();
    /// Runs queue `index` until it is empty, waits at an action that already ran this frame, or the budget is spent;
    /// true for the budget.
    bool Execute(int index);
    void Update();

    static bool DoAction(FrameAction& action) { return action.Do(); }

    int queueCount() const { return static_cast<int>(mActionQueues.size()); }
    FrameActionQueue& queue(int index) { return *mActionQueues.at(static_cast<size_t>(index)); }
    /// The seconds of work a frame may take.
    double oneFrameMaxExecuteTime() const { return mOneFrameMaxExecuteTime; }
    void SetOneFrameMaxExecuteTime(double seconds) { mOneFrameMaxExecuteTime = seconds; }
    int64_t currentTimeStamp() const { return mCurrentTimeStamp; }
    int32_t executedActionCount() const { return mExecutedActionCount; }
    double thisFrameElapsedSeconds() const { return mThisFrameElapsedSeconds; }
    void SetDebugger(Ptr<FrameActionDebugger> debugger) { mDebugger = std::move(debugger); }

    CallbackList<> OnUpdateEvent;

private:
    std::vector<std::unique_ptr<FrameActionQueue>> mActionQueues;
    StopWatchWrapper mStopWatch;
    double mOneFrameMaxExecuteTime = 0;
    int64_t mCurrentTimeStamp = 0;
    Ptr<FrameActionDebugger> mDebugger;
    int32_t mExecutedActionCount = 0;
    double mThisFrameElapsedSeconds = 0;
};

} // namespace QEL::Map
