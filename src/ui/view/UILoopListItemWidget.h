#pragma once

#include "ui/view/UIView.h"

namespace QEL::UI {

/// The view of one item of a recycling list. It binds once in its life.
class UILoopListItemWidget : public UIView
{
public:
    using UIView::UIView;

    void BindGameObject(const Ref<Node>& root) override;
    bool IsInited() const { return m_IsInited; }

private:
    bool m_IsInited = false;
};

} // namespace QEL::UI
