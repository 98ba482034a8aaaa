// The layer order, and the object, border and shape layers.

#include "base/text/Format.h"
#include "map/data/MapImport.h"
#include "map/data/TerrainLayerData.h"
#include "map/data/TerritoryLayerData.h"
#include "map/utils/PropertyData.h"
#include "map/utils/Readers.h"

namespace QEL::Map::config {
namespace {

// The fewest bytes of the object records.
constexpr size_t kPlacementSize = 4 + 12 + 1 + 1;
// A placement with both flags set takes 18 bytes, so a model takes at least 22. As a lower bound
// this must not exceed the shortest record a file can hold.
constexpr size_t kModelObjectSize = kPlacementSize + 4;

} // namespace

// The order of the calls is the order of the layers in mapLayers. A loader returns null when its
// section is absent, and AddLayer drops the null, so missing layers leave no gaps.
void MapImport::LoadMapLayers()
{
    AddLayer(LoadGridModelLayerData());
    AddLayer(LoadModelLayerData());
    AddLayer(LoadCircleBorderLayerData());
    AddLayer(LoadShapeLayerData());
    // A map has one ground of these three kinds.
    Ptr<MapLayerData> ground = LoadBlendTerrainLayerData();
    // The kinds are tried in turn, and once one is found the remaining ones are not looked for.
    if (!ground) {
        ground = LoadSimpleBlendTerrainLayerData();
    }
    if (!ground) {
        ground = LoadTileBlockTerrainLayerData();
    }
    AddLayer(ground);
    AddLayer(LoadVaryingTileSizeTerrainLayerData());
    AddLayer(LoadRailwayLayerData());
    AddLayer(LoadLODLayerData());
    AddLayer(LoadRiverLayerData());
    // Two sections share one record layout, so one loader serves both and yields two separate
    // layers of the same type.
    AddLayer(LoadComplexGridModelLayerData(MapDataSectionType::GridModelLayer2));
    AddLayer(LoadComplexGridModelLayerData(MapDataSectionType::DecorationBorderLayer));
    AddLayer(LoadSplitFogLayerData());
    // The V2 section takes precedence; the other is read only when V2 gives no layer.
    Ptr<MapLayerData> territories = LoadNewCityTerritoryLayerV2();
    if (!territories) {
        territories = LoadNewCityTerritoryLayer();
    }
    AddLayer(territories);
    AddLayer(LoadRegionLayer());
    AddLayer(LoadRegionColorLayer());
    // This is no layer: it goes to pluginList of the editor data instead of mapLayers.
    LoadPluginLayerList();
}

void MapImport::AddLayer(const Ptr<MapLayerData>& layer)
{
    if (layer) {
        mEditorData->map->mapLayers.push_back(layer);
    }
}

// Reads the part that most of the object records begin with. A set flag means that no value
// follows and the object keeps what it was constructed with. The length therefore varies: 18 bytes
// with both flags set, 18 + 16 + 12 = 46 with both clear.
void MapImport::ReadPlacement(MapObjectData& object)
{
    object.SetID(mReader.ReadInt32());
    object.position = Utils::ReadVector3(mReader);
    if (!mReader.ReadBool()) {
        object.rotation = Utils::ReadQuaternion(mReader);
    }
    if (!mReader.ReadBool()) {
        object.scale = Utils::ReadVector3(mReader);
    }
}

// Reads a dense grid, with one slot for each cell whether it holds a model or not. The fields of
// later versions follow the LOD configuration, so they can be read only after it.
Ptr<MapLayerData> MapImport::LoadGridModelLayerData()
{
    const std::optional<LayerFrame> frame = EnterLayer(MapDataSectionType::GridModelLayer);
    if (!frame) {
        return nullptr;
    }
    const auto layer = NewLayer<GridModelLayerData>(*frame);
    layer->zTileCount = mReader.ReadInt32();
    layer->xTileCount = mReader.ReadInt32();
    layer->tileWidth = mReader.ReadFloat();
    layer->tileHeight = mReader.ReadFloat();
    layer->gridType = static_cast<GridType>(mReader.ReadInt32());
    // An empty cell takes a single byte, its flag, hence the last argument.
    const size_t cells = CheckCells(layer->zTileCount, layer->xTileCount, 1);
    layer->objects.reserve(cells);
    for (size_t i = 0; i < cells; ++i) {
        if (!mReader.ReadBool()) {
            // The null keeps later models at the index of their cell: a grid of 2 by 3 yields six
            // slots even if one is filled.
            layer->objects.emplace_back();
            continue;
        }
        const Ptr<GridModelData> model = New<GridModelData>();
        ReadPlacement(*model);
        model->isDefaultPosition = mReader.ReadBool();
        model->modelTemplateID = mReader.ReadInt32();
        layer->objects.push_back(model);
    }
    layer->config = ReadLODConfig(LODItems::Basic);
    if (frame->version >= 2) {
        // Adds to the configuration just read, so it must follow ReadLODConfig.
        ReadRenderTexturePass(*layer->config);
    }
    if (frame->version >= 3) {
        layer->yRotation = mReader.ReadFloat();
    }
    if (frame->version >= 4) {
        layer->enableFrustumCullMeshInstance = mReader.ReadBool();
    }
    return layer;
}

// Unlike the grid, this layer lists just the objects that exist, so an index in objects says
// nothing about a place on the map.
Ptr<MapLayerData> MapImport::LoadModelLayerData()
{
    const std::optional<LayerFrame> frame = EnterLayer(MapDataSectionType::ModelLayer);
    if (!frame) {
        return nullptr;
    }
    const auto layer = NewLayer<ModelLayerData>(*frame);
    layer->width = mReader.ReadFloat();
    layer->height = mReader.ReadFloat();
    const size_t count = ReadCount(kModelObjectSize);
    layer->objects.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const Ptr<ModelData> model = New<ModelData>();
        ReadPlacement(*model);
        model->modelTemplateID = mReader.ReadInt32();
        layer->objects.push_back(model);
    }
    layer->config = ReadLODConfig(LODItems::Basic);
    if (frame->version >= 2) {
        ReadRenderTexturePass(*layer->config);
    }
    return layer;
}

