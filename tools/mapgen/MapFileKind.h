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

} // namespace mapgen
