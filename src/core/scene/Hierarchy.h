#pragma once

#include "base/math/Vector3.h"
#include "core/log/D.h"
#include "core/values/TypeName.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <string_view>

// Searches and walks over the scene's nodes. For an empty node they find nothing and do nothing. Main thread only.
namespace QEL::Common {

/// The child of that name or path, else the same search in each child's subtree, depth first.
Ref<Node> FindTransformInChild(const Ref<Node>& root, std::string_view name);

inline Ref<Node> FindObjInChild(const Ref<Node>& root, std::string_view name)
{
    return FindTransformInChild(root, name);
}

/// The node at that path, else the node found by walking it part by part, where an empty part stays in place (so
/// "/A" and "A//B" find what "A" and "A/B" do). With `fuzzy`, each part may lie at any depth below the one before. A
/// miss is warned about.
Ref<Node> FindChildByPath(const Ref<Node>& root, std::string_view path, bool fuzzy = false);

/// The root's own T, else that of the named descendant. With `doCheck`, a missing descendant is warned about.
template <class T>
Ref<T> FindComponentInObjChild(const Ref<Node>& root, std::string_view childName, bool doCheck = true)
{
    if (!root) {
        return nullptr;
    }
    if (Ref<T> own = root->GetComponent<T>()) {
        return own;
    }
    if (const Ref<Node> child = FindTransformInChild(root, childName)) {
        return child->GetComponent<T>();
    }
    if (doCheck) {
        D::I().Warning("对象 {0} 的子对象中，没有找到名为 {1} 的 {2} 控件.", root->Name, childName,
                       SimpleTypeName(typeid(T)));
    }
    return nullptr;
}

/// The node's T, which is added if it is missing.
template <class T>
Ref<T> CheckAddComponent(const Ref<Node>& node)
{
    return node ? node->GetOrAddComponent<T>() : nullptr;
}

/// Whether the component, or the node that it sits on, is gone or was never there.
bool IsDestroyed(const Ref<Component>& component);

/// Visits the direct children that the node has now.
void TraverseChildren(const Ref<Node>& node, const std::function<void(const Ref<Node>&)>& handle);

/// Sets the layer of the node and of all its descendants.
void TraverseSetLayer(const Ref<Node>& node, int layer);

void DestroyAllChild(const Ref<Node>& node);

/// "Canvas/Panel/Button", or "/Panel/Button" when `top` is the canvas.
std::string GetHierarchyPath(const Ref<Node>& target, const Ref<Node>& top = nullptr);

} // namespace QEL::Common

namespace QEL {

/// The first descendant of that name, breadth first.
Ref<Node> FindDeepChild(const Ref<Node>& root, std::string_view name);

// The node's own operations, for a node that may be gone.
void SetParent(const Ref<Node>& node, const Ref<Node>& parent, bool keepWorldPose = true);
void SetLocalPosition(const Ref<Node>& node, const Vector3& position);
Vector3 GetLocalPosition(const Ref<Node>& node);

namespace SCommon {

/// An active copy beside the original.
Ref<Node> CloneGameObject(const Ref<Node>& original);

} // namespace SCommon
} // namespace QEL
