#pragma once

#include "base/bytes/Bytes.h"
#include "map/data/TerrainLayerData.h"
#include "map/terrain/BakedTerrainLODFile.h"

namespace mapgen {

/// The file of a ground's baked detail levels, as the ground layers read it.
base::Bytes WriteBakedTerrainLODFile(const QEL::Map::BakedTerrainLODFile& file);

/// The coarse level of a blend ground, baked from its tiles: a block for each tile with sand, whose template draws the
/// tile's discs of sand coarser, by the tile's corner bits. Its templates lie in the map's data folder under "Res".
QEL::Map::BakedTerrainLODFile BakeGroundBlocks(const QEL::Map::config::BlendTerrainLayerData& ground,
                                               float cameraHeight);

} // namespace mapgen
