#pragma once

namespace QEL::UI {

/// Makes the widgets known to the type registry.
void RegisterWidgetTypes();

} // namespace QEL::UI
