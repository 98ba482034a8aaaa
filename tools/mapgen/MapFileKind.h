#pragma once

#include "baker/AssetKind.h"

namespace mapgen {

/// The kind `mapfile`: one file of the sample world map, as the map engine reads it. The asset's path names the file;
/// the seed and the scale name the world.
///
///     folder: Assets/Q7/Res/Map/MapData
///     mapfile SampleWorld/mapData1.bytes: {seed: 7}
///
/// A path that the world has no file for is a mistake of the content.
baker::AssetKind MapFileKind();

/// The kind `mapmodel`: a model that follows the sample world, drawn in the content's material. The asset's path names
/// the model as the world's data names it.
///
///     folder: Assets/Q7/Res/Map/Territory
///     mapmodel territory_block: {seed: 7, material: territory_block_mask}
baker::AssetKind MapModelKind();

} // namespace mapgen
