/*
 * Passes waking, starting and ending on to the children in a fixed order.
 */
#include "engine/trees/ParentNode.h"

namespace engine {

void ParentNode::Wake()
{
    TreeNode::Wake();
    for (const Ptr<TreeNode>& child : Children) {
        child->Wake();
    }
}

void ParentNode::Begin()
{
    // Comes before OnStart, so that the hook sees no progress from the last run.
    Restart();
    OnStart();
}

void ParentNode::End(TaskStatus result)
{
    if (Status() != TaskStatus::Running) {
        return;
    }
    // Children end first, so their OnEnd precedes this node's; those not running ignore the call.
    for (const Ptr<TreeNode>& child : Children) {
        child->End(TaskStatus::Failure);
    }
    TreeNode::End(result);
}

} // namespace engine
