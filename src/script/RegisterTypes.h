#pragma once

namespace Q7::ScriptCore {

/// Makes the components, assets, tree nodes and windows of the library `script` known by name.
void RegisterTypes();

} // namespace Q7::ScriptCore