Ptr<MapLayerData> MapImport::LoadCircleBorderLayerData()
{
    const std::optional<LayerFrame> frame = EnterLayer(MapDataSectionType::CircleBorderLayer);
    if (!frame) {
        return nullptr;
    }
    const auto layer = NewLayer<CircleBorderLayerData>(*frame);
    layer->width = mReader.ReadFloat();
    layer->height = mReader.ReadFloat();
    // One byte more than a plain model, for the visibility flag: 23 in all.
    const size_t count = ReadCount(kModelObjectSize + 1);
    layer->objects.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const Ptr<CircleBorderData> border = New<CircleBorderData>();
        ReadPlacement(*border);
        border->modelTemplateID = mReader.ReadInt32();
        border->isAlwaysVisibleAtHigherLODs = mReader.ReadBool();
        layer->objects.push_back(border);
    }
    layer->config = ReadLODConfig(LODItems::Basic);
    // Lies between the LOD configuration and the version 2 part; reading it later would shift
    // everything after it.
    layer->combineBorderLOD = mReader.ReadInt32();
    if (frame->version >= 2) {
        ReadRenderTexturePass(*layer->config);
    }
    return layer;
}

// Reads the shapes one by one and, from version 2, one combined mesh with a table that leads from
// a shape's custom id to its index in that mesh.
Ptr<MapLayerData> MapImport::LoadShapeLayerData()
{
    const std::optional<LayerFrame> frame = EnterLayer(MapDataSectionType::ShapeLayer);
    if (!frame) {
        return nullptr;
    }
    const auto layer = NewLayer<ShapeLayerData>(*frame);
    layer->width = mReader.ReadFloat();
    layer->height = mReader.ReadFloat();
    // Id, kind, the least kind data, position, name, custom id and property count.
    const size_t count = ReadCount(4 + 4 + 4 + 12 + 4 + 4 + 4);
    // The least kind data is four bytes, a circle's radius or the count of an empty polygon, which
    // makes the shortest shape 36 bytes.
    layer->objects.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        layer->objects.push_back(LoadShapeData());
    }
    if (frame->version >= 2) {
        CombinedShapeMeshInfo& mesh = layer->combinedShapeMeshInfo;
        mesh.combinedVertices = Utils::ReadVector3Array(mReader);
        mesh.combinedUVs = Utils::ReadVector3Array(mReader);
        mesh.combinedIndices = Utils::ReadIntArray(mReader);
        const size_t indexCount = ReadCount(8);
        for (size_t i = 0; i < indexCount; ++i) {
            // Read in its own statement so that the id surely comes before the index that follows
            // it in the file.
            const int32_t customID = mReader.ReadInt32();
            // try_emplace keeps the first entry and reports the repeat, so a custom id cannot
            // silently change its mesh.
            if (!mesh.customIDToShapeMeshIndex.try_emplace(customID, mReader.ReadInt32()).second) {
                Fail(Format("the shape {0} has two meshes", customID));
            }
        }
    }
    // Shapes have no detail levels.
    layer->config = nullptr;
    return layer;
}

