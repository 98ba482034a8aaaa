/*
 * Builds a map in memory with layers of many kinds, filled with small and mostly distinct values,
 * and has the map data writer turn it into bytes. MakeMapWithEverySection runs the steps in a
 * fixed order: settings and templates, object layers with an empty slot for the ground, the ground
 * itself, the later layers, then the obstacles. MakeMapWithGround starts from the same map and
 * swaps the layer in the ground's slot. Ids and list indices tie the parts together across the
 * functions, so a changed number has to be followed to its other uses.
 */
#include "support/map/MapDataFixture.h"

#include "map/data/TerrainLayerData.h"
#include "map/data/TerritoryLayerData.h"
#include "map/utils/Hash.h"
#include "map/utils/PropertyData.h"
#include "mapgen/MapDataWriter.h"

namespace test {
namespace {

using namespace base;
using namespace QEL::Map;
using namespace QEL::Map::config;

// Makes levels whose values depend on their index, so that one level can be told from another. For
// a count of 3 the change zooms are 0, 1.5 and 3, the shader LODs 200, 201 and 202, and the tile
// counts 4, 5 and 6. Level 0 alone uses the render texture and level 1 alone hides objects, so a
// count of 1 has no hiding level.
Ptr<MapLayerLODConfig> LODs(int count)
{
    const Ptr<MapLayerLODConfig> config = New<MapLayerLODConfig>();
    // Cleared so that the list ends with exactly count levels, whatever a new config starts with.
    config->lodConfigs.clear();
    for (int i = 0; i < count; ++i) {
        MapLayerLODConfigItem item;
        item.name.clear();
        item.changeZoom = 1.5f * static_cast<float>(i);
        item.changeZoomThreshold = 0.25f;
        item.hideObject = i == 1;
        item.shaderLOD = 200 + i;
        item.useRenderTexture = i == 0;
        item.flag = MapLayerLODConfigFlag::UseMeterThreshold;
        item.terrainLODTileCount = 4 + i;
        config->lodConfigs.push_back(item);
    }
    return config;
}

// Fills in what the layers have in common. The config may be null, as it is for the shape and
// region layers.
template <class T>
Ptr<T> Layer(int32_t id, const char* name, Ptr<MapLayerLODConfig> config)
{
    const Ptr<T> layer = New<T>();
    layer->SetID(id);
    layer->name = name;
    layer->origin = {1, 2, 3};
    layer->bindingIDs = {0};
    layer->config = std::move(config);
    return layer;
}

// With turned set, the object gets a quarter turn about y and double size. Otherwise rotation and
// scale stay as its constructor left them, so the map holds objects of both sorts.
template <class T>
Ptr<T> Placed(int32_t id, Vector3 position, bool turned)
{
    const Ptr<T> object = New<T>();
    object->SetID(id);
    object->position = position;
    if (turned) {
        object->rotation = Quaternion::Euler(0, 90, 0);
        object->scale = {2, 2, 2};
    }
    return object;
}

// Has to run before AddObstacles, which writes into the first of the bindings made here.
void AddSettings(TerramoldData& data)
{
    data.version = {2, 7};
    data.setting->cameraMoveRange = {5, 400};
    data.setting->dataFolder = "Assets/Q7/Res/Map/MapData/World1/";
    MapData& map = *data.map;
    map.width = 900;
    map.height = 600;
    map.borderHeight = 12;
    map.isCircle = true;
    // The three levels must exist before the lines below index them.
    map.lodConfig->lods.assign(3, MapLOD());
    map.lodConfig->lods[0].cameraHeight = 10;
    map.lodConfig->lods[1].cameraHeight = 60;
    map.lodConfig->lods[2].cameraHeight = 250;
    map.fixedViewportExtendedSize = 30;
    map.farClipOffset = 7;
    map.useTerrainHeight = true;
    map.groundTileSize = 90;
    map.frontTileSize = 45;
    map.maxCameraColliderHeight = 80;
    // Reaches past the 900 by 600 map by 10 on both sides in x and by 20 on both sides in z.
    map.cameraViewCenterMoveRange = Bounds::FromMinMax({-10, 0, -20}, {910, 5, 620});
    map.viewportExtendedSizeCurve = Curve::Linear(0, 1, 100, 3);
    // Changes the end key, at time 100, so that the curve is no longer just what Linear makes.
    map.viewportExtendedSizeCurve.keys[1].inWeight = 0.5f;
    map.useCustomNavigation = false;
    // The order counts: index 0 later receives the global obstacles, while index 1 gets its own
    // grid size for dynamic obstacles on the next line.
    data.bindings = {New<MapDataBindingData>("default", 0), New<MapDataBindingData>("winter", 4)};
    data.bindings[1]->dynamicObstacleManager->gridSize = {15, 25};

    ModelTemplates& templates = *data.modelTemplates;
    // The templates below refer to these paths by position: 0 and 1 are the two levels of the
    // islet and 2 is the palm. Reordering them would change what the templates show.
    templates.stringTables = {"Assets/Q7/Res/Map/Islet_lod0.prefab", "Assets/Q7/Res/Map/Islet_lod1.prefab",
                              "Assets/Q7/Res/Map/Palm.prefab"};
    const Ptr<ModelTemplate> islet = New<ModelTemplate>();
    // The grid cell, the model, the border, the rail and the river in AddObjectLayers all name
    // this template by its id, 11.
    islet->SetID(11);
    islet->bounds = Bounds::FromMinMax({-5, 0, -5}, {5, 3, 5});
    islet->prefabPath = templates.stringTables[0];
    islet->lodInfo.lodPrefabPathIndices = {0, 1};
    islet->lodInfo.existedLODs = {0, 1};
    islet->preload = true;
    const Ptr<ModelTemplate> tile = New<ModelTemplate>();
    tile->SetID(12);
    tile->prefabPath = "Assets/Q7/Res/Map/DecorationTile.prefab";
    tile->isTileModelTemplate = true;
    const Ptr<ModelTemplateChildrenPrefabInfo> children = New<ModelTemplateChildrenPrefabInfo>();
    // These lists run in parallel with one entry for each child, so they must keep the same
    // length. Both children use path 2. The first combines scaling 0 with rotation 1, which the
    // transform table below gives as (1, 1, 1) and 45 degrees about y; the second combines scaling
    // 1 with rotation 0, which gives (1.5, 1, 1.5) and no turn.
    children->childrenPrefabPathIndices = {2, 2};
    children->childrenPrefabTileObjectType = {1, 7};
    children->childrenPrefabBounds = {Rect(0, 0, 2, 2), Rect(4, 4, 1, 3)};
    children->childrenPrefabPosition = {{1, 0, 1}, {4.5f, 0, 5}};
    children->childrenPrefabScalingIndex = {0, 1};
    children->childrenPrefabRotationIndex = {1, 0};
    tile->childrenPrefabs = {children};
    tile->lodInfo.lodPrefabPathIndices = {2};
    tile->lodInfo.existedLODs = {0};
    templates.modelTemplates = {islet, tile};
    templates.transformTable =
        TransformTable{{{1, 1, 1}, {1.5f, 1, 1.5f}}, {Quaternion::Identity, Quaternion::Euler(0, 45, 0)}};

    const Ptr<PrefabGroup> sand = New<PrefabGroup>();
    // The tile in MakeGround carries the same number as its templateID.
    sand->id = 40;
    for (const char* path : {"Assets/Q7/Res/Map/Ground/Sand0.prefab", "Assets/Q7/Res/Map/Ground/Sand1.prefab"}) {
        const Ptr<PrefabSubGroup> sub = New<PrefabSubGroup>();
        sub->prefabPath = path;
        sand->prefabPaths.push_back(sub);
    }
    // Only the first of the two sub-groups has further paths, so the map holds both a filled and
    // an unfilled list.
    sand->prefabPaths[0]->subGroupPrefabPaths = {"Assets/Q7/Res/Map/Ground/Sand0b.prefab"};
    data.terrainPrefabManager->groups = {sand};

    const Ptr<PrefabGroup> big = New<PrefabGroup>();
    // The tile in MakeVaryingGround carries the same number as its templateID.
    big->id = 3;
    const Ptr<PrefabSubGroup> bigTile = New<PrefabSubGroup>();
    bigTile->prefabPath = "Assets/Q7/Res/Map/Ground/Big2x2.prefab";
    bigTile->size = {2, 2};
    big->prefabPaths = {bigTile};
    data.varyingTileSizeTerrainPrefabManager->groups = {big};

    const Ptr<Camera> camera = New<Camera>();
    camera->position = {450, 120, 200};
    camera->rotation = Quaternion::Euler(50, 10, 0);
    camera->orthographic = true;
    camera->orthongonalSize = 33;
    camera->verticalFov = 42;
    map.camera = camera;
    data.pluginList->pluginLayerNames = {"MarchPlugin", "CloudPlugin"};
}

// Appends ten entries to the map's layers: nine layers and one null. The ids 5 and 6 are left out
// here because the ground and the varying ground take them.
void AddObjectLayers(TerramoldData& data)
{
    const auto grid = Layer<GridModelLayerData>(1, "GridModels", LODs(2));
    grid->zTileCount = 1;
    grid->xTileCount = 2;
    grid->tileWidth = 90;
    grid->tileHeight = 90;
    grid->gridType = GridType::Hexagonal;
    const auto cell = Placed<GridModelData>(100, {45, 0, 45}, true);
    cell->isDefaultPosition = true;
    cell->modelTemplateID = 11;
    // One row of two cells needs two entries, and the null stands for the cell without an object.
    grid->objects = {cell, nullptr};
    grid->yRotation = 15;
    grid->enableFrustumCullMeshInstance = true;

    const auto models = Layer<ModelLayerData>(2, "Models", LODs(1));
    models->width = 900;
    models->height = 600;
    const auto model = Placed<ModelData>(200, {10, 1, 20}, false);
    model->modelTemplateID = 11;
    models->objects = {model};

    const auto borders = Layer<CircleBorderLayerData>(3, "Borders", LODs(2));
    borders->width = 900;
    borders->height = 600;
    const auto border = Placed<CircleBorderData>(300, {300, 0, 300}, true);
    border->modelTemplateID = 11;
    border->isAlwaysVisibleAtHigherLODs = true;
    borders->objects = {border};
    borders->combineBorderLOD = 1;

    // This layer has no LOD config, so the null case is present beside layers with one, two and
    // three levels.
    const auto shapes = Layer<ShapeLayerData>(4, "Shapes", nullptr);
    shapes->width = 900;
    shapes->height = 600;
    const auto circle = Placed<CircleShapeData>(400, {50, 0, 50}, false);
    circle->radius = 8;
    circle->name = "Lagoon";
    circle->customID = 7;
    circle->properties = New<PropertyDatas>();
    circle->properties->AddProperty(
        New<PropertyData<int32_t>>("depth", Utils::JenkinsHash("depth"), PropertyType::Int, 3));
    circle->properties->AddProperty(
        New<PropertyData<Color>>("tint", Utils::JenkinsHash("tint"), PropertyType::Color, Color(0.1f, 0.2f, 0.3f, 1)));
    const auto rectangle = Placed<RectangleShapeData>(401, {80, 0, 90}, false);
    rectangle->size = {10, 1, 20};
    rectangle->customID = 8;
    // An empty set of properties, not a null one, as for the polygon below.
    rectangle->properties = New<PropertyDatas>();
    const auto polygon = Placed<PolygonShapeData>(402, {0, 0, 0}, false);
    polygon->vertices = {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}};
    polygon->customID = 9;
    polygon->properties = New<PropertyDatas>();
    shapes->objects = {circle, rectangle, polygon};
    // A single triangle: three vertices with one UV each, and indices that must stay below 3.
    shapes->combinedShapeMeshInfo.combinedVertices = std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    shapes->combinedShapeMeshInfo.combinedUVs = std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    shapes->combinedShapeMeshInfo.combinedIndices = std::vector<int32_t>{0, 1, 2};
    // Keyed by the customID of the shapes above: the circle, 7, has mesh 0 and the polygon, 9, has
    // mesh 1. The rectangle, 8, has no entry.
    shapes->combinedShapeMeshInfo.customIDToShapeMeshIndex = {{7, 0}, {9, 1}};

