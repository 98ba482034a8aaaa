#pragma once

namespace Q7::ScriptCore {

/// Makes the boot's components and windows known by name.
void RegisterBootTypes();

/// Makes the types, windows and views of every library of the client known by name, the boot's among them: what the
/// client does at its start, and what the tools that read its content need.
void RegisterClientTypes();

} // namespace Q7::ScriptCore
