#pragma once

#include "base/bytes/ByteReader.h"
#include "map/layers/TileObjectData.h"

#include <cstdint>
#include <map>
#include <vector>

namespace QEL::Map {

/// One object of a shape: where it stands in the front layer.
struct FrontTileShapeObject
{
    int32_t lod = 0;
    int32_t tileIndex = 0;
    int32_t localIndex = 0;
};

/// Everything that a front tile file holds, as read, before the layer takes it over.
struct FrontTileContents
{
    int32_t version = 0;
    PrefabInfoTable prefabInfos;
    /// The flat table of the newer form, one entry per object.
    std::vector<float> allObjectsX;
    std::vector<float> allObjectsZ;
    std::vector<uint16_t> allObjectsPrefabInfoIndex;
    std::vector<TileObjectType> allObjectsType;
    /// Rows × columns, x + y × columns; none for an empty tile. Tiles may share a record. Only the form's own is
    /// filled.
    std::vector<Ptr<OptimizedTileData>> bigTilesV1;
    std::vector<Ptr<OptimizedTileData2>> bigTilesV2;
    /// Every record once, in file order, with its stored local id.
    std::vector<Ptr<Object>> records;
    std::vector<bool> dontUpdateTileBigObjectCulling;
    int32_t maxObjectCountInLOD0 = 0;
    int32_t maxObjectCountInOneTile = 0;
    std::map<int32_t, DecorationObjectHidingFilterMask> prefabInfoIndexToObjectTypeMask;
    std::map<int32_t, std::vector<FrontTileShapeObject>> shapes;
};

/// Reads a front tile file of the newer form ("OptimizedTileData1") or the older one ("OptimizedTileData") for a layer
/// of `rows` × `cols` tiles. Throws `FormatError` for a file that ends early, holds a negative or oversized count, or
/// an index outside its table (tile record, object, template); nothing of it is then used.
FrontTileContents ReadFrontTileFile(ByteReader& reader, bool newVersion, int32_t rows, int32_t cols);

} // namespace QEL::Map