// The kind decides which object is made, and its own data stands before the fields common to all
// shapes. The id comes ahead of both, so it is held in a local until there is an object to give it
// to. A new kind needs its case here, reading exactly its own bytes.
Ptr<ShapeData> MapImport::LoadShapeData()
{
    const int32_t id = mReader.ReadInt32();
    const int32_t kind = mReader.ReadInt32();
    Ptr<ShapeData> shape;
    switch (kind) {
    case 0: {
        const Ptr<CircleShapeData> circle = New<CircleShapeData>();
        circle->radius = mReader.ReadFloat();
        shape = circle;
        break;
    }
    case 1: {
        const Ptr<RectangleShapeData> rectangle = New<RectangleShapeData>();
        rectangle->size = Utils::ReadVector3(mReader);
        shape = rectangle;
        break;
    }
    case 2: {
        const Ptr<PolygonShapeData> polygon = New<PolygonShapeData>();
        polygon->vertices = Utils::ReadVector3List(mReader);
        shape = polygon;
        break;
    }
    default:
        // The code below relies on Fail not returning, as shape is still null here.
        Fail(Format("the shape {0} is of the unknown kind {1}", id, kind));
    }
    shape->SetID(id);
    shape->position = Utils::ReadVector3(mReader);
    shape->name = Utils::ReadString(mReader);
    shape->customID = mReader.ReadInt32();
    shape->properties = Utils::ReadProperties(mReader);
    return shape;
}

// Reads the rail pieces, their detail level groups and then the measures of the whole line. The
// version 2 part comes last, after those measures, and not directly behind the LOD configuration
// as in the model layer.
Ptr<MapLayerData> MapImport::LoadRailwayLayerData()
{
    const std::optional<LayerFrame> frame = EnterLayer(MapDataSectionType::RailwayLayer);
    if (!frame) {
        return nullptr;
    }
    const auto layer = NewLayer<RailwayLayerData>(*frame);
    layer->width = mReader.ReadFloat();
    layer->height = mReader.ReadFloat();
    // 22 bytes for the model and 17 for the rail's own fields make 39.
    const size_t count = ReadCount(kModelObjectSize + 4 + 1 + 4 + 4 + 4);
    layer->objects.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const Ptr<RailObjectData> rail = New<RailObjectData>();
        ReadPlacement(*rail);
        rail->modelTemplateID = mReader.ReadInt32();
        rail->type = static_cast<RailObjectType>(mReader.ReadInt32());
        rail->isGroupLeader = mReader.ReadBool();
        rail->groupID = mReader.ReadInt32();
        rail->railIndex = mReader.ReadInt32();
        rail->segmentIndex = mReader.ReadInt32();
        layer->objects.push_back(rail);
    }
    layer->config = ReadLODConfig(LODItems::Basic);
    layer->lodGroupManager = New<ModelLODGroupManager>();
    // Three integers and a flag: 4 + 1 + 4 + 4 = 13 bytes.
    const size_t groupCount = ReadCount(13);
    for (size_t i = 0; i < groupCount; ++i) {
        const Ptr<ModelLODGroup> group = New<ModelLODGroup>();
        group->SetID(mReader.ReadInt32());
        group->combineModels = mReader.ReadBool();
        group->leaderObjectID = mReader.ReadInt32();
        group->lod = mReader.ReadInt32();
        layer->lodGroupManager->groups.push_back(group);
    }
    layer->count = mReader.ReadInt32();
    layer->railWidth = mReader.ReadFloat();
    layer->railTotalLength = mReader.ReadFloat();
    layer->center = Utils::ReadVector3(mReader);
    layer->railPrefabLength = mReader.ReadFloat();
    if (frame->version >= 2) {
        ReadRenderTexturePass(*layer->config);
    }
    return layer;
}

