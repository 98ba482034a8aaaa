#pragma once

namespace Q7::ScriptGame::City {

/// Registers by name the types of the city's gathering, rescues, outlines, sharks and traffic.
void RegisterGatherTypes();

} // namespace Q7::ScriptGame::City
