#include "ui/view/UILoopListItemWidget.h"

#include "core/log/D.h"

namespace QEL::UI {

void UILoopListItemWidget::BindGameObject(const Ref<Node>& root)
{
    if (!root) {
        D::Error("Widget BindGameObject root is null! ");
    } else if (!std::exchange(m_IsInited, true)) {
        UIView::BindGameObject(root);
    }
}

} // namespace QEL::UI
