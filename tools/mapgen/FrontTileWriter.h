#pragma once

#include "base/bytes/Bytes.h"
#include "map/layers/PrefabInitInfo.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace mapgen {

/// What a front tile file is written from: templates, the objects, the tile records that list them per detail level,
/// and the grid that lays the records on the tiles.
struct FrontTileSource
{
    struct Object
    {
        float x = 0;
        float z = 0;
        uint16_t prefab = 0;
        QEL::Map::TileObjectType type = QEL::Map::TileObjectType::NoneScaleDecorationObject;
    };
    struct Record
    {
        int32_t localID = 0;
        /// Per level, indices into `objects`.
        std::vector<std::vector<int32_t>> lods;
    };
    struct ShapeObject
    {
        int32_t lod = 0;
        int32_t tileIndex = 0;
        int32_t localIndex = 0;
    };
    struct Cell
    {
        int32_t record = -1;
        bool dontUpdateBigObjects = false;
    };

    /// 1 to 5 for the newer form, 1 to 4 for the older.
    int32_t version = 5;
    std::vector<QEL::Map::PrefabInitInfo1> templates;
    std::vector<Object> objects;
    std::vector<Record> records;
    /// Rows × columns, row by row.
    std::vector<Cell> grid;
    int32_t maxObjectCountInLOD0 = 0;
    int32_t maxObjectCountInOneTile = 0;
    std::vector<std::pair<int32_t, int32_t>> masks;
    std::vector<std::pair<int32_t, std::vector<ShapeObject>>> shapes;
};

/// The newer form ("OptimizedTileData1"), each object once in the flat table.
base::Bytes WriteFrontTiles(const FrontTileSource& source);
/// The older form ("OptimizedTileData"), each record with its objects in place.
base::Bytes WriteOldFrontTiles(const FrontTileSource& source);

} // namespace mapgen
