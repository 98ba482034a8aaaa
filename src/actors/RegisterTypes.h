#pragma once

namespace Q7::ScriptCore {

/// Makes the components and data assets of the library `actors` known to the type registry.
void RegisterActorTypes();

} // namespace Q7::ScriptCore
