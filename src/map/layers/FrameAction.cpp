/*
 * Spreads work over frames by running queued actions in small steps until a time budget is spent.
 * Update goes through the queues in index order, and Execute steps the action at the head of each
 * one. An action may hold children, which it steps one after another before it counts as finished.
 * List nodes are spliced between a shared pool and the queues, so the iterators kept in the key
 * map stay valid as nodes move.
 */
#include "map/layers/FrameAction.h"

#include "core/log/D.h"
#include "map/module/MapModule.h"

namespace QEL::Map {
namespace {

constexpr size_t kInitialNodeCount = 1000;

/// The free nodes of every queue. A node moves between it and a queue's list without being allocated again.
std::list<Ptr<FrameAction>>& NodePool()
{
    static std::list<Ptr<FrameAction>> pool(kInitialNodeCount);
    return pool;
}

} // namespace

// ---- FrameAction

bool FrameAction::Do()
{
    const auto count = static_cast<int32_t>(childActions.size());
    if (count == 0) {
        DoImpl();
        // DoImpl may have added children; they are stepped from the next call on.
        if (childActions.empty()) {
            return true;
        }
        nextExecutingChildActionIndex = 0;
        return false;
    }
    if (nextExecutingChildActionIndex < 0) {
        DoImpl();
        nextExecutingChildActionIndex = 0;
        return false;
    }
    // Reached when a completed action is run again: the last pass is closed and a new one starts
    // with the action's own step.
    if (nextExecutingChildActionIndex >= count) {
        OnFinish();
        nextExecutingChildActionIndex = 0;
        DoImpl();
    } else if (isEnabled()) {
        // Held here: the child's step may change the list.
        const Ptr<FrameAction> child = childActions[static_cast<size_t>(nextExecutingChildActionIndex)];
        if (child->Do()) {
            ++nextExecutingChildActionIndex;
        }
    }
    // The size is read again because the step may have changed the list. A disabled action ends
    // here with its remaining children not run.
    if (nextExecutingChildActionIndex >= static_cast<int32_t>(childActions.size())) {
        return true;
    }
    return !isEnabled();
}

void FrameAction::OnDestroy()
{
    // The children are moved out first, so that a child's teardown cannot disturb this loop by
    // changing the list. The action's own cleanup comes after theirs.
    const std::vector<Ptr<FrameAction>> children = std::move(childActions);
    childActions.clear();
    for (const Ptr<FrameAction>& child : children) {
        child->OnDestroy();
    }
    nextExecutingChildActionIndex = -1;
    OnDestroyImpl();
}

// ---- FrameActionQueue

FrameActionQueue::~FrameActionQueue()
{
    // Emptied before going back, so that pooled nodes keep no action alive.
    for (Ptr<FrameAction>& action : mActions) {
        action = nullptr;
    }
    NodePool().splice(NodePool().end(), mActions);
}

// The node is still in the pool on return. The caller must splice it out before another is taken,
// or both would get the same one.
FrameActionQueue::Node FrameActionQueue::TakeNode(const Ptr<FrameAction>& action)
{
    std::list<Ptr<FrameAction>>& pool = NodePool();
    if (pool.empty()) {
        pool.emplace_back();
    }
    const Node node = std::prev(pool.end());
    *node = action;
    return node;
}

void FrameActionQueue::ReturnNode(Node node)
{
    *node = nullptr;
    NodePool().splice(NodePool().end(), mActions, node);
}

void FrameActionQueue::AddAction(const Ptr<FrameAction>& action, bool addFirst)
{
    if (!action) {
        return;
    }
    const Node node = TakeNode(action);
    mActions.splice(addFirst ? mActions.begin() : mActions.end(), NodePool(), node);
    mActionMap[action->key()] = node;
}

bool FrameActionQueue::RemoveAction(int64_t key)
{
    const auto found = mActionMap.find(key);
    if (found == mActionMap.end()) {
        return false;
    }
    const Node node = found->second;
    mActionMap.erase(found);
    // Holds the action past the emptying of its node, for the OnDestroy below.
    const Ptr<FrameAction> action = *node;
    if (mHasRunningNode && node == mRunningNode) {
        // The action removed itself, or was removed by the work of its step: the manager lets the node go after it.
        mRunningNodeRemoved = true;
    } else {
        ReturnNode(node);
    }
    action->OnDestroy();
    return true;
}

bool FrameActionQueue::RemoveActionsOfType(FrameActionType type)
{
    // Keys are gathered first because RemoveAction takes nodes out of the list being walked.
    // Running actions are left in place.
    std::vector<int64_t> keys;
    for (auto node = mActions.rbegin(); node != mActions.rend(); ++node) {
        const FrameAction& action = **node;
        if (action.type() == type && !action.IsRunning()) {
            keys.push_back(action.key());
        }
    }
    bool removed = false;
    for (const int64_t key : keys) {
        removed = RemoveAction(key) || removed;
    }
    return removed;
}

void FrameActionQueue::ReleaseAction(Node node)
{
    const Ptr<FrameAction> action = *node;
    const auto found = mActionMap.find(action->key());
    // A later action with the same key may have taken over the entry, which must then stay.
    if (found != mActionMap.end() && found->second == node) {
        mActionMap.erase(found);
    }
    // The node is still in the list when it is handed back: it is moved to the pool in one piece.
    ReturnNode(node);
    action->OnDestroy();
}

// ---- FrameActionManager

FrameActionManager::FrameActionManager(bool /*editorMode*/)
    : mOneFrameMaxExecuteTime(static_cast<double>(MapModule::frameActionMaxExecuteTime()) / 1000.0)
{}

// A known name gives back its existing index. New queues go to the end and so run after the
// earlier ones.
int FrameActionManager::AddQueue(const std::string& debugName)
{
    for (size_t i = 0; i < mActionQueues.size(); ++i) {
        if (mActionQueues[i]->debugName == debugName) {
            return static_cast<int>(i);
        }
    }
    mActionQueues.push_back(std::make_unique<FrameActionQueue>(debugName));
    return static_cast<int>(mActionQueues.size()) - 1;
}

void FrameActionManager::AddAction(int queueIndex, const Ptr<FrameAction>& action, bool addFirst)
{
    queue(queueIndex).AddAction(action, addFirst);
    Refresh();
}

bool FrameActionManager::RemoveAction(int queueIndex, int64_t key)
{
    Refresh();
    return queue(queueIndex).RemoveAction(key);
}

bool FrameActionManager::RemoveActionsOfType(int queueIndex, FrameActionType type)
{
    const bool removed = queue(queueIndex).RemoveActionsOfType(type);
    Refresh();
    return removed;
}

void FrameActionManager::Refresh()
{
    if (mDebugger) {
        mDebugger->Refresh();
    }
}

// Returns true when the budget is spent, which ends the frame's work, and false when this queue
// has nothing more to run now. An unfinished action stays at the head and is stepped again while
// time remains.
bool FrameActionManager::Execute(int index)
{
    FrameActionQueue& q = queue(index);
    while (!q.mActions.empty()) {
        const FrameActionQueue::Node node = q.mActions.begin();
        const Ptr<FrameAction> action = *node;
        // A kept action that already completed in this frame has come round to the head; without
        // this stop it would run over and over until the budget was gone.
        if (action->executeTimeStamp == mCurrentTimeStamp) {
            return false;
        }
        q.mRunningNode = node;
        q.mHasRunningNode = true;
        q.mRunningNodeRemoved = false;
        // Stays true when Do throws, so the action leaves the head as a finished one does.
        bool finished = true;
        try {
            finished = action->Do();
        } catch (...) {
            // Left at the head it would throw again every frame and hold up every queue after it.
            D::Exception("while running a frame action of the queue " + q.debugName);
        }
        q.mHasRunningNode = false;
        ++mExecutedActionCount;
        if (q.mRunningNodeRemoved) {
            // Already destroyed by its removal.
            q.ReturnNode(node);
        } else if (finished) {
            if (action->keepAlive()) {
                q.mActions.splice(q.mActions.end(), q.mActions, node);
                action->executeTimeStamp = mCurrentTimeStamp;
            } else {
                q.ReleaseAction(node);
            }
        }
        // Checked after the step, so a step is not cut short and at least one runs even with a
        // budget of zero.
        const double elapsed = mStopWatch.elapsedSeconds();
        if (mOneFrameMaxExecuteTime <= elapsed) {
            mThisFrameElapsedSeconds = elapsed;
            return true;
        }
    }
    return false;
}

void FrameActionManager::Update()
{
    mStopWatch.Start();
    mExecutedActionCount = 0;
    for (int i = 0; i < queueCount(); ++i) {
        if (Execute(i)) {
            break;
        }
    }
    Refresh();
    // Moving the stamp on lets kept actions run again in the next frame.
    ++mCurrentTimeStamp;
    OnUpdateEvent.Invoke();
}

} // namespace QEL::Map
