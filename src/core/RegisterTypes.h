#pragma once

namespace QEL {

/// Makes the components and settings assets of the library `core` known to the type registry.
void RegisterCoreTypes();

} // namespace QEL
