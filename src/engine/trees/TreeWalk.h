#pragma once

#include <vector>

namespace engine {

class TreeNode;
struct SharedField;

/// What the field tables reach from a node: through children, nested nodes, records and lists.
struct TreeParts
{
    std::vector<TreeNode*> Nodes;
    std::vector<SharedField*> Fields;
};

TreeParts WalkTree(TreeNode& root);

} // namespace engine
