#pragma once

namespace QEL::Map {

/// Makes the components and settings assets of the library `map` known by name.
void RegisterTypes();

} // namespace QEL::Map
