#pragma once

#include "base/object/Callback.h"
#include "core/Fwd.h"
#include "engine/ui/rect/UiComponent.h"

#include <vector>

namespace QEL::UI {

/// An item that a click selects or unselects, which shows and hides some of its nodes. Main thread only.
class QELContainerItem : public UiComponent
{
public:
    static void RegisterType();

    bool Selected() const { return m_Selected; }
    /// Raises no event.
    void SetSelected(bool selected);

    void Click();
    /// Makes `Click` the only click handler of the node's listener.
    void RefreshClick();
    /// The node is no longer shown or hidden with the item.
    void RemoveControlChild(const Ref<Node>& child);

    /// Shown while selected. The item starts selected if one of these is active.
    std::vector<Ref<Node>> ControlChilds;
    std::vector<Ref<Node>> ControlChildsOn;
    std::vector<Ref<Node>> ControlChildsOff;
    Action<bool> OnSelectedChange;

protected:
    void Awake() override;
    void OnDestroy() override { OnSelectedChange = nullptr; }

private:
    bool m_Selected = false;
};

} // namespace QEL::UI
