#pragma once

namespace QEL::UI {

/// Registers the recycling list and the components of its items.
void RegisterListTypes();

} // namespace QEL::UI
