#pragma once

#include "core/Fwd.h"
#include "engine/scene/Component.h"

#include <vector>

namespace QEL::UI {

/// Shows one set of nodes while a toggle is on, and another while it is off. A template binds
/// `RefreshChildrenActiveState` to the toggle's event. Main thread only.
class QELToggleExpand : public Component
{
public:
    static void RegisterType();

    void RefreshChildrenActiveState(bool isOn);

    std::vector<Ref<Node>> ControlChildsOn;
    std::vector<Ref<Node>> ControlChildsOff;
};

} // namespace QEL::UI
