// The territory and region layers.

#include "base/text/Format.h"
#include "map/data/MapImport.h"
#include "map/data/TerritoryLayerData.h"
#include "map/utils/PropertyData.h"
#include "map/utils/Readers.h"

namespace QEL::Map::config {

// Reads sub-layers in their second form, with properties, coordinate bounds and a grid that states
// its own size. Unlike in the section below, the preload paths are present in every version and
// the asset flag is stored from version 2 on.
Ptr<MapLayerData> MapImport::LoadNewCityTerritoryLayerV2()
{
    const std::optional<LayerFrame> frame = EnterLayer(MapDataSectionType::NewCityTerritoryLayerV2);
    if (!frame) {
        return nullptr;
    }
    const auto layer = NewLayer<CityTerritoryLayerData>(*frame);
    // 4 is only a loose lower bound, since a sub-layer takes far more; its own counts are checked
    // as it is read.
    const size_t count = ReadCount(4);
    for (size_t i = 0; i < count; ++i) {
        layer->subLayers.push_back(LoadTerritorySubLayer(true));
    }
    layer->config = ReadLODConfig(LODItems::Territory);
    layer->preloadPrefabPaths = Utils::ReadStringArray(mReader);
    if (frame->version >= 2) {
        layer->generateEngineAssets = mReader.ReadBool();
    }
    return layer;
}

// Fills the same layer type as the V2 section from first-form sub-layers. The preload paths come
// only from version 2 on.
Ptr<MapLayerData> MapImport::LoadNewCityTerritoryLayer()
{
    const std::optional<LayerFrame> frame = EnterLayer(MapDataSectionType::NewCityTerritoryLayer);
    if (!frame) {
        return nullptr;
    }
    const auto layer = NewLayer<CityTerritoryLayerData>(*frame);
    const size_t count = ReadCount(4);
    for (size_t i = 0; i < count; ++i) {
        layer->subLayers.push_back(LoadTerritorySubLayer(false));
    }
    layer->config = ReadLODConfig(LODItems::Territory);
    if (frame->version >= 2) {
        layer->preloadPrefabPaths = Utils::ReadStringArray(mReader);
    }
    // This section stores no such flag, so the value is fixed.
    layer->generateEngineAssets = true;
    return layer;
}

// The order matters: the blocks come before the territories and edges that name them by index, and
// the owner grid comes last. The two forms differ in the territory records and in the grid; all
// between is shared.
Ptr<CityTerritorySubLayerData> MapImport::LoadTerritorySubLayer(bool secondForm)
{
    const Ptr<CityTerritorySubLayerData> subLayer = New<CityTerritorySubLayerData>();
    subLayer->zTileCount = mReader.ReadInt32();
    subLayer->xTileCount = mReader.ReadInt32();
    subLayer->tileWidth = mReader.ReadFloat();
    subLayer->tileHeight = mReader.ReadFloat();
    const int32_t territoryCount = mReader.ReadInt32();
    // Without a mask there are no blocks either, so each territory and edge must then have the
    // block index -1.
    if (mReader.ReadBool()) {
        subLayer->maskTextureWidth = mReader.ReadInt32();
        subLayer->maskTextureHeight = mReader.ReadInt32();
        subLayer->maskTextureData = Utils::ReadColor32Array(mReader);
        // A path's count and a rectangle.
        const size_t blockCount = ReadCount(20);
        subLayer->blocks.reserve(blockCount);
        for (size_t i = 0; i < blockCount; ++i) {
            // Read in a statement of its own because C++ does not fix the order in which arguments
            // are evaluated, and the path must be taken before the rectangle.
            std::string path = Utils::ReadString(mReader);
            subLayer->blocks.emplace_back(std::move(path), Utils::ReadRect(mReader));
        }
    }
    // The count came before the mask; it is checked now against what is left.
    if (territoryCount < 0) {
        Fail(Format("a negative count {0} of territories", territoryCount));
    }
    // Id, positions' count, path, position, bounds, colour, material and block index.
    const size_t territoryBytes = 4 + 4 + 4 + 12 + 16 + 16 + 4 + 4;
    // The sum is 64, so 1000 territories need at least 64000 bytes. The second form adds more to
    // each record, so the bound holds for both. It is checked before the reserve, which would
    // otherwise trust the stored count.
    mReader.CheckCount(static_cast<size_t>(territoryCount), territoryBytes);
    subLayer->territories.reserve(static_cast<size_t>(territoryCount));
    for (int32_t i = 0; i < territoryCount; ++i) {
        subLayer->territories.push_back(LoadTerritory(secondForm, subLayer->blocks.size()));
    }
    // An edge takes at least 48 bytes: position, bounds, two region ids, two path lengths and the
    // block index.
    const size_t edgeCount = ReadCount(12 + 16 + 4 + 4 + 4 + 4 + 4);
    subLayer->edgesInfo.reserve(edgeCount);
    for (size_t i = 0; i < edgeCount; ++i) {
        const Ptr<CityTerritorySubLayerEdgeInfo> edge = New<CityTerritorySubLayerEdgeInfo>();
        edge->position = Utils::ReadVector3(mReader);
        edge->worldBounds = Utils::ReadRect(mReader);
        edge->leftRegionID = mReader.ReadInt32();
        edge->rightRegionID = mReader.ReadInt32();
        edge->prefabPath = Utils::ReadString(mReader);
        edge->materialPath = Utils::ReadString(mReader);
        edge->blockIndex = mReader.ReadInt32();
        // -1 means no block. With 3 blocks the indices 0 to 2 pass, while 3 and -2 fail.
        if (edge->blockIndex != -1 &&
            (edge->blockIndex < 0 || static_cast<size_t>(edge->blockIndex) >= subLayer->blocks.size())) {
            Fail(Format("an edge names the block {0} of {1}", edge->blockIndex, subLayer->blocks.size()));
        }
        subLayer->edgesInfo.push_back(edge);
    }
    // No bytes are demanded yet, because the size of a grid cell depends on the form: 2 bytes in
    // the first, 1 or 2 in the second.
    const size_t cells = CheckCells(subLayer->zTileCount, subLayer->xTileCount, 0);
    if (!secondForm) {
        std::vector<uint16_t> grid = mReader.ReadArray<uint16_t>(mReader.CheckCount(cells, 2));
        subLayer->shortGrids = std::move(grid);
        subLayer->offsetIndex = false;
        return subLayer;
    }
    // The second form stores the grid's own width and height, in that order, whereas the
    // sub-layer's row count comes first. The grid may have more cells than the sub-layer: for 10
    // rows and 10 columns a 12 × 12 grid passes and an 8 × 8 one, with 64 cells, fails.
    const int32_t width = mReader.ReadInt32();
    const int32_t height = mReader.ReadInt32();
    const bool byteGrid = mReader.ReadBool();
    const size_t gridCells = CheckCells(height, width, byteGrid ? 1 : 2);
    // The territory layer addresses the grid by the sub-layer's own columns and rows.
    if (gridCells < cells) {
        Fail(Format("an owner grid of {0} × {1} cells for {2} rows and {3} columns", width, height,
                    subLayer->zTileCount, subLayer->xTileCount));
    }
    if (byteGrid) {
        subLayer->byteGrids = mReader.ReadArray<uint8_t>(gridCells);
    } else {
        subLayer->shortGrids = mReader.ReadArray<uint16_t>(gridCells);
    }
    // Tells the two forms apart once loaded. Whether the cells are bytes or 16-bit numbers shows
    // only in which of the two grids was filled.
    subLayer->offsetIndex = true;
    return subLayer;
}

// The block count is passed in because the index can be checked only against the sub-layer's
// blocks, which are already loaded.
Ptr<CityTerritoryData> MapImport::LoadTerritory(bool secondForm, size_t blockCount)
{
    const Ptr<CityTerritoryData> territory = New<CityTerritoryData>();
    territory->territoryID = mReader.ReadInt32();
    const std::vector<Vector3> buildingPositions = Utils::ReadVector3Array(mReader);
    // Any number of positions may be stored, but the first alone is kept; with none the field
    // stays as it was made.
    if (!buildingPositions.empty()) {
        territory->buildingPosition = buildingPositions.front();
    }
    territory->assetPath = Utils::ReadString(mReader);
    territory->position = Utils::ReadVector3(mReader);
    territory->worldBounds = Utils::ReadRect(mReader);
    territory->color = Utils::ReadColor(mReader);
    territory->materialPath = Utils::ReadString(mReader);
    territory->blockIndex = mReader.ReadInt32();
    if (territory->blockIndex != -1 &&
        (territory->blockIndex < 0 || static_cast<size_t>(territory->blockIndex) >= blockCount)) {
        Fail(Format("the territory {0} names the block {1} of {2}", territory->territoryID, territory->blockIndex,
                    blockCount));
    }
    // The first form ends with the block index, so reading on would run into the next territory.
    if (secondForm) {
        territory->properties = LoadProperties();
        territory->coordMinX = mReader.ReadInt32();
        territory->coordMinY = mReader.ReadInt32();
        territory->coordMaxX = mReader.ReadInt32();
        territory->coordMaxY = mReader.ReadInt32();
    }
    return territory;
}

Ptr<MapLayerData> MapImport::LoadRegionLayer()
{
    const std::optional<LayerFrame> frame = EnterLayer(MapDataSectionType::RegionLayer);
    if (!frame) {
        return nullptr;
    }
    const auto layer = NewLayer<RuntimeRegionLayerData>(*frame);
    layer->layerWidth = mReader.ReadFloat();
    layer->layerHeight = mReader.ReadFloat();
    // A path's count, bounds, number and border flag.
    const size_t count = ReadCount(4 + 16 + 4 + 1);
    layer->regions.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const Ptr<RuntimeRegionData> region = New<RuntimeRegionData>();
        region->assetPath = Utils::ReadString(mReader);
        region->worldBounds = Utils::ReadRect(mReader);
        region->number = mReader.ReadInt32();
        // The border path is present only after a true flag, which is why the least size above
        // counts the flag but no second path.
        if (mReader.ReadBool()) {
            region->borderLinePrefabPath = Utils::ReadString(mReader);
        }
        layer->regions.push_back(region);
    }
    if (mReader.ReadBool()) {
        layer->borderPrefabPath = Utils::ReadString(mReader);
    }
    // This section has no detail levels, so no configuration is read.
    layer->config = nullptr;
    return layer;
}

