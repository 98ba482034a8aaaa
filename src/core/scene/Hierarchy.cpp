/*
 * Finds, walks and edits nodes of the scene tree, with a check for an empty node before the work
 * starts. FindTransformInChild goes depth first and also serves the fuzzy path search, while
 * FindDeepChild goes level by level, so the two can return different nodes for the same name.
 * DestroyAllChild builds on TraverseChildren, which works on a snapshot.
 */
#include "core/scene/Hierarchy.h"

#include "base/text/Strings.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Instantiate.h"

#include <deque>

namespace QEL::Common {

Ref<Node> FindTransformInChild(const Ref<Node>& root, std::string_view name)
{
    if (!root) {
        return nullptr;
    }
    Ref<Node> found = root->Find(name);
    // A direct match wins over deeper ones; after that, the first child's whole subtree is
    // searched before the second child.
    for (int i = 0; !found && i < root->ChildCount(); ++i) {
        found = FindTransformInChild(root->GetChild(i), name);
    }
    return found;
}

Ref<Node> FindChildByPath(const Ref<Node>& root, std::string_view path, bool fuzzy)
{
    if (!root) {
        D::Error("Null root node");
        return nullptr;
    }
    Ref<Node> found = root->Find(path);
    if (!found) {
        found = root;
        for (const std::string& part : Split(path, '/')) {
            // The walk does not go back: a fuzzy "A/B" settles on the first A found and looks for
            // B below that one alone.
            found = fuzzy ? FindTransformInChild(found, part) : found->Find(part);
            if (!found) {
                break;
            }
        }
    }
    if (!found) {
        D::I().Warning("FindChildByPath {0} Error path -> {1}", root->Name, path);
    }
    return found;
}

bool IsDestroyed(const Ref<Component>& component)
{
    return !component || component->IsDestroyed() || !component->GetNode() || component->GetNode()->IsDestroyed();
}

void TraverseChildren(const Ref<Node>& node, const std::function<void(const Ref<Node>&)>& handle)
{
    if (!node) {
        D::Error("Null root gameObject");
        return;
    }
    // The children are copied first, because handle may destroy or move them and so change the
    // list being walked.
    for (const Ref<Node> child : std::vector(node->Children().begin(), node->Children().end())) {
        if (child) {
            handle(child);
        }
    }
}

void TraverseSetLayer(const Ref<Node>& node, int layer)
{
    if (!node) {
        return;
    }
    node->SetLayer(layer);
    for (const Ptr<Node>& child : node->Children()) {
        TraverseSetLayer(child, layer);
    }
}

void DestroyAllChild(const Ref<Node>& node)
{
    if (node) {
        TraverseChildren(node, [](const Ref<Node>& child) { Destroy(child); });
    }
}

std::string GetHierarchyPath(const Ref<Node>& target, const Ref<Node>& top)
{
    std::string path;
    for (Ref<Node> node = target; node && node != top; node = node->Parent()) {
        // Built from the target upwards: "/Button", "/Panel/Button", then "Canvas/Panel/Button",
        // as a node without a parent gets no slash. With the canvas as top, the loop ends one step
        // earlier.
        path.insert(0, (node->Parent() ? "/" : "") + node->Name);
    }
    return path;
}

} // namespace QEL::Common

namespace QEL {

Ref<Node> FindDeepChild(const Ref<Node>& root, std::string_view name)
{
    if (!root) {
        return nullptr;
    }
    // A queue gives the level order. The node being expanded stays at the front until its children
    // are queued, and the root's own name is not compared.
    for (std::deque<const Node*> open = {root.Get()}; !open.empty(); open.pop_front()) {
        for (const Ptr<Node>& child : open.front()->Children()) {
            if (child->Name == name) {
                return child;
            }
            open.push_back(child.Get());
        }
    }
    return nullptr;
}

void SetParent(const Ref<Node>& node, const Ref<Node>& parent, bool keepWorldPose)
{
    if (node) {
        node->SetParent(parent, keepWorldPose);
    }
}

void SetLocalPosition(const Ref<Node>& node, const Vector3& position)
{
    if (node) {
        node->SetLocalPosition(position);
    }
}

Vector3 GetLocalPosition(const Ref<Node>& node)
{
    return node ? node->LocalPosition() : Vector3::Zero;
}

Ref<Node> SCommon::CloneGameObject(const Ref<Node>& original)
{
    if (!original) {
        return nullptr;
    }
    Ref<Node> copy = Instantiate(original, original->Parent());
    // The original may be a switched-off template, so the copy is switched on explicitly.
    copy->SetActive(true);
    return copy;
}

} // namespace QEL
