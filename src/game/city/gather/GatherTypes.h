#pragma once

namespace Q7::ScriptGame::City {

/// Registers by name the types of the city's gathering, rescues, outlines, sharks and traffic, and their factories.
void RegisterGatherTypes();
/// The entity classes of gather points, treasures, refugees and sharks, for the entity manager.
void RegisterGatherFactories();

} // namespace Q7::ScriptGame::City
