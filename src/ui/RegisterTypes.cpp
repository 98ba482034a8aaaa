#include "ui/RegisterTypes.h"

#include "ui/widgets/WidgetTypes.h"
#include "ui/window/WindowTypes.h"

namespace QEL::UI {

void RegisterTypes()
{
    RegisterWindowTypes();
    RegisterWidgetTypes();
}

} // namespace QEL::UI
