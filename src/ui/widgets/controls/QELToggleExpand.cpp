/*
 * Hands the toggle's state to one list of nodes and its opposite to the other. The off list is set
 * second, so it decides for a node that stands in both.
 */
#include "ui/widgets/controls/QELToggleExpand.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/widgets/NodeLists.h"

namespace QEL::UI {

void QELToggleExpand::RegisterType()
{
    Reflect<QELToggleExpand, Component>("QELToggleExpand")
        .Field("ControlChildsOn", &QELToggleExpand::ControlChildsOn)
        .Field("ControlChildsOff", &QELToggleExpand::ControlChildsOff)
        .Method("RefreshChildrenActiveState", &QELToggleExpand::RefreshChildrenActiveState);
}

void QELToggleExpand::RefreshChildrenActiveState(bool isOn)
{
    SetAllActive(ControlChildsOn, isOn);
    SetAllActive(ControlChildsOff, !isOn);
}

} // namespace QEL::UI
