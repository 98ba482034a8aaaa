// The ground and fog layers: blend, simple blend, tile-block and varying-tile-size terrain, and split fog.

#include "base/text/Format.h"
#include "map/data/MapImport.h"
#include "map/data/TerrainLayerData.h"
#include "map/utils/Readers.h"

namespace QEL::Map::config {

// The base part holds the size, the cells and the detail levels. Later versions do not widen the
// tile record: they append passes that go over the same cells or levels again, so the version
// tests must stay in ascending order, and each pass must consume its bytes even where nothing is
// kept.
Ptr<MapLayerData> MapImport::LoadBlendTerrainLayerData()
{
    const std::optional<LayerFrame> frame = EnterLayer(MapDataSectionType::BlendTerrainLayer);
    if (!frame) {
        return nullptr;
    }
    const auto layer = NewLayer<BlendTerrainLayerData>(*frame);
    layer->rows = mReader.ReadInt32();
    layer->cols = mReader.ReadInt32();
    layer->tileWidth = mReader.ReadFloat();
    layer->tileHeight = mReader.ReadFloat();
    // An empty cell takes its present flag alone.
    const size_t cells = CheckCells(layer->rows, layer->cols, 1);
    layer->tiles.reserve(cells);
    for (size_t i = 0; i < cells; ++i) {
        // A null is stored for an empty cell, so a tile's place in the list remains its cell
        // number. The passes below depend on that, as they carry no cell numbers of their own.
        layer->tiles.push_back(LoadBlendTerrainTileDataV1(frame->layerID));
    }
    // The levels must exist before the passes for render textures, flags and tile counts, which
    // complete them through this pointer.
    layer->config = ReadLODConfig(LODItems::Basic);
    const int32_t version = frame->version;
    if (version >= 2) {
        ReadRenderTexturePass(*layer->config);
    }
    if (version >= 3) {
        layer->useGeneratedLOD = mReader.ReadBool();
    }
    if (version >= 4) {
        for (const Ptr<BlendTerrainTileData>& tile : layer->tiles) {
            // The number is stored for empty cells too. Reading it only for tiles would shift
            // every value after the first gap: with cells A, empty, B and numbers 1, 0, 3, B would
            // get 0.
            const int32_t subTypeIndex = mReader.ReadInt32();
            if (tile) {
                tile->subTypeIndex = subTypeIndex;
            }
        }
    }
    if (version >= 5) {
        ReadFlagPass(*layer->config);
    }
    if (version >= 6) {
        for (const Ptr<BlendTerrainTileData>& tile : layer->tiles) {
            // Here a flag precedes each cell's heights, so a cell without them costs one byte and
            // its tile keeps the value it was made with.
            if (!mReader.ReadBool()) {
                continue;
            }
            // Heights written for an empty cell belong to no tile: they are read past.
            std::optional<std::vector<float>> heights = Utils::ReadFloatArray(mReader);
            if (tile) {
                tile->heights = std::move(heights);
            }
        }
    }
    if (version >= 7) {
        // Not kept, but it must be consumed: the tile counts of version 8 start right after it.
        mReader.ReadBool();
    }
    if (version >= 8) {
        ReadTileCountPass(*layer->config);
    }
    if (version >= 9) {
        layer->useTileHeight = mReader.ReadBool();
        layer->usedTilePrefabPaths = Utils::ReadStringArray(mReader);
    }
    if (version >= 10) {
        layer->getGroundHeightInGame = mReader.ReadBool();
    }
    if (version >= 11) {
        layer->layerPosition = Utils::ReadVector3(mReader);
    }
    return layer;
}

// Returns null for an empty cell after one byte. A present one takes 17: the flag and four 4-byte
// numbers. The layer's id is not part of the record, so the caller passes it in.
Ptr<BlendTerrainTileData> MapImport::LoadBlendTerrainTileDataV1(int32_t layerID)
{
    if (!mReader.ReadBool()) {
        return nullptr;
    }
    const Ptr<BlendTerrainTileData> tile = New<BlendTerrainTileData>();
    tile->SetID(mReader.ReadInt32());
    tile->layerID = layerID;
    tile->templateID = mReader.ReadInt32();
    tile->type = mReader.ReadInt32();
    tile->index = mReader.ReadInt32();
    return tile;
}

// Tiles are bare 16-bit values here instead of records, so nothing has to be allocated per cell
// and an empty cell takes as much space as a full one. The prefab paths follow in a list of their
// own.
Ptr<MapLayerData> MapImport::LoadSimpleBlendTerrainLayerData()
{
    const std::optional<LayerFrame> frame = EnterLayer(MapDataSectionType::SimpleBlendTerrainLayer);
    if (!frame) {
        return nullptr;
    }
    const auto layer = NewLayer<SimpleBlendTerrainLayerData>(*frame);
    layer->useGeneratedLOD = mReader.ReadBool();
    layer->rows = mReader.ReadInt32();
    layer->cols = mReader.ReadInt32();
    layer->tileWidth = mReader.ReadFloat();
    layer->tileHeight = mReader.ReadFloat();
    // The cell count gives the array's length, at 2 bytes a cell: 10 rows of 20 columns make 200
    // values in 400 bytes.
    layer->tiles = mReader.ReadArray<uint16_t>(CheckCells(layer->rows, layer->cols, 2));
    layer->tilePrefabPaths = Utils::ReadStringArray(mReader);
    layer->config = ReadLODConfig(LODItems::Flagged);
    // The version numbers belong to each layer kind: the tile counts that come with version 2 here
    // come with version 8 in the blend terrain.
    if (frame->version >= 2) {
        ReadTileCountPass(*layer->config);
    }
    if (frame->version >= 3) {
        layer->layerPosition = Utils::ReadVector3(mReader);
    }
    return layer;
}

// Besides the 16-bit cells this layer has rectangular blocks of tiles and two tables keyed by tile
// type, one for atlas coordinates and one for atlas materials. All of these precede the cells. The
// frame's version is not consulted, so there is a single layout.
Ptr<MapLayerData> MapImport::LoadTileBlockTerrainLayerData()
{
    const std::optional<LayerFrame> frame = EnterLayer(MapDataSectionType::TileBlockTerrainLayer);
    if (!frame) {
        return nullptr;
    }
    const auto layer = NewLayer<TileBlockTerrainLayerData>(*frame);
    layer->useGeneratedLOD = mReader.ReadBool();
    layer->rows = mReader.ReadInt32();
    layer->cols = mReader.ReadInt32();
    layer->tileWidth = mReader.ReadFloat();
    layer->tileHeight = mReader.ReadFloat();
    // A block is five 16-bit numbers, 10 bytes.
    const size_t blockCount = ReadCount(10);
    layer->tileBlocks.reserve(blockCount);
    for (size_t i = 0; i < blockCount; ++i) {
        TileBlockTerrainLayerData::TileBlock block;
        block.minX = mReader.ReadUInt16();
        block.minY = mReader.ReadUInt16();
        block.width = mReader.ReadUInt16();
        block.height = mReader.ReadUInt16();
        block.singleTileType = mReader.ReadUInt16();
        layer->tileBlocks.push_back(block);
    }
    // A type and the count of its coordinates.
    const size_t uvMappingCount = ReadCount(8);
    for (size_t i = 0; i < uvMappingCount; ++i) {
        const int32_t type = mReader.ReadInt32();
        // The coordinates are read before the insertion is tried, and an existing key is left
        // unchanged. A repeated type is therefore reported as an error instead of one set silently
        // winning.
        if (!layer->singleTileTypeAtlasUVMappings.try_emplace(type, Utils::ReadVector2Array(mReader)).second) {
            Fail(Format("the tile type {0} has two sets of atlas coordinates", type));
        }
    }
    // The least entry is a type and the length of an empty path. A type may appear in both tables,
    // as each is checked for repeats on its own.
    const size_t materialMappingCount = ReadCount(8);
    for (size_t i = 0; i < materialMappingCount; ++i) {
        const int32_t type = mReader.ReadInt32();
        if (!layer->singleTileTypeAtlasMaterialMappings.try_emplace(type, Utils::ReadString(mReader)).second) {
            Fail(Format("the tile type {0} has two atlas materials", type));
        }
    }
    layer->tiles = mReader.ReadArray<uint16_t>(CheckCells(layer->rows, layer->cols, 2));
    layer->tilePrefabPaths = Utils::ReadStringArray(mReader);
    layer->config = ReadLODConfig(LODItems::TileBlock);
    return layer;
}

// The big tiles come before the cells, and each present cell carries an index named for them. As
// in the blend terrain, later versions add passes over all cells in stored order, so the tile list
// must keep its nulls.
Ptr<MapLayerData> MapImport::LoadVaryingTileSizeTerrainLayerData()
{
    const std::optional<LayerFrame> frame = EnterLayer(MapDataSectionType::VaryingTileSizeTerrainLayer);
    if (!frame) {
        return nullptr;
    }
    const auto layer = NewLayer<VaryingTileSizeTerrainLayerData>(*frame);
    layer->rows = mReader.ReadInt32();
    layer->cols = mReader.ReadInt32();
    layer->tileWidth = mReader.ReadFloat();
    layer->tileHeight = mReader.ReadFloat();
    layer->useGeneratedLOD = mReader.ReadBool();
    layer->layerPosition = Utils::ReadVector3(mReader);
    // A big tile is four 4-byte numbers, 16 bytes.
    const size_t bigTileCount = ReadCount(16);
    layer->bigTiles.reserve(bigTileCount);
    for (size_t i = 0; i < bigTileCount; ++i) {
        VaryingTileSizeTerrainLayerBigTileData bigTile;
        bigTile.x = mReader.ReadInt32();
        bigTile.y = mReader.ReadInt32();
        bigTile.width = mReader.ReadInt32();
        bigTile.height = mReader.ReadInt32();
        layer->bigTiles.push_back(bigTile);
    }
    // 1 is the least a cell can take, its present flag, which bounds the cell count before memory
    // is reserved for it.
    const size_t cells = CheckCells(layer->rows, layer->cols, 1);
    layer->tiles.reserve(cells);
    for (size_t i = 0; i < cells; ++i) {
        layer->tiles.push_back(LoadVaryingTileSizeTerrainTileDataV1(frame->layerID));
    }
    layer->config = ReadLODConfig(LODItems::VaryingTile);
    const int32_t version = frame->version;
    if (version >= 2) {
        layer->yRotation = mReader.ReadFloat();
    }
    if (version >= 3) {
        layer->heightSetting.getGroundHeightInGame = mReader.ReadBool();
        for (const Ptr<VaryingTileSizeTerrainTileData>& tile : layer->tiles) {
            // Both flags are stored for every cell and must be read before the test for a tile.
            // This differs from the blend terrain, where heights may follow for an empty cell as
            // well.
            const bool hasHeightData = mReader.ReadBool();
            const bool hasHeights = mReader.ReadBool();
            // Only a cell with a tile has heights stored, whatever its flags say.
            if (tile) {
                tile->hasHeightData = hasHeightData;
                if (hasHeights) {
                    tile->heights = Utils::ReadFloatArray(mReader);
                }
            }
        }
        // These two belong to the layer and come after the flags and heights of the last cell, not
        // beside the other height setting above.
        layer->heightSetting.useTileHeight = mReader.ReadBool();
        layer->heightSetting.usedTilePrefabPaths = Utils::ReadStringArray(mReader);
    }
    if (version >= 4) {
        for (const Ptr<VaryingTileSizeTerrainTileData>& tile : layer->tiles) {
            // One byte for every cell, empty ones included; it is read first and dropped if there
            // is no tile.
            const bool clipped = mReader.ReadBool();
            if (tile) {
                tile->clipped = clipped;
            }
        }
    }
    return layer;
}

// The blend terrain's record with one more number at its end, so a present cell takes 21 bytes and
// an empty one still takes 1.
Ptr<VaryingTileSizeTerrainTileData> MapImport::LoadVaryingTileSizeTerrainTileDataV1(int32_t layerID)
{
    if (!mReader.ReadBool()) {
        return nullptr;
    }
    const Ptr<VaryingTileSizeTerrainTileData> tile = New<VaryingTileSizeTerrainTileData>();
    tile->SetID(mReader.ReadInt32());
    tile->layerID = layerID;
    tile->templateID = mReader.ReadInt32();
    tile->type = mReader.ReadInt32();
    tile->index = mReader.ReadInt32();
    tile->bigTileIndex = mReader.ReadInt32();
    return tile;
}

Ptr<MapLayerData> MapImport::LoadSplitFogLayerData()
{
    const std::optional<LayerFrame> frame = EnterLayer(MapDataSectionType::SplitFogLayer);
    if (!frame) {
        return nullptr;
    }
    const auto layer = NewLayer<SplitFogLayerData>(*frame);
    layer->rows = mReader.ReadInt32();
    layer->cols = mReader.ReadInt32();
    layer->tileWidth = mReader.ReadFloat();
    layer->tileHeight = mReader.ReadFloat();
    layer->fogHeight = mReader.ReadFloat();
    // The fog cells are 32-bit and come with a count of their own, so their number is not derived
    // from the rows and columns.
    layer->tiles = Utils::ReadIntArray(mReader);
    layer->config = ReadLODConfig(LODItems::Flagged);
    layer->fogLOD1PrefabPath = Utils::ReadString(mReader);
    layer->selectionMaterialPath = Utils::ReadString(mReader);
    layer->fogMaskTexPropertyName = Utils::ReadString(mReader);
    layer->fogTilePrefabPaths = Utils::ReadStringArray(mReader);
    return layer;
}

} // namespace QEL::Map::config
