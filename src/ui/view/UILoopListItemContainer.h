#pragma once

#include "ui/view/UILoopListItemWidget.h"

namespace QEL::UI {

/// The controller of one item of a recycling list, which owns it and calls its hooks. Main thread only.
class UILoopListItemContainer : public Object
{
public:
    /// Binds the widget to the item's node, then runs `OnLoad`.
    void BindWiget(const Ref<Node>& itemNode, const Ref<QELLoopListView>& list, const Ref<QELLoopListViewItem>& item);

    virtual void OnLoad(const Ref<QELLoopListView>& /*list*/, const Ref<QELLoopListViewItem>& /*item*/) {}
    /// At every hand-out of the item.
    virtual void OnShow(const Ref<QELLoopListViewItem>& /*item*/) {}
    virtual void OnUpdate(const Ref<QELLoopListViewItem>& /*item*/) {}
    virtual void OnRecyle(const Ref<QELLoopListViewItem>& /*item*/) {}
    virtual void OnAnimation(const Ref<QELLoopListViewItem>& /*item*/) {}
    /// May run twice.
    virtual void OnDestory() {}

protected:
    Ptr<UILoopListItemWidget> m_Wiget;
};

/// An item controller with a widget.
template <std::derived_from<UILoopListItemWidget> TWidget>
class UILoopListItemContainerOf : public UILoopListItemContainer
{
public:
    UILoopListItemContainerOf() { m_Wiget = V; }

    /// Bound from `OnLoad` on.
    const Ptr<TWidget> V = New<TWidget>();
};

} // namespace QEL::UI
