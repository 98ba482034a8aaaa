#pragma once

namespace Q7::ScriptGame {

/// Registers the types of the city's management by name.
void RegisterManagementTypes();

} // namespace Q7::ScriptGame
