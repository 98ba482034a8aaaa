#pragma once

#include "core/Fwd.h"
#include "engine/scene/Component.h"

namespace QEL::UI {

/// Sits on a dropdown's list template, and swaps two nodes for as long as the list is open. Main thread only.
class QELDropdownTemple : public Component
{
public:
    static void RegisterType();

    Ref<Node> OnShowButton;
    Ref<Node> OnHideButton;

protected:
    void Start() override { ShowOpen(true); }
    void OnDestroy() override { ShowOpen(false); }

private:
    void ShowOpen(bool isOpen);
};

} // namespace QEL::UI
