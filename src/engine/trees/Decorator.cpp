/*
 * Runs the single child at most once a tick and lets the virtual methods decide whether it runs
 * again.
 */
#include "engine/trees/Decorator.h"

namespace engine {

void Decorator::Restart()
{
    m_Runs = 0;
    m_Result = TaskStatus::Failure;
}

TaskStatus Decorator::RunChildren()
{
    // A child that is still running goes on without CanExecute being asked.
    if (Children.at(0)->Status() != TaskStatus::Running) {
        if (!CanExecute()) {
            return m_Result;
        }
        if (CurrentChildIndex() < 0) {
            return TaskStatus::Running;
        }
    }
    const TaskStatus status = TickChild(0);
    if (status == TaskStatus::Running) {
        return status;
    }
    ++m_Runs;
    m_Result = Decorate(status);
    // With a Repeat whose Count is 2, the first ended run gives Running and the second gives its
    // result.
    return CanExecute() ? TaskStatus::Running : m_Result;
}

} // namespace engine
