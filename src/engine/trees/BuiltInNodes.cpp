/*
 * Decides, tick by tick, which children the built-in nodes run, when a repeat stops and when a
 * wait is over.
 */
#include "engine/trees/BuiltInNodes.h"

#include "engine/loop/Time.h"

namespace engine {

TaskStatus SerialNode::RunChildren()
{
    // m_Current outlives the tick: a sequence whose second child is Running resumes at index 1,
    // without running the first again.
    for (; m_Current < Children.size(); ++m_Current) {
        const TaskStatus status = TickChild(m_Current);
        if (status != m_GoOnAfter) {
            return status;
        }
    }
    return m_GoOnAfter;
}

TaskStatus RaceNode::RunChildren()
{
    for (std::size_t index = 0; index < Children.size(); ++index) {
        // If two children could end in the same tick, the earlier one decides and the later is not
        // ticked.
        const TaskStatus status = TickChild(index);
        if (status != TaskStatus::Running) {
            return status;
        }
    }
    return TaskStatus::Running;
}

bool RepeatNode::CanExecute()
{
    // Runs() is checked because LastResult() is Failure even before the first run.
    if (EndOnFailure && Runs() > 0 && LastResult() == TaskStatus::Failure) {
        return false;
    }
    return Count.Value() <= 0 || Runs() < Count.Value();
}

TaskStatus InvertNode::Decorate(TaskStatus status)
{
    return status == TaskStatus::Success ? TaskStatus::Failure : TaskStatus::Success;
}

void WaitNode::OnStart()
{
    // Fixed at the start, so a later change of Seconds does not move it.
    m_EndTime = Time::ScaledTime() + Seconds.Value();
}

TaskStatus WaitNode::OnUpdate()
{
    return Time::ScaledTime() >= m_EndTime ? TaskStatus::Success : TaskStatus::Running;
}

} // namespace engine
