/*
 * Reports the first fault in a tree's content: a missing root, then an unreadable variable, then a
 * shared field that names an undeclared one.
 */
#include "engine/trees/TreeAsset.h"

#include "engine/trees/Shared.h"
#include "engine/trees/TreeNode.h"
#include "engine/trees/TreeWalk.h"

namespace engine {

std::string TreeAsset::FindFault() const
{
    // Must come first, because the walk below dereferences Root, as does the constructor of
    // BehaviourTree.
    if (!Root) {
        return "a tree needs a Root";
    }
    for (const auto& [name, value] : Variables) {
        // Converted only to see whether it throws; the value is dropped.
        try {
            TreeValue::FromData(value);
        } catch (const DataError& error) {
            return "variable " + name + ": " + error.what();
        }
    }
    for (const SharedField* field : WalkTree(*Root).Fields) {
        if (!field->Variable.empty() && !Variables.contains(field->Variable)) {
            return "variable " + field->Variable + " is used but not declared";
        }
    }
    return {};
}

} // namespace engine
