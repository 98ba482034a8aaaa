/*
 * Switches one node on and the other off when the component starts, and reverses both when it is
 * destroyed.
 */
#include "ui/widgets/controls/QELDropdownTemple.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/widgets/NodeLists.h"

namespace QEL::UI {

void QELDropdownTemple::RegisterType()
{
    Reflect<QELDropdownTemple, Component>("QELDropdownTemple")
        .Field("OnShowButton", &QELDropdownTemple::OnShowButton)
        .Field("OnHideButton", &QELDropdownTemple::OnHideButton);
}

void QELDropdownTemple::ShowOpen(bool isOpen)
{
    // The nodes get opposite states from the same flag.
    SetAllActive({OnShowButton}, isOpen);
    SetAllActive({OnHideButton}, !isOpen);
}

} // namespace QEL::UI
