#pragma once

#include "engine/scene/Node.h"
#include "ui/Fwd.h"

#include <string>
#include <string_view>

namespace QEL::UI::UIHelper {

/// The node at a path, active or not; the node itself for the empty path. With `fuzzy`, each part of the path may lie
/// at any depth below the one before. A miss is warned about.
Ref<Node> GetChild(const Ref<Node>& node, std::string_view path, bool fuzzy = true);

/// Empty when the child or its component is missing.
template <class T>
Ref<T> GetComponent(const Ref<Node>& node, std::string_view path = {})
{
    const Ref<Node> child = GetChild(node, path);
    return child ? child->GetComponent<T>() : nullptr;
}

/// The names from below `parent` down to `node`, joined by "/".
std::string GetNodePath(const Ref<Node>& parent, const Ref<Node>& node);

// These do nothing for a missing child.
void SetActive(const Ref<Node>& node, std::string_view childPath, bool active, bool fuzzy = false);
void SetLocalScale(const Ref<Node>& node, std::string_view childPath, Vector3 scale);
void SetSelectable(const Ref<Node>& node, std::string_view childPath, bool interactable);
void SetActiveWithCheck(const Ref<Node>& node, bool active);

/// Sets the value of a slider.
void SetProgress(const Ref<Node>& node, std::string_view childPath, float progress);

/// Lays out the rows and columns around `item` now, nearest first.
void RebuildParentLayout(const Ref<Node>& item);

} // namespace QEL::UI::UIHelper
