#pragma once

namespace QEL::UI {

/// Registers the pointer listeners and the components that answer to swipes, the keyboard and the screen's shape.
void RegisterInputTypes();

} // namespace QEL::UI