    const auto railway = Layer<RailwayLayerData>(7, "Railway", LODs(2));
    railway->width = 900;
    railway->height = 600;
    const auto rail = Placed<RailObjectData>(700, {100, 0, 100}, true);
    rail->modelTemplateID = 11;
    rail->type = RailObjectType::Tunnel;
    rail->isGroupLeader = true;
    rail->groupID = 5;
    rail->railIndex = 2;
    rail->segmentIndex = 3;
    railway->objects = {rail};
    railway->lodGroupManager = New<ModelLODGroupManager>();
    const Ptr<ModelLODGroup> group = New<ModelLODGroup>();
    // The id equals the rail's groupID, and the leader below is the rail's own id, 700, whose
    // isGroupLeader flag is set. These have to be kept in step.
    group->SetID(5);
    group->combineModels = true;
    group->leaderObjectID = 700;
    group->lod = 1;
    railway->lodGroupManager->groups = {group};
    railway->count = 1;
    railway->railWidth = 2;
    railway->railTotalLength = 140;
    railway->center = {450, 0, 300};
    railway->railPrefabLength = 7;

    const auto lod = Layer<LODLayerData>(8, "LayerLOD", LODs(3));
    lod->mapWidth = 900;
    lod->mapHeight = 600;

    const auto rivers = Layer<RiverLayerData>(9, "Rivers", LODs(1));
    rivers->width = 900;
    rivers->height = 600;
    const Ptr<RiverData> river = New<RiverData>();
    river->SetID(900);
    river->position = {20, 0, 40};
    river->modelTemplateID = 11;
    river->hideLOD = 2;
    rivers->objects = {river};

