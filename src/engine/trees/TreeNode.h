#pragma once

#include "base/object/Ref.h"
#include "engine/Fwd.h"
#include "engine/trees/TaskStatus.h"

#include <string>

namespace engine {

class BehaviourTree;

/// One step of a behaviour tree. Actions and conditions derive from it, override the hooks and register with
/// `Reflect<T, TreeNode>`. Fields keep their values between starts. Main thread only.
///
/// The hooks are public so that a node can drive another that it holds in a `Ptr` field, outside the tree proper.
/// The tree binds the `Shared` fields of such a node, and leaves all its hooks to the holder.
class TreeNode : public Object
{
public:
    /// The name of its type, unless content gave it another.
    std::string FriendlyName;

    Ref<BehaviourTree> Tree() const { return m_Tree; }
    /// In `OnEnd` this is the result already: Failure after an abort.
    TaskStatus Status() const { return m_Status; }

    /// Once, before the tree first runs; its initial variables are set by then.
    virtual void OnAwake() {}
    /// At each start, in the same tick as the first update.
    virtual void OnStart() {}
    virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
    virtual void OnEnd() {}

protected:
    TreeNode() = default;

private:
    friend class BehaviourTree;
    friend class ParentNode;

    virtual void Wake();
    /// Starts the node unless it is running, and runs it for one tick. A hook that throws fails the node.
    TaskStatus Tick();
    virtual void Begin() { OnStart(); }
    virtual TaskStatus Advance() { return OnUpdate(); }
    /// Ends a running node, after whatever still runs below it.
    virtual void End(TaskStatus result);
    bool IsHalted() const;

    Ref<BehaviourTree> m_Tree;
    TaskStatus m_Status = TaskStatus::Inactive;
};

} // namespace engine
