#pragma once

namespace QEL::UI {

/// Makes the components of the library `ui` known to the type registry, and its windows to the window registry.
void RegisterTypes();

} // namespace QEL::UI