    // Both decoration layers come from here and differ only in id and name. Each call makes its
    // own LOD config, so the two layers do not share one.
    auto decoration = [](int32_t id, const char* name) {
        const auto layer = Layer<GridModelLayerData2>(id, name, LODs(2));
        layer->zTileCount = 2;
        layer->xTileCount = 2;
        layer->tileWidth = 180;
        layer->tileHeight = 180;
        // Two tiles of 180 each way would cover 360 by 360 from the corner, but these bounds are
        // shifted and only 300 high, so they cannot be worked out from the tile counts.
        layer->realLayerBounds = Rect(1, 3, 360, 300);
        // One flag for each of the 2 by 2 tiles, with two diagonally opposite tiles filled.
        layer->tileIsNotEmpty = {true, false, false, true};
        layer->enableObjectMaterialChange = false;
        layer->yRotation = 30;
        layer->modifierOptions = std::vector<DecorationObjectModifierOption>{{"Change Material", true}};
        layer->enableFrustumCullMeshInstance = true;
        return layer;
    };

    // The four layers inserted first put the null at index 4. MakeMapWithEverySection and
    // MakeMapWithGround count on that position, so a layer added ahead of it would shift both.
    std::vector<Ptr<MapLayerData>>& layers = data.map->mapLayers;
    layers.insert(layers.end(), {grid, models, borders, shapes});
    data.map->mapLayers.push_back(nullptr); // the ground goes here
    layers.insert(layers.end(),
                  {railway, lod, rivers, decoration(10, "LayerDecoration"), decoration(11, "LayerDecorationBorder")});
}

// The form of ground whose tiles are objects with ids and heights of their own; the other two
// forms that can take its slot store plain numbers.
Ptr<MapLayerData> MakeGround()
{
    const auto ground = Layer<BlendTerrainLayerData>(5, "LayerGround", LODs(2));
    ground->rows = 1;
    ground->cols = 2;
    ground->tileWidth = 90;
    ground->tileHeight = 90;
    const Ptr<BlendTerrainTileData> tile = New<BlendTerrainTileData>();
    tile->SetID(501);
    // Repeats the id given to the layer above, so the two must change together.
    tile->layerID = 5;
    tile->templateID = 40;
    tile->type = 3;
    tile->index = 1;
    tile->subTypeIndex = 2;
    tile->heights = std::vector<float>{0, 1, 2, 3};
    // Two entries for 1 row of 2 columns, the second being a cell without a tile.
    ground->tiles = {tile, nullptr};
    ground->useGeneratedLOD = false;
    ground->useTileHeight = true;
    ground->usedTilePrefabPaths = std::vector<std::string>{"Assets/Q7/Res/Map/Ground/Sand0.prefab"};
    ground->getGroundHeightInGame = true;
    ground->layerPosition = {0, -1, 0};
    return ground;
}

// Uses the same id, name and 1 by 2 grid as the blend ground, whose place in the map it takes.
Ptr<MapLayerData> MakeSimpleGround()
{
    const auto ground = Layer<SimpleBlendTerrainLayerData>(5, "LayerGround", LODs(2));
    ground->useGeneratedLOD = false;
    ground->rows = 1;
    ground->cols = 2;
    ground->tileWidth = 90;
    // Unlike the blend ground, the tile is not square, so width and height cannot be exchanged
    // without a difference.
    ground->tileHeight = 80;
    // One number for each cell; 65535 is the largest that 16 unsigned bits can hold, and a signed
    // 16-bit reading would turn it into -1.
    ground->tiles = {3, 65535};
    ground->tilePrefabPaths = {"Assets/Q7/Res/Map/Ground/Sand0.prefab", "Assets/Q7/Res/Map/Ground/Sand1.prefab"};
    ground->layerPosition = {0, -1, 0};
    return ground;
}

// The third form for the same slot, again with id 5, but with a 2 by 2 grid of tiles of 45 and
// with generated LODs switched on.
Ptr<MapLayerData> MakeTileBlockGround()
{
    const auto ground = Layer<TileBlockTerrainLayerData>(5, "LayerGround", LODs(2));
    ground->useGeneratedLOD = true;
    ground->rows = 2;
    ground->cols = 2;
    ground->tileWidth = 45;
    ground->tileHeight = 45;
    ground->tileBlocks = {TileBlockTerrainLayerData::TileBlock(0, 0, 1, 0, 7)};
    // The key 7 matches the last argument of the block above, and the material on the next line
    // uses it too.
    ground->singleTileTypeAtlasUVMappings[7] = {{0, 0}, {0.5f, 0.25f}};
    ground->singleTileTypeAtlasMaterialMappings[7] = "Assets/Q7/Res/Map/Ground/Atlas.mat";
    // Four entries for the 2 by 2 grid, in which 0 occurs beside two other values.
    ground->tiles = {1, 1, 0, 2};
    ground->tilePrefabPaths = {"Assets/Q7/Res/Map/Ground/Reef.prefab"};
    return ground;
}

// Stands beside the ground instead of replacing it, so it has its own id, 6, and its own name.
Ptr<MapLayerData> MakeVaryingGround()
{
    const auto ground = Layer<VaryingTileSizeTerrainLayerData>(6, "LayerVaryingGround", LODs(2));
    ground->rows = 2;
    ground->cols = 2;
    ground->tileWidth = 45;
    ground->tileHeight = 45;
    ground->useGeneratedLOD = true;
    ground->layerPosition = {0, 0.5f, 0};
    ground->bigTiles = {{0, 0, 2, 1}};
    const Ptr<VaryingTileSizeTerrainTileData> tile = New<VaryingTileSizeTerrainTileData>();
    tile->SetID(601);
    tile->layerID = 6;
    tile->templateID = 3;
    tile->type = 1;
    tile->index = 0;
    // An index into bigTiles, which has one entry, so 0 is the only one in range.
    tile->bigTileIndex = 0;
    tile->hasHeightData = true;
    tile->heights = std::vector<float>{4, 5};
    tile->clipped = true;
    // One entry for each of the 2 by 2 cells, of which only the first has a tile.
    ground->tiles = {tile, nullptr, nullptr, nullptr};
    ground->yRotation = 90;
    ground->heightSetting.getGroundHeightInGame = true;
    ground->heightSetting.useTileHeight = true;
    ground->heightSetting.usedTilePrefabPaths = std::vector<std::string>{"Assets/Q7/Res/Map/Ground/Big2x2.prefab"};
    return ground;
}

// Has id 12, the next after the two decoration layers, which it also follows in the list.
Ptr<MapLayerData> MakeFog()
{
    const auto fog = Layer<SplitFogLayerData>(12, "LayerFog", LODs(2));
    fog->rows = 2;
    fog->cols = 3;
    fog->tileWidth = 300;
    fog->tileHeight = 300;
    fog->fogHeight = 15;
    fog->tiles = {0, 1, 2, 3, 4};
    fog->fogLOD1PrefabPath = "Assets/Q7/Res/Map/Fog/FogPlane.prefab";
    fog->selectionMaterialPath = "Assets/Q7/Res/Map/Fog/Selection.mat";
    fog->fogMaskTexPropertyName = "_FogMaskTex";
    fog->fogTilePrefabPaths = {"Assets/Q7/Res/Map/Fog/Fog0.prefab", "Assets/Q7/Res/Map/Fog/Fog1.prefab"};
    return fog;
}

Ptr<MapLayerData> MakeTerritories()
{
    const auto territories = Layer<CityTerritoryLayerData>(13, "LayerTerritory", LODs(2));
    const Ptr<CityTerritorySubLayerData> sub = New<CityTerritorySubLayerData>();
    sub->zTileCount = 2;
    sub->xTileCount = 3;
    sub->tileWidth = 30;
    sub->tileHeight = 30;
    sub->maskTextureWidth = 2;
    sub->maskTextureHeight = 1;
    // Two colours for a mask of 2 by 1 pixels; a change of its size needs as many colours as width
    // times height.
    sub->maskTextureData = std::vector<Color32>{{255, 0, 0, 255}, {0, 0, 255, 255}};
    // The block covers the whole sub-layer: 3 tiles of 30 make 90, and 2 tiles of 30 make 60.
    sub->blocks = {{"Assets/Q7/Res/Map/Territory/Block0.prefab", Rect(0, 0, 90, 60)}};
    const Ptr<CityTerritoryData> territory = New<CityTerritoryData>();
    territory->territoryID = 31;
    territory->assetPath = "Assets/Q7/Res/Map/Territory/T31.prefab";
    territory->buildingPosition = {15, 0, 15};
    territory->position = {0, 0.1f, 0};
    territory->worldBounds = Rect(0, 0, 60, 60);
    territory->color = Color(0.5f, 0.25f, 1, 1);
    territory->materialPath = "Assets/Q7/Res/Map/Territory/T.mat";
    territory->blockIndex = 0;
    territory->properties = New<RuntimePropertyManager>(
        std::vector<Ptr<PropertyBase>>{
            New<PropertyData<int32_t>>("level", Utils::JenkinsHash("level"), PropertyType::Int, 4),
            New<PropertyData<Color>>("border", Utils::JenkinsHash("border"), PropertyType::Color,
                                     Color(Color32(10, 20, 30, 255)))},
        true);
    // Both ends of the range count: cells 0 and 1 each way, at 30 a cell, make the 60 by 60
    // worldBounds above.
    territory->coordMinX = 0;
    territory->coordMinY = 0;
    territory->coordMaxX = 1;
    territory->coordMaxY = 1;
    sub->territories = {territory};
    const Ptr<CityTerritorySubLayerEdgeInfo> edge = New<CityTerritorySubLayerEdgeInfo>();
    edge->position = {60, 0, 30};
    // The bounds run from x = 58 to 62, which puts the edge's position at x = 60 in their middle,
    // on the right side of territory 31.
    edge->worldBounds = Rect(58, 0, 4, 60);
    edge->leftRegionID = 31;
    edge->rightRegionID = 0;
    edge->prefabPath = "Assets/Q7/Res/Map/Territory/Edge.prefab";
    edge->materialPath = "Assets/Q7/Res/Map/Territory/Edge.mat";
    // The territory above points at block 0, whereas -1 lies outside the list of blocks.
    edge->blockIndex = -1;
    sub->edgesInfo = {edge};
    // Six cells in rows of three: the first two of each row hold 1 and the last holds 0. That
    // agrees with the territory's coordinate range and with the edge at x = 60.
    sub->byteGrids = std::vector<uint8_t>{1, 1, 0, 1, 1, 0};
    sub->offsetIndex = true;
    territories->subLayers = {sub};
    territories->preloadPrefabPaths = {"Assets/Q7/Res/Map/Territory/T31.prefab"};
    territories->generateEngineAssets = false;
    return territories;
}

// Splits the 900 by 600 layer at z = 300, with the upper half listed first, so list order and
// position differ. The layer has no LOD config.
Ptr<MapLayerData> MakeRegions()
{
    const auto regions = Layer<RuntimeRegionLayerData>(14, "LayerRegion", nullptr);
    regions->layerWidth = 900;
    regions->layerHeight = 600;
    const Ptr<RuntimeRegionData> north = New<RuntimeRegionData>();
    north->assetPath = "Assets/Q7/Res/Map/Region/North.prefab";
    north->worldBounds = Rect(0, 300, 900, 300);
    north->number = 1;
    north->borderLinePrefabPath = "Assets/Q7/Res/Map/Region/NorthLine.prefab";
    const Ptr<RuntimeRegionData> south = New<RuntimeRegionData>();
    south->assetPath = "Assets/Q7/Res/Map/Region/South.prefab";
    south->worldBounds = Rect(0, 0, 900, 300);
    south->number = 2;
    regions->regions = {north, south};
    regions->borderPrefabPath = "Assets/Q7/Res/Map/Region/Border.prefab";
    return regions;
}

Ptr<MapLayerData> MakeRegionColors()
{
    const auto colors = Layer<RuntimeRegionColorLayerData>(15, "LayerRegionColor", nullptr);
    colors->showRegionInGame = false;
    const Ptr<RuntimeRegionColorSubLayerData> sub = New<RuntimeRegionColorSubLayerData>();
    sub->name = "Provinces";
    sub->horizontalTileCount = 2;
    sub->verticalTileCount = 1;
    // Two tiles of 450 span the map's width of 900, and one of 600 spans its height.
    sub->tileWidth = 450;
    sub->tileHeight = 600;
    // One id for each of the 2 by 1 tiles, and each id has its colour in the list below. The -2
    // shows that an id may be negative, and its colour is the one that is half transparent.
    sub->regionIDs = {1, -2};
    sub->regions = {{1, Color(Color32(255, 128, 0, 255))}, {-2, Color(Color32(0, 64, 255, 128))}};
    colors->layers = {sub};
    return colors;
}

// Needs the bindings made by AddSettings, since the obstacles are attached to the first of them.
void AddObstacles(TerramoldData& data)
{
    const Ptr<MapGlobalObstacleManager> obstacles = New<MapGlobalObstacleManager>();
    obstacles->obstacleMaterialPath = "Assets/Q7/Res/Map/Obstacle.mat";
    const Ptr<MeshData> mesh = New<MeshData>();
    mesh->obstacleVertices = {{0, 0}, {10, 0}, {0, 10}};
    // Lists the three vertices in the order 0, 2, 1, which winds the triangle the other way round
    // from the vertex list. The camera collider below does the same.
    mesh->obstacleShortIndices = std::vector<uint16_t>{0, 2, 1};
    obstacles->meshes = {mesh};
    obstacles->gridObstacles = std::vector<uint8_t>{0, 1, 1, 0};
    obstacles->gridSize = 5;
    obstacles->createObstacleMeshUV = true;
    obstacles->prefabPath = "Assets/Q7/Res/Map/Obstacles.prefab";
    obstacles->yOffset = 0.25f;
    obstacles->outlineEdges.edgeVertices = std::vector<Vector2>{{0, 0}, {10, 0}};
    // An edge is a pair of positions in edgeVertices, here joining its only two points.
    obstacles->outlineEdges.edges = std::vector<Vector2Int>{{0, 1}};
    data.bindings[0]->globalObstacleManager = obstacles;

    data.cameraCollider->vertices = {{0, 0, 0}, {900, 0, 0}, {0, 0, 600}};
    data.cameraCollider->indices = {0, 2, 1};

    const Ptr<GridRegionSetting> regions = New<GridRegionSetting>();
    regions->gridWidth = 300;
    regions->gridHeight = 200;
    regions->horizontalGridCount = 3;
    regions->verticalGridCount = 1;
    regions->gridData = {0x34, 0x12, 1, 0, 2, 0};
    regions->templates = {{Color32(0, 128, 255, 255), 1}, {Color32(255, 255, 255, 255), 2}};
    data.gridRegionSetting = regions;
}

} // namespace

