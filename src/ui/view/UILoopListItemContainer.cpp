#include "ui/view/UILoopListItemContainer.h"

namespace QEL::UI {

void UILoopListItemContainer::BindWiget(const Ref<Node>& itemNode, const Ref<QELLoopListView>& list,
                                        const Ref<QELLoopListViewItem>& item)
{
    if (m_Wiget) {
        m_Wiget->BindGameObject(itemNode);
    }
    OnLoad(list, item);
}

} // namespace QEL::UI
