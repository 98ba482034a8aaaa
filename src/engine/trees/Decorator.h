#pragma once

#include "engine/trees/ParentNode.h"

namespace engine {

/// A tree node with one child, which it runs at most once a tick. By default it runs it once and passes its result on.
class Decorator : public ParentNode
{
public:
    /// Whether the child is to run (again). Asked before each run, and after each to see if the decorator has ended.
    virtual bool CanExecute() { return m_Runs == 0; }
    /// -1 holds the child back, and the decorator stays Running.
    virtual int CurrentChildIndex() { return 0; }
    /// Turns each result of the child into the decorator's own.
    virtual TaskStatus Decorate(TaskStatus status) { return status; }

protected:
    /// How often the child has ended since the decorator started.
    int Runs() const { return m_Runs; }
    /// The last answer of `Decorate`; Failure before the child has ended.
    TaskStatus LastResult() const { return m_Result; }

private:
    void Restart() final;
    TaskStatus RunChildren() final;

    int m_Runs = 0;
    TaskStatus m_Result = TaskStatus::Failure;
};

} // namespace engine
