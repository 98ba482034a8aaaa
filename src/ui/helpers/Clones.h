#pragma once

#include "engine/scene/Node.h"
#include "ui/Fwd.h"

#include <functional>
#include <ranges>
#include <vector>

namespace QEL::UI::UIHelper {

using NodeVisitor = std::function<void(const Ref<Node>&)>;

// A copy has the local pose and the activity of its original. None gives none.
Ref<Node> Clone(const Ref<Node>& original);
Ref<Node> CloneWithoutSetParent(const Ref<Node>& original);
Ref<Node> CloneAndSetParent(const Ref<Node>& original, const Ref<Node>& parent);

/// Gives `parent` at least `count` children by copying `item`, visits the first `count` and switches the rest off.
/// It does not switch any on.
void CreatGameObject(const Ref<Node>& parent, const Ref<Node>& item, int count, const NodeVisitor& visit = {});
/// The same, by default under the item's own parent.
void Clone(const Ref<Node>& item, int showCount, const NodeVisitor& visit, const Ref<Node>& parent = {});

/// The node of `items` at `index`; past the end, a new one is appended.
Ref<Node> ProvideItem(std::vector<Ref<Node>>& items, std::size_t index, const Ref<Node>& itemTemplate,
                      bool useTemplate);

/// Shows one node for each datum, at most `count` if that is not negative, and hides the other nodes of `items`, which
/// only grows. Missing nodes are copies of the template; with `useTemplate` the first is the template itself.
/// `refresh` takes (node, datum) or (node, index, datum).
template <std::ranges::range Data, class Refresh>
void SetItemList(const Data& dataList, const Ref<Node>& itemTemplate, std::vector<Ref<Node>>& items, Refresh refresh,
                 bool useTemplate = false, int count = -1)
{
    int shown = 0;
    for (const auto& datum : dataList) {
        if (shown == count) {
            break;
        }
        const Ref<Node> item = ProvideItem(items, shown, itemTemplate, useTemplate);
        if constexpr (std::invocable<Refresh&, const Ref<Node>&, int, decltype(datum)>) {
            refresh(item, shown, datum);
        } else {
            refresh(item, datum);
        }
        item->SetActive(true);
        ++shown;
    }
    for (std::size_t i = shown; i < items.size(); ++i) {
        items[i]->SetActive(false);
    }
}

} // namespace QEL::UI::UIHelper
