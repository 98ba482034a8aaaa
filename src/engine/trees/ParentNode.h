#pragma once

#include "engine/trees/TreeNode.h"

#include <cstddef>
#include <vector>

namespace engine {

/// A tree node that runs others in place of an update of its own: `OnUpdate` is never called.
class ParentNode : public TreeNode
{
public:
    std::vector<Ptr<TreeNode>> Children;

protected:
    /// Forgets the progress of the last run.
    virtual void Restart() {}
    /// One tick's work. Children that still run when it gives a result are aborted.
    virtual TaskStatus RunChildren() = 0;

    TaskStatus TickChild(std::size_t index) { return Children.at(index)->Tick(); }

private:
    void Wake() final;
    void Begin() final;
    TaskStatus Advance() final { return RunChildren(); }
    void End(TaskStatus result) final;
};

} // namespace engine
