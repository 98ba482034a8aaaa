/*
 * Registers the library's types by calling its four groups in turn, input first and widgets last.
 */
#include "ui/RegisterTypes.h"

#include "ui/input/InputTypes.h"
#include "ui/lists/ListTypes.h"
#include "ui/widgets/WidgetTypes.h"
#include "ui/window/WindowTypes.h"

namespace QEL::UI {

void RegisterTypes()
{
    RegisterInputTypes();
    RegisterListTypes();
    RegisterWindowTypes();
    RegisterWidgetTypes();
}

} // namespace QEL::UI