// Gives a new map at each call, so a test may change its copy without touching another's.
Ptr<QEL::Map::config::TerramoldData> MakeMapWithEverySection()
{
    using namespace QEL::Map::config;
    const Ptr<TerramoldData> data = New<TerramoldData>();
    AddSettings(*data);
    AddObjectLayers(*data);
    std::vector<Ptr<MapLayerData>>& layers = data->map->mapLayers;
    // Taken by reference because the null entry is replaced in place. The insertions wait until
    // after the loop, as they would invalidate its iterators.
    for (Ptr<MapLayerData>& layer : layers) {
        if (!layer) {
            layer = MakeGround();
        }
    }
    // In the order in which the importer reads them: the varying ground after the ground, fog after the decorations.
    layers.insert(layers.begin() + 5, MakeVaryingGround());
    // With the ten entries from AddObjectLayers and the varying ground at index 5, these four
    // bring the list to fifteen.
    layers.insert(layers.end(), {MakeFog(), MakeTerritories(), MakeRegions(), MakeRegionColors()});
    AddObstacles(*data);
    return data;
}

// Builds the full map with the blend ground first and replaces that layer only when another form
// is asked for. The varying ground stays in the map in each case.
Ptr<QEL::Map::config::TerramoldData> MakeMapWithGround(Ground ground)
{
    const Ptr<QEL::Map::config::TerramoldData> data = MakeMapWithEverySection();
    if (ground != Ground::Blend) {
        // The ground is still at index 4, because the varying ground was inserted after it. A
        // value that is neither Blend nor SimpleBlend gives the tile block form.
        data->map->mapLayers.at(4) = ground == Ground::SimpleBlend ? MakeSimpleGround() : MakeTileBlockGround();
    }
    return data;
}

// Writes a map made for this call alone, so changes a test makes to another map do not reach these
// bytes.
base::Bytes WriteMapWithEverySection()
{
    return mapgen::MapDataWriter().Write(*MakeMapWithEverySection());
}

} // namespace test
