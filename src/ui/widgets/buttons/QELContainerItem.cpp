/*
 * Keeps a selected flag and mirrors it in three node lists, two shown with it and one shown
 * against it. A click flips the flag, switches the nodes and then tells `OnSelectedChange`. At
 * awake it goes the other way: the flag is read from the nodes that are already active.
 */
#include "ui/widgets/buttons/QELContainerItem.h"

#include "core/log/D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/widgets/NodeLists.h"

#include <algorithm>

namespace QEL::UI {

void QELContainerItem::RegisterType()
{
    Reflect<QELContainerItem, UiComponent>("QELContainerItem")
        .Field("ControlChilds", &QELContainerItem::ControlChilds)
        .Field("ControlChildsOn", &QELContainerItem::ControlChildsOn)
        .Field("ControlChildsOff", &QELContainerItem::ControlChildsOff)
        .Requires<EventTriggerListener>();
}

void QELContainerItem::SetSelected(bool selected)
{
    m_Selected = selected;
    SetAllActive(ControlChilds, selected);
    SetAllActive(ControlChildsOn, selected);
    SetAllActive(ControlChildsOff, !selected);
}

void QELContainerItem::Click()
{
    SetSelected(!m_Selected);
    OnSelectedChange(m_Selected);
    // Applied once more because the listener may have switched nodes itself. The flag is read
    // anew, so a listener that called `SetSelected` has the last word.
    SetSelected(m_Selected);
}

void QELContainerItem::RefreshClick()
{
    const Ref<EventTriggerListener> listener = GetNode()->GetComponent<EventTriggerListener>();
    // Removal comes first: with `Click` registered twice, one click would flip the flag twice and
    // change nothing.
    listener->RemoveListener(EventTriggerType::Click);
    listener->AddListener(EventTriggerType::Click, this, &QELContainerItem::Click);
}

void QELContainerItem::RemoveControlChild(const Ref<Node>& child)
{
    if (RectTransform::Of(*child) == nullptr) {
        D::I().Warning("[QELContainerItem] RemoveControlChild : remove item is not has RectTransform");
    }
    if (std::erase(ControlChilds, child) == 0) {
        D::I().Warning("[QELContainerItem] RemoveControlChild : remove item is not exist in list");
    }
    std::erase(ControlChildsOn, child);
    std::erase(ControlChildsOff, child);
}

void QELContainerItem::Awake()
{
    // One active node is enough, and the call then brings the others into line with it. Empty
    // entries are skipped, and an empty list starts unselected.
    SetSelected(std::ranges::any_of(ControlChilds, [](const Ref<Node>& node) { return node && node->ActiveSelf(); }));
    if (const Ref<EventTriggerListener> listener = GetNode()->GetComponent<EventTriggerListener>()) {
        listener->AddListener(EventTriggerType::Click, this, &QELContainerItem::Click);
    }
}

} // namespace QEL::UI
