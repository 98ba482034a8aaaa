/*
 * Copies nodes and keeps lists of them at a wanted length. Surplus nodes are switched off and not
 * destroyed, so that a later call can use them again. The copying functions pass on to Instantiate
 * and differ in the parent they give the copy.
 */
#include "ui/helpers/Clones.h"

#include "core/scene/Hierarchy.h"
#include "engine/scene/Instantiate.h"

namespace QEL::UI::UIHelper {

Ref<Node> Clone(const Ref<Node>& original)
{
    return original ? Instantiate(original, original->Parent()) : nullptr;
}

Ref<Node> CloneWithoutSetParent(const Ref<Node>& original)
{
    return CloneAndSetParent(original, nullptr);
}

Ref<Node> CloneAndSetParent(const Ref<Node>& original, const Ref<Node>& parent)
{
    return original ? Instantiate(original, parent) : nullptr;
}

void CreatGameObject(const Ref<Node>& parent, const Ref<Node>& item, int count, const NodeVisitor& visit)
{
    // Counted once before copying: with 3 children and a count of 5, copies are made at 3 and 4;
    // with a count of 1, children 1 and 2 are switched off.
    const int present = parent->ChildCount();
    for (int index = 0; index < count; ++index) {
        if (index >= present) {
            CloneAndSetParent(item, parent);
        }
        if (visit) {
            visit(parent->GetChild(index));
        }
    }
    // A negative count switches off all children.
    for (int index = std::max(count, 0); index < present; ++index) {
        parent->GetChild(index)->SetActive(false);
    }
}

void Clone(const Ref<Node>& item, int showCount, const NodeVisitor& visit, const Ref<Node>& parent)
{
    CreatGameObject(parent ? parent : item->Parent(), item, showCount, visit);
}

Ref<Node> ProvideItem(std::vector<Ref<Node>>& items, std::size_t index, const Ref<Node>& itemTemplate, bool useTemplate)
{
    // Only one node is appended per call, so the index may be at most the size of the list; beyond
    // that the access below throws.
    if (index >= items.size()) {
        items.push_back(items.empty() && useTemplate ? itemTemplate : SCommon::CloneGameObject(itemTemplate));
    }
    return items.at(index);
}

} // namespace QEL::UI::UIHelper
