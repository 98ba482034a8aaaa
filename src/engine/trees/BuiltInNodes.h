#pragma once

#include "engine/trees/Decorator.h"
#include "engine/trees/Shared.h"

// The nodes that every tree can use. Content names them without the suffix.

namespace engine {

/// Runs its children in turn for as long as they end with one status; a successor starts in the same tick.
class SerialNode : public ParentNode
{
protected:
    explicit SerialNode(TaskStatus goOnAfter) : m_GoOnAfter(goOnAfter) {}

private:
    void Restart() override { m_Current = 0; }
    TaskStatus RunChildren() override;

    TaskStatus m_GoOnAfter;
    std::size_t m_Current = 0;
};

/// Fails with the first child that fails.
class SequenceNode : public SerialNode
{
public:
    SequenceNode() : SerialNode(TaskStatus::Success) {}
};

/// Succeeds with the first child that succeeds.
class SelectorNode : public SerialNode
{
public:
    SelectorNode() : SerialNode(TaskStatus::Failure) {}
};

/// Runs its children side by side. The first to end decides, and the rest are aborted.
class RaceNode : public ParentNode
{
    TaskStatus RunChildren() override;
};

/// Runs its child again and again, and ends with its last result.
class RepeatNode : public Decorator
{
public:
    /// 0 is without end.
    Shared<int> Count;
    bool EndOnFailure = false;

    bool CanExecute() override;
};

class UntilSuccessNode : public Decorator
{
public:
    bool CanExecute() override { return LastResult() != TaskStatus::Success; }
};

class InvertNode : public Decorator
{
public:
    TaskStatus Decorate(TaskStatus status) override;
};

/// Succeeds after a stretch of scaled time.
class WaitNode : public TreeNode
{
public:
    Shared<float> Seconds = 1.0f;

    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    double m_EndTime = 0;
};

} // namespace engine
