#pragma once

namespace test {

class MemoryResources;

/// Puts the sample world's files behind the game's resources, and the templates that its map preloads, which the
/// content gives the game.
void ShipSampleWorld(MemoryResources& resources);

/// Puts an empty template or material behind every asset that the sample world's overlay layers name (the fog, the
/// territories, the regions), which the content gives the game.
void ShipSampleWorldLayerAssets(MemoryResources& resources);

} // namespace test