// This layer has no objects of its own; it carries the map's size and an LOD configuration.
Ptr<MapLayerData> MapImport::LoadLODLayerData()
{
    const std::optional<LayerFrame> frame = EnterLayer(MapDataSectionType::LODLayer);
    if (!frame) {
        return nullptr;
    }
    const auto layer = NewLayer<LODLayerData>(*frame);
    layer->mapWidth = mReader.ReadFloat();
    layer->mapHeight = mReader.ReadFloat();
    layer->config = ReadLODConfig(LODItems::Basic);
    if (frame->version >= 2) {
        ReadRenderTexturePass(*layer->config);
    }
    return layer;
}

Ptr<MapLayerData> MapImport::LoadRiverLayerData()
{
    const std::optional<LayerFrame> frame = EnterLayer(MapDataSectionType::PolygonRiverLayer);
    if (!frame) {
        return nullptr;
    }
    const auto layer = NewLayer<RiverLayerData>(*frame);
    layer->width = mReader.ReadFloat();
    layer->height = mReader.ReadFloat();
    // A river has a position but no rotation or scale flags, so ReadPlacement does not fit and the
    // record is a fixed 24 bytes.
    const size_t count = ReadCount(4 + 12 + 4 + 4);
    layer->objects.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const Ptr<RiverData> river = New<RiverData>();
        river->SetID(mReader.ReadInt32());
        river->position = Utils::ReadVector3(mReader);
        river->modelTemplateID = mReader.ReadInt32();
        river->hideLOD = mReader.ReadInt32();
        layer->objects.push_back(river);
    }
    layer->config = ReadLODConfig(LODItems::Basic);
    if (frame->version >= 2) {
        ReadRenderTexturePass(*layer->config);
    }
    return layer;
}

// Reads which tiles are filled, not the models in them. The caller names the section; the frame's
// version then decides which trailing fields exist, each read in the order in which it was added.
Ptr<MapLayerData> MapImport::LoadComplexGridModelLayerData(MapDataSectionType section)
{
    const std::optional<LayerFrame> frame = EnterLayer(section);
    if (!frame) {
        return nullptr;
    }
    const auto layer = NewLayer<GridModelLayerData2>(*frame);
    layer->zTileCount = mReader.ReadInt32();
    layer->xTileCount = mReader.ReadInt32();
    layer->tileWidth = mReader.ReadFloat();
    layer->tileHeight = mReader.ReadFloat();
    const int32_t version = frame->version;
    if (version >= 2) {
        layer->realLayerBounds = Utils::ReadRect(mReader);
    } else {
        // Version 1 has no stored bounds, so they are worked out from the grid. An origin of (100,
        // 0, 50) with 4 tiles of width 10 along x and 3 of height 20 along z gives a corner at
        // (100, 50) and a size of 40 by 60.
        layer->realLayerBounds = Rect(frame->origin.x, frame->origin.z, layer->tileWidth * layer->xTileCount,
                                      layer->tileHeight * layer->zTileCount);
    }
    // The flags are one byte per cell, and the cell count comes from the two tile counts, not from
    // a count of its own.
    const size_t cells = CheckCells(layer->zTileCount, layer->xTileCount, 1);
    layer->tileIsNotEmpty.reserve(cells);
    for (size_t i = 0; i < cells; ++i) {
        layer->tileIsNotEmpty.push_back(mReader.ReadBool());
    }
    layer->config = ReadLODConfig(LODItems::ComplexGrid);
    if (version >= 3) {
        layer->enableObjectMaterialChange = mReader.ReadBool();
    }
    if (version >= 4) {
        layer->yRotation = mReader.ReadFloat();
    }
    if (version >= 5) {
        // An option takes at least five bytes: the count of an empty name and the flag.
        const size_t count = ReadCount(5);
        std::vector<DecorationObjectModifierOption> options;
        options.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            DecorationObjectModifierOption option;
            option.name = Utils::ReadString(mReader);
            option.exported = mReader.ReadBool();
            options.push_back(std::move(option));
        }
        // Replaced as a whole from version 5 on, even by an empty list; an older file leaves the
        // layer's own options in place.
        layer->modifierOptions = std::move(options);
    }
    if (version >= 6) {
        layer->enableFrustumCullMeshInstance = mReader.ReadBool();
    }
    return layer;
}

} // namespace QEL::Map::config
