/*
 * Moves a node through start, update and end, calling its hooks under Guarded. A halted tree makes
 * nodes answer Running, so parents do not take an interrupted tick for a result.
 */
#include "engine/trees/TreeNode.h"

#include "base/log/Log.h"
#include "engine/trees/BehaviourTree.h"

namespace engine {

void TreeNode::Wake()
{
    Guarded([this] { OnAwake(); });
}

TaskStatus TreeNode::Tick()
{
    if (IsHalted()) {
        return TaskStatus::Running;
    }
    // Stays Failure if a hook throws before Advance has answered.
    TaskStatus result = TaskStatus::Failure;
    Guarded([&] {
        if (m_Status != TaskStatus::Running) {
            m_Status = TaskStatus::Running;
            Begin();
        }
        // Asked again because OnStart may have disabled the tree.
        if (!IsHalted()) {
            result = Advance();
        }
    });
    // A tree that was disabled meanwhile aborts its running nodes once the tick has unwound.
    if (result == TaskStatus::Running || IsHalted()) {
        return TaskStatus::Running;
    }
    End(result == TaskStatus::Success ? TaskStatus::Success : TaskStatus::Failure);
    return m_Status;
}

void TreeNode::End(TaskStatus result)
{
    if (m_Status == TaskStatus::Running) {
        // Set before OnEnd, so the hook can read the result and a second End does nothing.
        m_Status = result;
        Guarded([this] { OnEnd(); });
    }
}

bool TreeNode::IsHalted() const
{
    return !m_Tree->IsEnabled();
}

} // namespace engine
