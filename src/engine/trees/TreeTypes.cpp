/*
 * Registers the tree asset, the built-in nodes and the shared field types for reflection, and
 * supplies the check on parents' children. Shared fields come before the nodes that use them, and
 * base nodes before those derived from them.
 */
#include "engine/trees/TreeTypes.h"

#include "base/math/Vector3.h"
#include "engine/scene/Node.h"
#include "engine/trees/BuiltInNodes.h"
#include "engine/trees/ReflectShared.h"
#include "engine/trees/TreeAsset.h"

#include <algorithm>

namespace engine {
namespace {

// Rejects a parent without children, or with a null among them, because the run methods call
// through each pointer untested. A decorator must have exactly one child: Decorator::RunChildren
// ticks index 0 alone, so a second would never run.
std::string FindParentFault(const ParentNode& node)
{
    if (node.Children.empty() || std::ranges::count(node.Children, nullptr) > 0) {
        return "the node needs Children";
    }
    return dynamic_cast<const Decorator*>(&node) && node.Children.size() > 1 ? "a decorator has one child" : "";
}

void RegisterSharedFields()
{
    // The base of the Shared types below. Its Binding is not registered as a field; the
    // constructor of BehaviourTree fills it in.
    Reflect<SharedField>("SharedField");
    ReflectShared<bool>("SharedBool");
    ReflectShared<int>("SharedInt");
    ReflectShared<std::int64_t>("SharedInt64");
    ReflectShared<float>("SharedFloat");
    ReflectShared<std::string>("SharedString");
    ReflectShared<Vector2>("SharedVector2");
    ReflectShared<Vector3>("SharedVector3");
    ReflectShared<Ref<Node>>("SharedNode");
}

} // namespace

void RegisterTreeTypes()
{
    RegisterSharedFields();
    ReflectEnum<TaskStatus>("TaskStatus", {{"Inactive", TaskStatus::Inactive},
                                           {"Failure", TaskStatus::Failure},
                                           {"Success", TaskStatus::Success},
                                           {"Running", TaskStatus::Running}});
    // In content, "BehaviourTree" means the asset; the run-time class of that name is not
    // registered here.
    Reflect<TreeAsset, Asset>("BehaviourTree")
        .Field("Variables", &TreeAsset::Variables)
        .Field("Root", &TreeAsset::Root)
        .Check(&TreeAsset::FindFault);
    Reflect<TreeNode>("TreeNode").Field("Name", &TreeNode::FriendlyName);
    Reflect<ParentNode, TreeNode>("ParentNode").Field("Children", &ParentNode::Children).Check(FindParentFault);
    Reflect<Decorator, ParentNode>("Decorator");
    // Sequence and Selector name ParentNode as their base and pass over SerialNode, which is not
    // registered and has no public fields of its own.
    Reflect<SequenceNode, ParentNode>("Sequence");
    Reflect<SelectorNode, ParentNode>("Selector");
    Reflect<RaceNode, ParentNode>("Race");
    Reflect<RepeatNode, Decorator>("Repeat")
        .Field("Count", &RepeatNode::Count)
        .Field("EndOnFailure", &RepeatNode::EndOnFailure);
    Reflect<UntilSuccessNode, Decorator>("UntilSuccess");
    Reflect<InvertNode, Decorator>("Invert");
    Reflect<WaitNode, TreeNode>("Wait").Field("Seconds", &WaitNode::Seconds);
}

} // namespace engine
