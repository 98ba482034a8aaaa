#pragma once

namespace test {

class MemoryResources;

/// Puts the sample world's files behind the game's resources, and the templates that its map preloads, which the
/// content gives the game.
void ShipSampleWorld(MemoryResources& resources);

} // namespace test
