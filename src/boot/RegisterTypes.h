#pragma once

namespace Q7::ScriptCore {

/// Makes the boot's components and windows known by name.
void RegisterBootTypes();

} // namespace Q7::ScriptCore
