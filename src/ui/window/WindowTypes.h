#pragma once

namespace QEL::UI {

/// Registers the components of the window framework, and its own window.
void RegisterWindowTypes();

} // namespace QEL::UI
