#include "ui/widgets/NodeLists.h"

#include "engine/scene/Node.h"

namespace QEL::UI {

void SetAllActive(std::vector<Ref<Node>> nodes, bool active)
{
    for (const Ref<Node>& node : nodes) {
        if (node && node->ActiveSelf() != active) {
            node->SetActive(active);
        }
    }
}

} // namespace QEL::UI