Ptr<MapLayerData> MapImport::LoadRegionColorLayer()
{
    const std::optional<LayerFrame> frame = EnterLayer(MapDataSectionType::RegionColorLayer);
    if (!frame) {
        return nullptr;
    }
    const auto layer = NewLayer<RuntimeRegionColorLayerData>(*frame);
    // This flag stands before the sub-layers, not after them as most later additions do elsewhere,
    // so it must be read before their count.
    if (frame->version >= 2) {
        layer->showRegionInGame = mReader.ReadBool();
    }
    // Name, two counts, two sizes, and the counts of ids and colours.
    const size_t count = ReadCount(4 + 4 + 4 + 4 + 4 + 4 + 4);
    layer->layers.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const Ptr<RuntimeRegionColorSubLayerData> subLayer = New<RuntimeRegionColorSubLayerData>();
        subLayer->name = Utils::ReadString(mReader);
        subLayer->horizontalTileCount = mReader.ReadInt32();
        subLayer->verticalTileCount = mReader.ReadInt32();
        subLayer->tileWidth = mReader.ReadFloat();
        subLayer->tileHeight = mReader.ReadFloat();
        // Cells hold 16-bit region ids, while the colour entries below carry theirs in 32 bits.
        subLayer->regionIDs = mReader.ReadArray<int16_t>(ReadCount(2));
        // A colour of 4 bytes and an id of 4.
        const size_t colourCount = ReadCount(8);
        subLayer->regions.reserve(colourCount);
        for (size_t j = 0; j < colourCount; ++j) {
            RuntimeRegionColorData region;
            region.color = Utils::ReadColor32(mReader);
            region.id = mReader.ReadInt32();
            subLayer->regions.push_back(region);
        }
        layer->layers.push_back(subLayer);
    }
    layer->config = nullptr;
    return layer;
}

} // namespace QEL::Map::config
