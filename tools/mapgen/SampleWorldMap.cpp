/*
 * Turns the layout that MakeWorld draws into the map's data, its side files and the mesh of its
 * far territory block. MakeSampleWorldData fills one TerramoldData section by section and layer by
 * layer; MakeSampleWorldFiles writes that data and gathers the files that lie beside it.
 * MakeSampleWorldModel rebuilds the territories to mesh a block on request. All three call
 * MakeWorld again with the options they are given, so their results fit together only when the
 * options are the same. Within the data, AddSetting has to run before AddObstacles, which writes
 * into the binding that AddSetting creates.
 */
#include "mapgen/SampleWorldMap.h"

#include "base/text/Format.h"
#include "map/data/MapCoreDef.h"
#include "map/data/TerrainLayerData.h"
#include "map/data/TerritoryLayerData.h"
#include "map/utils/Hash.h"
#include "map/utils/PropertyData.h"
#include "mapgen/BakedGround.h"
#include "mapgen/DetailSpriteWriter.h"
#include "mapgen/FrontTileWriter.h"
#include "mapgen/MapDataWriter.h"
#include "mapgen/SampleWorldDecorations.h"
#include "mapgen/SampleWorldLayout.h"
#include "mapgen/SampleWorldSideFiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <tuple>

namespace mapgen {
namespace {

using namespace base;
using namespace QEL::Map;
using namespace QEL::Map::config;
using namespace sampleworld;

// Makes one level for each height in kLODHeights, with changeZoom holding the level's index (0, 1,
// 2) and not a height. Only the last level can hide its objects. The config is new on every call,
// so MakeCurrents and MakeFog can change their levels in place without touching another layer's.
Ptr<MapLayerLODConfig> LayerLODs(bool hideAtLast)
{
    const Ptr<MapLayerLODConfig> config = New<MapLayerLODConfig>();
    config->lodConfigs.clear();
    for (size_t i = 0; i < kLODHeights.size(); ++i) {
        MapLayerLODConfigItem item;
        item.changeZoom = static_cast<float>(i);
        item.changeZoomThreshold = 0.1f;
        item.hideObject = hideAtLast && i + 1 == kLODHeights.size();
        item.shaderLOD = 100 + 100 * static_cast<int32_t>(i);
        config->lodConfigs.push_back(item);
    }
    return config;
}

// Every layer gets binding 0, the number that AddSetting gives to its single binding. The config
// may be null, as for the shapes and regions, but a builder that goes through layer->config
// afterwards has to pass a real one.
template <class T>
Ptr<T> NewLayer(int32_t id, const char* name, Ptr<MapLayerLODConfig> config)
{
    const Ptr<T> layer = New<T>();
    layer->SetID(id);
    layer->name = name;
    layer->bindingIDs = {0};
    layer->config = std::move(config);
    return layer;
}

// The map-wide sections.

void AddSetting(TerramoldData& data, const World& world)
{
    data.version = {2, 1};
    data.setting->dataFolder = SampleWorldPaths::kDataFolder;
    data.setting->cameraMoveRange = {10, 600};
    MapData& map = *data.map;
    map.width = world.size;
    map.height = world.size;
    map.borderHeight = 60;
    // The list needs its full length before the loop below writes to it by index.
    map.lodConfig->lods.assign(kLODHeights.size(), MapLOD());
    for (size_t i = 0; i < kLODHeights.size(); ++i) {
        map.lodConfig->lods[i].cameraHeight = kLODHeights[i];
    }
    map.fixedViewportExtendedSize = 60;
    map.farClipOffset = 200;
    map.groundTileSize = kGroundTile;
    map.frontTileSize = kFrontTile;
    map.maxCameraColliderHeight = 80;
    // The range is flat, at y 0, and covers the whole world from corner to corner.
    map.cameraViewCenterMoveRange = Bounds::FromMinMax({0, 0, 0}, {world.size, 0, world.size});
    map.viewportExtendedSizeCurve = Curve::Linear(0, 40, 600, 200);
    map.useCustomNavigation = true;
    // AddObstacles later hangs the obstacles on bindings[0], so this list must not be empty by
    // then.
    data.bindings = {New<MapDataBindingData>("default", 0)};

    const Ptr<Camera> camera = New<Camera>();
    // The camera stands 90 m up and 90 m south of the raft. Pitched down by 45 degrees, its view
    // drops as far as it goes forward and so meets the ground at the raft: at scale 1 it looks
    // from z 810 to z 900.
    camera->position = {world.raft.x, 90, world.raft.y - 90};
    camera->rotation = Quaternion::Euler(45, 0, 0);
    camera->verticalFov = 40;
    map.camera = camera;
}

// Fills the string table and the templates together, since templates name their prefabs by index
// into that table. The decoration tile has to come after the loop over the kinds, because it looks
// up the palm and the rock among the paths that the loop has added.
void AddModelTemplates(TerramoldData& data)
{
    ModelTemplates& templates = *data.modelTemplates;
    // Appends without looking for duplicates and returns the new entry's index. In a table that
    // starts empty, the small island's two levels get 0 and 1, and the palm, after seven kinds of
    // two levels, gets 14.
    auto path = [&](const std::string& name) {
        templates.stringTables.push_back(ModelPath(name));
        return static_cast<int32_t>(templates.stringTables.size() - 1);
    };
    struct Kind
    {
        TemplateID id;
        const char* name;
        float radius;
        float height;
        bool twoLevels;
    };
    const std::vector<Kind> kinds = {
        {SmallIsland, "island_small", 60, 6, true},
        {MediumIsland, "island_medium", 85, 8, true},
        {LargeIsland, "island_large", 110, 10, true},
        {City1, "city_1", 20, 12, true},
        {City2, "city_2", 26, 16, true},
        {City3, "city_3", 32, 20, true},
        {HomeRaft, "home_raft", 40, 8, true},
        {Palm, "palm", 3, 9, false},
        {Rail, "rail", 4, 1, false},
        {Tunnel, "tunnel", 5, 4, false},
        {BorderBuoy, "border_buoy", 2, 3, false},
        {Current, "current", 30, 1, false},
        {Rock, "rock", 4, 3, false},
    };
    for (const Kind& kind : kinds) {
        const Ptr<ModelTemplate> t = New<ModelTemplate>();
        t->SetID(kind.id);
        // The box is square around the model's origin and stands on the ground. The island radii
        // 60, 85 and 110 are the upper limits of the size classes in MakeWorld, so the box holds
        // any island of its class.
        t->bounds = Bounds::FromMinMax({-kind.radius, 0, -kind.radius}, {kind.radius, kind.height, kind.radius});
        const std::string name = kind.name;
        if (kind.twoLevels) {
            // A braced list is evaluated from left to right, so the near model is appended first
            // and the indices follow the order of the levels.
            t->lodInfo.lodPrefabPathIndices = {path(name + "_lod0"), path(name + "_lod1")};
            t->lodInfo.existedLODs = {0, 1};
        } else {
            t->lodInfo.lodPrefabPathIndices = {path(name)};
            t->lodInfo.existedLODs = {0};
        }
        // The template's own path repeats its first level, read back from the table so that the
        // two cannot differ.
        t->prefabPath = templates.stringTables[static_cast<size_t>(t->lodInfo.lodPrefabPathIndices[0])];
        t->preload = kind.id == HomeRaft;
        templates.modelTemplates.push_back(t);
    }
    // A decoration tile: palms and rocks at fixed places within the tile.
    const Ptr<ModelTemplate> tile = New<ModelTemplate>();
    tile->SetID(DecorationTile);
    tile->isTileModelTemplate = true;
    tile->prefabPath = ModelPath("decoration_tile");
    tile->bounds = Bounds::FromMinMax({0, 0, 0}, {kFrontTile, 10, kFrontTile});
    const Ptr<ModelTemplateChildrenPrefabInfo> children = New<ModelTemplateChildrenPrefabInfo>();
    // A name that is not in the table would give the table's size, an index past its end, so the
    // names asked for here have to be among the single-level kinds above.
    const auto indexOf = [&](const char* name) {
        const auto found = std::find(templates.stringTables.begin(), templates.stringTables.end(), ModelPath(name));
        return static_cast<int32_t>(found - templates.stringTables.begin());
    };
    const int32_t palm = indexOf("palm");
    const int32_t rock = indexOf("rock");
    // Palms and rocks alternate, three of each, from (30, 40) for the first to (155, 74) for the
    // last, so that all of them lie inside the tile's 180 m. The lists are parallel: child i is
    // described by entry i of each, so each list needs its push in every turn.
    for (int i = 0; i < 6; ++i) {
        const bool isPalm = i % 2 == 0;
        const Vector3 at(30.0f + 25.0f * static_cast<float>(i), 0, 40.0f + 17.0f * static_cast<float>(i % 3));
        children->childrenPrefabPathIndices.push_back(static_cast<int16_t>(isPalm ? palm : rock));
        children->childrenPrefabTileObjectType.push_back(isPalm ? 1 : 2);
        children->childrenPrefabBounds.push_back(Rect(at.x - 4, at.z - 4, 8, 8));
        children->childrenPrefabPosition.push_back(at);
        // The scale and rotation are indices into the transform table set at the end of this
        // method. With i % 2 the palms, on even i, take scale 1 and the rocks scale 1.4; i % 3
        // picks a turn of 0, 120 or 240 degrees.
        children->childrenPrefabScalingIndex.push_back(static_cast<int16_t>(i % 2));
        children->childrenPrefabRotationIndex.push_back(static_cast<int16_t>(i % 3));
    }
    tile->childrenPrefabs = {children};
    tile->lodInfo.lodPrefabPathIndices = {palm};
    tile->lodInfo.existedLODs = {0};
    templates.modelTemplates.push_back(tile);
    // The two scales and three rotations match the remainders by 2 and by 3 that the children use;
    // a shorter table would leave some of their indices without an entry.
    templates.transformTable =
        TransformTable{{{1, 1, 1}, {1.4f, 1.4f, 1.4f}},
                       {Quaternion::Identity, Quaternion::Euler(0, 120, 0), Quaternion::Euler(0, 240, 0)}};
}

void AddGroundAssets(TerramoldData& data)
{
    // Sand is blended into the sea by which of a tile's four corners are land: fifteen tiles. Index 0, no corner of
    // land, is open sea, where the layer has no tile.
    const Ptr<PrefabGroup> sand = New<PrefabGroup>();
    sand->id = 0;
    sand->name = "sand";
    sand->color = Color32(232, 214, 160, 255);
    // The empty first entry keeps a sand tile's position in the list equal to its index, which
    // MakeGround stores in its tiles. Without it each tile would find its neighbour's prefab.
    sand->prefabPaths.push_back(New<PrefabSubGroup>());
    for (int index = 1; index < 16; ++index) {
        const Ptr<PrefabSubGroup> sub = New<PrefabSubGroup>();
        sub->prefabPath = Format("Assets/Q7/Res/Map/Ground/sand_{0}.prefab", index);
        sub->id = index;
        // Only the tile with sand at all four corners has a second look, the grass one. MakeGround
        // asks for it with subTypeIndex 1, and only on tiles of index 15.
        if (index == 15) {
            sub->subGroupPrefabPaths = {"Assets/Q7/Res/Map/Ground/sand_15_grass.prefab"};
        }
        sand->prefabPaths.push_back(sub);
    }
    data.terrainPrefabManager->groups = {sand};

    const Ptr<PrefabGroup> shallows = New<PrefabGroup>();
    shallows->id = 0;
    shallows->name = "shallows";
    // Index 0 stands for no tile.
    shallows->prefabPaths.push_back(New<PrefabSubGroup>());
    // The sizes double as positions: after the empty entry, 1x1 lies at 1 and 2x2 at 2, the
    // indices that MakeShallows gives to its single and its broad shoals.
    for (const int32_t size : {1, 2}) {
        const Ptr<PrefabSubGroup> sub = New<PrefabSubGroup>();
        sub->prefabPath = Format("Assets/Q7/Res/Map/Ground/shallows_{0}x{0}.prefab", size);
        sub->size = {size, size};
        shallows->prefabPaths.push_back(sub);
    }
    data.varyingTileSizeTerrainPrefabManager->groups = {shallows};
}

// The layers, in the order in which the map makes them.

Ptr<MapLayerData> MakeFront(const World& world)
{
    const auto layer = NewLayer<GridModelLayerData>(1, "LayerFront", LayerLODs(false));
    const int32_t cells = world.Cells(kFrontTile);
    layer->zTileCount = cells;
    layer->xTileCount = cells;
    layer->tileWidth = kFrontTile;
    layer->tileHeight = kFrontTile;
    // Empty tiles stay in the list as null, so that a tile is found at z * cells + x.
    layer->objects.assign(static_cast<size_t>(cells) * static_cast<size_t>(cells), nullptr);
    int32_t id = 1000;
    // A tile holds one object, and the first to claim it keeps it; a later one is dropped and uses
    // up no id. The division truncates to the tile: at scale 1 the raft at (900, 900) falls into x
    // 5, z 5, which is entry 55.
    auto place = [&](Vector2 at, TemplateID model) {
        const auto x = static_cast<int32_t>(at.x / kFrontTile);
        const auto z = static_cast<int32_t>(at.y / kFrontTile);
        Ptr<GridMapObjectData>& cell = layer->objects[static_cast<size_t>(z * cells + x)];
        if (cell) {
            return;
        }
        const Ptr<GridModelData> object = New<GridModelData>();
        object->SetID(id++);
        object->position = {at.x, 0, at.y};
        object->modelTemplateID = model;
        object->isDefaultPosition = true;
        cell = object;
    };
    // The raft goes first so that no island can take its tile.
    place(world.raft, HomeRaft);
    for (const Island& island : world.islands) {
        place(island.centre, island.model);
    }
    return layer;
}

/// The front layer's own file: the raft cities moored at the islands, each at its two levels, and palms and rocks on
/// the islands near the camera, every object in the tile of its centre. The islands and the home raft themselves are
/// decorations, which the game's own map streams too.
Bytes MakeFrontTiles(const World& world)
{
    FrontTileSource source;
    // The template's rectangle is given by its lower corner and its size, so a radius of 20
    // becomes -20, -20, 40, 40 around the centre. The returned position in the template list is
    // what objects store as their prefab.
    const auto add = [&](const std::string& name, float radius) {
        source.templates.emplace_back(ModelPath(name), -radius, -radius, 2 * radius, 2 * radius, Quaternion::Identity,
                                      Vector3::One, 0, kAnyQuality, DecorationObjectHidingFilterMask::None, -1, -1);
        return static_cast<uint16_t>(source.templates.size() - 1);
    };
    struct Levels
    {
        uint16_t nearLevel;
        uint16_t farLevel;
    };
    std::vector<Levels> cityModels;
    for (const auto& [name, radius] :
         {std::pair("city_1", 20.0f), std::pair("city_2", 26.0f), std::pair("city_3", 32.0f)}) {
        // The models are stored in the order of the city levels, so level n is found at n - 1.
        cityModels.push_back({add(Concat(name, "_lod0"), radius), add(Concat(name, "_lod1"), radius)});
    }
    const uint16_t palm = add("palm", 3);
    const uint16_t rock = add("rock", 4);

    const int32_t cells = world.Cells(kFrontTile);
    const size_t tiles = static_cast<size_t>(cells) * static_cast<size_t>(cells);
    // For each tile there is one list of object indices per detail level. The 3 has to match the
    // levels in kLODHeights and the level numbers passed to place below.
    std::vector<std::array<std::vector<int32_t>, 3>> levels(tiles);
    // Stores the object once, relative to its tile's corner, and lists its index in each level
    // that shows it. At x 950 it lies in tile 5 at offset 50. The clamp gives a point beyond the
    // world to the nearest edge tile, where its offset then falls outside 0 to 180.
    const auto place = [&](Vector2 at, uint16_t prefab, TileObjectType type, std::initializer_list<int32_t> lods) {
        const auto x = std::clamp(static_cast<int32_t>(at.x / kFrontTile), 0, cells - 1);
        const auto z = std::clamp(static_cast<int32_t>(at.y / kFrontTile), 0, cells - 1);
        source.objects.push_back(
            {at.x - static_cast<float>(x) * kFrontTile, at.y - static_cast<float>(z) * kFrontTile, prefab, type});
        for (const int32_t lod : lods) {
            levels[static_cast<size_t>(z * cells + x)][static_cast<size_t>(lod)].push_back(
                static_cast<int32_t>(source.objects.size() - 1));
        }
    };
    for (const City& city : world.cities) {
        // The clamp keeps the lookup within the three city models, whatever level a city carries.
        const Levels& models = cityModels.at(static_cast<size_t>(std::clamp(city.level, 1, 3) - 1));
        place(city.position, models.nearLevel, TileObjectType::BigObject, {0});
        // The far model is one object listed in levels 1 and 2; the near one appears in level 0
        // alone, so the two never show in the same level.
        place(city.position, models.farLevel, TileObjectType::BigObject, {1, 2});
    }
    for (size_t i = 0; i < world.islands.size(); ++i) {
        const Island& island = world.islands[i];
        // Palms and rocks on a spiral, the same for the same island.
        const int count = static_cast<int>(island.radius / 8);
        // Each step turns by about 137.5 degrees, and the square root spreads the points evenly
        // over the area instead of crowding them in the middle. The factor 0.7 keeps them off the
        // shore: on an island of radius 80, with ten points, the last lies about 55 m from the
        // centre.
        for (int k = 0; k < count; ++k) {
            const float angle = 2.39996f * static_cast<float>(k) + static_cast<float>(i);
            const float distance =
                island.radius * 0.7f * std::sqrt((static_cast<float>(k) + 0.5f) / static_cast<float>(count));
            const Vector2 at = island.centre + Vector2(std::cos(angle), std::sin(angle)) * distance;
            const bool underCity = std::any_of(world.cities.begin(), world.cities.end(), [&](const City& city) {
                return Vector2::Distance(at, city.position) < kCityClearing;
            });
            // A point under a city is skipped and not moved. Since k still counts on, the island's
            // other palms and rocks stay where they would be without the city.
            if (underCity) {
                continue;
            }
            // Every third point, k = 2, 5, 8 and so on, is a rock.
            const bool isPalm = k % 3 != 2;
            place(at, isPalm ? palm : rock,
                  isPalm ? TileObjectType::ScaleDecorationObject : TileObjectType::StaticObject, {0});
        }
    }

    int32_t most = 0;
    for (size_t tile = 0; tile < tiles; ++tile) {
        bool any = false;
        FrontTileSource::Record record;
        // The record's number is the position it will have in source.records. If the tile turns
        // out empty the record is dropped, and the next tile takes the same number.
        record.localID = static_cast<int32_t>(source.records.size());
        for (const std::vector<int32_t>& lod : levels[tile]) {
            record.lods.push_back(lod);
            // This is the longest list of a single level in any tile, not a tile's sum over its
            // levels.
            most = std::max(most, static_cast<int32_t>(lod.size()));
            any = any || !lod.empty();
        }
        // The grid gets an entry for every tile, with -1 where nothing stands, while records exist
        // only for tiles with objects. This has to be read before the push below, while the size
        // is still the new record's index.
        source.grid.push_back({any ? static_cast<int32_t>(source.records.size()) : -1, false});
        if (any) {
            source.records.push_back(std::move(record));
        }
    }
    // Computed ids stay apart when a level's stride holds every tile's most objects.
    source.maxObjectCountInOneTile = most;
    source.maxObjectCountInLOD0 = most * static_cast<int32_t>(tiles);
    return WriteFrontTiles(source);
}

/// Grass and flowers on the islands near a low camera: thirty tiles a side, each of six sub-cells, a few keys on
/// every sub-cell of land.
DetailSpriteSource MakeDetailSprites(const World& world)
{
    DetailSpriteSource source;
    source.groups = {{"Assets/Q7/Res/Map/Sprites/grass.prefab", "Assets/Q7/Res/Map/Sprites/flower.prefab"}};
    source.alpha0Height = 60;
    source.alpha1Height = 45;
    source.rows = 30;
    source.cols = 30;
    // At scale 1 a tile is 60 m and a sub-cell 10 m, which gives 180 by 180 sub-cells over the
    // world.
    source.tileSize = world.size / 30;
    source.gridSize = source.tileSize / 6;
    const int32_t side = source.cols * 6;
    for (int32_t gy = 0; gy < side; ++gy) {
        for (int32_t gx = 0; gx < side; ++gx) {
            // Group and keys are added before the test for land, so that sea cells take their
            // place too, with no keys. Both lists then stay aligned by sub-cell, row after row.
            source.subGridGroups.push_back(0);
            std::vector<uint8_t>& keys = source.subGridKeys.emplace_back();
            const Vector2 centre((static_cast<float>(gx) + 0.5f) * source.gridSize,
                                 (static_cast<float>(gy) + 0.5f) * source.gridSize);
            // The centre decides for the whole sub-cell, so along a shore some keys may lie a
            // little over the water.
            if (world.IslandAt(centre) < 0) {
                continue;
            }
            // The condition includes the remainder, so a land cell gets one to three keys. They
            // come from the cell's position alone, without a random draw: cell (1, 0) has
            // remainder 1 and gets the keys 31 and 132.
            for (int32_t k = 0; k <= (gx * 7 + gy * 13) % 3; ++k) {
                keys.push_back(static_cast<uint8_t>((gx * 31 + gy * 17 + k * 101) % 256));
            }
        }
    }
    return source;
}

// Sets 24 buoys on a circle of 130 m around the raft, 15 degrees apart. Unlike most distances from
// the raft here, the radius does not grow with the world's scale.
Ptr<MapLayerData> MakeBorder(const World& world)
{
    // Buoys mark the edge of the home waters.
    const auto layer = NewLayer<CircleBorderLayerData>(2, "LayerCircleBorder", LayerLODs(true));
    layer->width = world.size;
    layer->height = world.size;
    layer->combineBorderLOD = 2;
    for (int i = 0; i < 24; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 24;
        const Ptr<CircleBorderData> buoy = New<CircleBorderData>();
        buoy->SetID(2000 + i);
        buoy->position = {world.raft.x + std::cos(angle) * 130, 0, world.raft.y + std::sin(angle) * 130};
        // The yaw is negated because a positive turn about y carries +x towards -z, while the
        // circle runs from +x towards +z. Each buoy's own +x axis therefore points away from the
        // raft.
        buoy->rotation = Quaternion::Euler(0, -angle * 180 / std::numbers::pi_v<float>, 0);
        buoy->modelTemplateID = BorderBuoy;
        // Every sixth buoy, at 0, 90, 180 and 270 degrees, stays visible at the higher levels, so
        // four still mark the circle from afar.
        buoy->isAlwaysVisibleAtHigherLODs = i % 6 == 0;
        layer->objects.push_back(buoy);
    }
    return layer;
}

// Adds a circle per island, then the harbour and the reef. Object ids run on through all three
// kinds from 3000, while the custom ids are set apart: islands count from 1, and the harbour and
// reef have fixed ones, by which the combined mesh finds its shape.
Ptr<MapLayerData> MakeShapes(const World& world)
{
    const auto layer = NewLayer<ShapeLayerData>(kOverlayLayerIDs + 3, "LayerShape", nullptr);
    layer->width = world.size;
    layer->height = world.size;
    int32_t id = 3000;
    for (size_t i = 0; i < world.islands.size(); ++i) {
        const Island& island = world.islands[i];
        const Ptr<CircleShapeData> shape = New<CircleShapeData>();
        shape->SetID(id++);
        shape->position = {island.centre.x, 0, island.centre.y};
        shape->radius = island.radius;
        shape->name = Format("island_{0}", i + 1);
        shape->customID = static_cast<int32_t>(i + 1);
        shape->properties = New<PropertyDatas>();
        // The stored size is the template id, 1 to 3, and not the 0 to 2 that the decorations use
        // for the same islands.
        shape->properties->AddProperty(New<PropertyData<int32_t>>("size", Utils::JenkinsHash("size"), PropertyType::Int,
                                                                  static_cast<int32_t>(island.model)));
        layer->objects.push_back(shape);
    }
    const Ptr<RectangleShapeData> harbour = New<RectangleShapeData>();
    harbour->SetID(id++);
    harbour->position = {world.raft.x, 0, world.raft.y - 60};
    // The extent in x, then in z.
    harbour->size = {60, 30, 0};
    harbour->name = "harbour";
    harbour->customID = 900;
    harbour->properties = New<PropertyDatas>();
    harbour->properties->AddProperty(
        New<PropertyData<std::string>>("kind", Utils::JenkinsHash("kind"), PropertyType::String, "harbour"));
    layer->objects.push_back(harbour);
    const Ptr<PolygonShapeData> reef = New<PolygonShapeData>();
    reef->SetID(id++);
    reef->position = {world.raft.x + 90, 0, world.raft.y + 90};
    // Polygons carry their vertices in the world.
    for (const Vector3 offset : {Vector3(0, 0, 0), Vector3(40, 0, 10), Vector3(30, 0, 45), Vector3(-5, 0, 30)}) {
        reef->vertices.push_back(reef->position + offset);
    }
    reef->name = "reef";
    reef->customID = 901;
    reef->properties = New<PropertyDatas>();
    layer->objects.push_back(reef);
    // One combined mesh: a quad for the harbour.
    layer->combinedShapeMeshInfo.combinedVertices =
        std::vector<Vector3>{{-30, 0, -15}, {30, 0, -15}, {30, 0, 15}, {-30, 0, 15}};
    layer->combinedShapeMeshInfo.combinedUVs = std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The quad's corners are relative to the harbour's centre, half of its 60 by 30 m to each
    // side. The two triangles share the diagonal from corner 0 to corner 2 and run clockwise seen
    // from above.
    layer->combinedShapeMeshInfo.combinedIndices = std::vector<int32_t>{0, 2, 1, 0, 3, 2};
    // Custom id 900 is the harbour and 0 the first combined mesh. The key has to follow the
    // harbour's customID above if that changes.
    layer->combinedShapeMeshInfo.customIDToShapeMeshIndex = {{900, 0}};
    return layer;
}

// Chooses each tile by which of its corners are sand. Neighbours ask IsSandCorner about the same
// points, so they agree along their shared edge and the beach runs on from tile to tile.
// MakeSampleWorldFiles builds this layer a second time to bake its far levels.
Ptr<MapLayerData> MakeGround(const World& world)
{
    const auto layer = NewLayer<BlendTerrainLayerData>(4, "LayerGround", LayerLODs(false));
    const int32_t cells = world.Cells(kGroundTile);
    layer->rows = cells;
    layer->cols = cells;
    layer->tileWidth = kGroundTile;
    layer->tileHeight = kGroundTile;
    layer->useGeneratedLOD = true;
    layer->useTileHeight = true;
    layer->getGroundHeightInGame = true;
    layer->usedTilePrefabPaths = std::vector<std::string>();
    int32_t id = 4000;
    for (int32_t z = 0; z < cells; ++z) {
        for (int32_t x = 0; x < cells; ++x) {
            // Corners in the order of their bits: lower left, lower right, upper right, upper left.
            const auto corner = [&](int dx, int dz) {
                return world.IsSandCorner(
                    {static_cast<float>(x + dx) * kGroundTile, static_cast<float>(z + dz) * kGroundTile});
            };
            // Each corner sets its own bit, so the sum names one of sixteen cases. With sand at
            // both left corners only, it is 1 + 8 = 9.
            const int32_t index =
                (corner(0, 0) ? 1 : 0) | (corner(1, 0) ? 2 : 0) | (corner(1, 1) ? 4 : 0) | (corner(0, 1) ? 8 : 0);
            if (index == 0) {
                // The null keeps the place of an open-sea tile, so that tiles can be found by row
                // and column. It uses up no id.
                layer->tiles.push_back(nullptr);
                continue;
            }
            const Ptr<BlendTerrainTileData> tile = New<BlendTerrainTileData>();
            tile->SetID(id++);
            tile->layerID = layer->id();
            tile->templateID = 0;
            tile->type = 0;
            tile->index = index;
            // Full sand tiles take the grass variant in a chequerboard, where x + z is even. Other
            // indices have no variant and must stay at 0.
            tile->subTypeIndex = (x + z) % 2 == 0 && tile->index == 15 ? 1 : 0;
            tile->heights = std::vector<float>{0.5f, 0.8f, 1.2f, 0.9f};
            layer->tiles.push_back(tile);
            const std::string path = Format("Assets/Q7/Res/Map/Ground/sand_{0}.prefab", tile->index);
            // Each path is listed once, in the order of first use. A plain search is enough, as
            // there are at most fifteen of them.
            if (std::find(layer->usedTilePrefabPaths->begin(), layer->usedTilePrefabPaths->end(), path) ==
                layer->usedTilePrefabPaths->end()) {
                layer->usedTilePrefabPaths->push_back(path);
            }
        }
    }
    return layer;
}

/// A fixed scatter over the cells, the same for every seed, so that the shoals move no island.
bool Scattered(int32_t x, int32_t z, uint32_t oneIn)
{
    // The unsigned product wraps round without undefined behaviour. Both factors are odd, so the
    // lowest bit of the hash is just the parity of x + z; dropping three bits before the remainder
    // keeps oneIn = 2 from giving a plain chequerboard.
    const auto hash = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(z) * 19349663u);
    return (hash >> 3) % oneIn == 0;
}

/// Whether the shoal of a square of the shoals' grid lies in the explored open sea: clear of every island's reef, of
/// the home waters inside the buoys, and of the sea lanes that leave the raft along the world's middle lines.
bool IsOpenSea(const World& world, const Rect& cells)
{
    // The rectangle comes in metres, despite its name. The tests below work on the shoal's disc
    // where a round thing is near and on the square where the fog or a lane is.
    constexpr float kClearance = 15;
    constexpr float kHomeWaters = 150;
    constexpr float kLaneHalfWidth = 8;
    const Vector2 centre(cells.x + cells.width / 2, cells.y + cells.height / 2);
    // The shoal's outer disc, which stays inside its square.
    const float reach = 0.46f * std::max(cells.width, cells.height);
    // For a single cell of 90 m the disc reaches 41.4 m, so its centre has to be at least 191.4 m
    // from the raft.
    if (Vector2::Distance(centre, world.raft) < kHomeWaters + reach) {
        return false;
    }
    // The fog's edge is drawn a little into the open tiles beside it.
    constexpr float kFogEdge = 30;
    // The square is widened by the fog's edge on all sides. Even the broad bank then measures 240
    // m, less than a fog tile of 300 m, so it touches at most two fog corners along each axis, and
    // testing its own four corners misses none of them.
    const float left = cells.x - kFogEdge;
    const float bottom = cells.y - kFogEdge;
    const float right = cells.x + cells.width + kFogEdge;
    const float top = cells.y + cells.height + kFogEdge;
    for (const Vector2 corner :
         {Vector2(left, bottom), Vector2(right, bottom), Vector2(left, top), Vector2(right, top)}) {
        if (!world.IsExplored(corner)) {
            return false;
        }
    }
    // Tells whether a lane and the strip from `from` to `from + size` come within 8 m of each
    // other. With the raft at 900, the cells starting at 810 and at 900 are both refused, because
    // the lane runs along their shared edge.
    const auto crosses = [&](float lane, float from, float size) {
        return from - kLaneHalfWidth < lane && lane < from + size + kLaneHalfWidth;
    };
    if (crosses(world.raft.x, cells.x, cells.width) || crosses(world.raft.y, cells.y, cells.height)) {
        return false;
    }
    // The reef and the clearance come on top of both radii: a single cell keeps its centre at
    // least 41.4 + 50 + 35 + 15 = 141.4 m from the centre of an island of radius 50.
    return std::none_of(world.islands.begin(), world.islands.end(), [&](const Island& island) {
        return Vector2::Distance(centre, island.centre) <
               reach + island.radius + SampleWorldDecorations::kReefBeyondShore + kClearance;
    });
}

Ptr<MapLayerData> MakeShallows(const World& world)
{
    // Shoals in the explored open sea, away from the islands, whose own shallows are their reefs: sandbanks of one
    // cell and broad banks of two by two cells, each in the middle of its tile, so that no tile meets another.
    const auto layer = NewLayer<VaryingTileSizeTerrainLayerData>(5, "LayerVaryingTileSizeGround", LayerLODs(false));
    const int32_t cells = world.Cells(kShoalTile);
    layer->rows = cells;
    layer->cols = cells;
    layer->tileWidth = kShoalTile;
    layer->tileHeight = kShoalTile;
    // The baked levels of the world are the sand's; the shoals keep their tiles at every level.
    layer->useGeneratedLOD = false;
    // The whole layer lies half a metre below the ground's zero.
    layer->layerPosition = {0, -0.5f, 0};
    layer->tiles.assign(static_cast<size_t>(cells) * static_cast<size_t>(cells), nullptr);
    int32_t id = 5000;
    // Returns a reference into the layer's list, so that shoal can store through it and free can
    // test it. The list has its full length by now and never grows, which keeps such references
    // valid.
    const auto at = [&](int32_t x, int32_t z) -> Ptr<VaryingTileSizeTerrainTileData>& {
        return layer->tiles[static_cast<size_t>(z * cells + x)];
    };
    // Makes one cell of a shoal. The index is the shoal's size, 1 or 2, which is also its prefab's
    // position in the shallows group; bigTileIndex is -1 for a cell that belongs to no broad bank.
    const auto shoal = [&](int32_t x, int32_t z, int32_t index, int32_t bigTileIndex) {
        const Ptr<VaryingTileSizeTerrainTileData> cell = New<VaryingTileSizeTerrainTileData>();
        cell->SetID(id++);
        cell->layerID = layer->id();
        cell->type = 0;
        cell->index = index;
        cell->bigTileIndex = bigTileIndex;
        cell->hasHeightData = true;
        cell->heights = std::vector<float>{-0.5f, -0.4f, -0.5f, -0.6f};
        at(x, z) = cell;
    };
    // A rectangle of cells is free when it is open sea and no shoal lies on it or beside it.
    const auto free = [&](int32_t x, int32_t z, int32_t size) {
        // The loops cover the square and a ring of one cell around it, cut off at the grid's edge.
        // A square of size 2 at x 4 looks at the columns 3 to 6. Diagonal neighbours count too.
        for (int32_t nz = std::max(z - 1, 0); nz <= std::min(z + size, cells - 1); ++nz) {
            for (int32_t nx = std::max(x - 1, 0); nx <= std::min(x + size, cells - 1); ++nx) {
                if (at(nx, nz)) {
                    return false;
                }
            }
        }
        const float edge = static_cast<float>(size) * kShoalTile;
        return IsOpenSea(world,
                         Rect(static_cast<float>(x) * kShoalTile, static_cast<float>(z) * kShoalTile, edge, edge));
    };
    // Broad banks are placed before the single cells, which would otherwise take up the room that
    // a square of four needs. The bounds stop one short of the last row and column so that the
    // square stays inside the grid.
    for (int32_t z = 0; z + 1 < cells; ++z) {
        for (int32_t x = 0; x + 1 < cells; ++x) {
            // The hash is tested first because it is cheap and refuses many cells before the
            // slower search of free.
            if (Scattered(x, z, 2) && free(x, z, 2)) {
                // The index is read before the push, when the size is the new bank's position. All
                // four cells of the bank carry it.
                const auto big = static_cast<int32_t>(layer->bigTiles.size());
                layer->bigTiles.push_back({x, z, 2, 2});
                for (const auto& [dx, dz] : {std::pair(0, 0), std::pair(1, 0), std::pair(0, 1), std::pair(1, 1)}) {
                    shoal(x + dx, z + dz, 2, big);
                }
            }
        }
    }
    for (int32_t z = 0; z < cells; ++z) {
        for (int32_t x = 0; x < cells; ++x) {
            // The shifted coordinates give this pass a scatter of its own; with the same ones it
            // would try the very cells that the first pass has already tried.
            if (Scattered(x + 5, z + 11, 2) && free(x, z, 1)) {
                shoal(x, z, 1, -1);
            }
        }
    }
    layer->heightSetting.getGroundHeightInGame = true;
    layer->heightSetting.usedTilePrefabPaths = std::vector<std::string>{"Assets/Q7/Res/Map/Ground/shallows_1x1.prefab",
                                                                        "Assets/Q7/Res/Map/Ground/shallows_2x2.prefab"};
    return layer;
}

// Builds each lane outwards from the raft, piece by piece, and then the group that binds its
// pieces together. The group and its pieces refer to each other by number, so groupID and the
// leader's id have to be kept in step.
Ptr<MapLayerData> MakeRailway(const World& world)
{
    // Four sea lanes leave the raft at right angles, rail i turned 90 i + 180 degrees from +x; each is one group that
    // its first piece, the leader, shows combined from far away. Pieces over land are tunnels.
    const auto layer = NewLayer<RailwayLayerData>(kOverlayLayerIDs + 6, "LayerRailway", LayerLODs(false));
    layer->width = world.size;
    layer->height = world.size;
    constexpr int32_t kRails = 4;
    constexpr float kPiece = 20;
    // Each lane ends two pieces short of the world's edge. At scale 1 that leaves 860 m, or 43
    // pieces.
    const float length = world.size / 2 - 2 * kPiece;
    const auto pieces = static_cast<int32_t>(length / kPiece);
    layer->lodGroupManager = New<ModelLODGroupManager>();
    for (int32_t r = 0; r < kRails; ++r) {
        // A positive turn about y carries +x towards -z, so the lanes head for -x, +z, +x and -z
        // in that order.
        const float angle = 360.0f / kRails * static_cast<float>(r) + 180.0f;
        const Quaternion turn = Quaternion::Euler(0, angle, 0);
        // The direction comes from the same quaternion that turns the pieces, so a piece's long
        // axis cannot stray from its lane.
        const Vector3 along = turn * Vector3(1, 0, 0);
        const Vector2 direction(along.x, along.z);
        const int32_t groupID = 6900 + r;
        for (int32_t i = 0; i < pieces; ++i) {
            // Half a piece is added because this is the piece's middle: the first lies 10 m from
            // the raft's centre and the second 30 m.
            const Vector2 at = world.raft + direction * (kPiece * (static_cast<float>(i) + 0.5f));
            // The middle decides for the whole piece. Model and type below both follow this one
            // answer, so they always agree.
            const bool land = world.IslandAt(at) >= 0;
            const Ptr<RailObjectData> rail = New<RailObjectData>();
            rail->SetID(6000 + 100 * r + i);
            rail->position = {at.x, 0.2f, at.y};
            rail->rotation = turn;
            rail->modelTemplateID = land ? Tunnel : Rail;
            rail->type = land ? RailObjectType::Tunnel : RailObjectType::Rail;
            rail->groupID = groupID;
            rail->isGroupLeader = i == 0;
            rail->railIndex = r;
            rail->segmentIndex = i;
            layer->objects.push_back(rail);
        }
        const Ptr<ModelLODGroup> group = New<ModelLODGroup>();
        group->SetID(groupID);
        group->combineModels = true;
        // This is the id that the loop gives to piece 0, the one marked as leader. If the scheme
        // of ids changes there, it has to change here too.
        group->leaderObjectID = 6000 + 100 * r;
        group->lod = 2;
        layer->lodGroupManager->groups.push_back(group);
    }
    layer->count = kRails;
    layer->railWidth = 6;
    layer->railTotalLength = kPiece * static_cast<float>(pieces);
    layer->center = {world.raft.x, 0, world.raft.y};
    layer->railPrefabLength = kPiece;
    return layer;
}

// The layer holds no objects here, just the world's size and the detail levels.
Ptr<MapLayerData> MakeLODLayer(const World& world)
{
    const auto layer = NewLayer<LODLayerData>(7, "LayerLOD", LayerLODs(false));
    layer->mapWidth = world.size;
    layer->mapHeight = world.size;
    return layer;
}

// The one layer that draws by chance. The dice come by reference, so a second user would go on
// where this one stops; each current takes two draws, x and then z, both at least 100 m from the
// world's edge.
Ptr<MapLayerData> MakeCurrents(const World& world, Dice& dice)
{
    const auto layer = NewLayer<RiverLayerData>(kOverlayLayerIDs + 8, "LayerRiver", LayerLODs(false));
    // The currents draw with the models' shared shader, whose passes every level keeps.
    for (MapLayerLODConfigItem& item : layer->config->lodConfigs) {
        item.shaderLOD = 0;
    }
    layer->width = world.size;
    layer->height = world.size;
    for (int32_t i = 0; i < 6; ++i) {
        const Ptr<RiverData> current = New<RiverData>();
        current->SetID(8000 + i);
        current->position = {dice.Range(100, world.size - 100), 0, dice.Range(100, world.size - 100)};
        current->modelTemplateID = Current;
        current->hideLOD = 2;
        layer->objects.push_back(current);
    }
    return layer;
}

// Serves both decoration layers, which differ in id, name and which tiles count as filled. It only
// flags the tiles; what stands in them comes from the files that SampleWorldDecorations::AddFiles
// writes with the same tile size.
Ptr<GridModelLayerData2> MakeDecorationGrid(const World& world, int32_t id, const char* name, bool border)
{
    const auto layer = NewLayer<GridModelLayerData2>(id, name, LayerLODs(true));
    const int32_t cells = world.Cells(kFrontTile);
    layer->zTileCount = cells;
    layer->xTileCount = cells;
    layer->tileWidth = kFrontTile;
    layer->tileHeight = kFrontTile;
    layer->realLayerBounds = Rect(0, 0, world.size, world.size);
    for (int32_t z = 0; z < cells; ++z) {
        for (int32_t x = 0; x < cells; ++x) {
            const bool edge = x == 0 || z == 0 || x == cells - 1 || z == cells - 1;
            const Vector2 centre((static_cast<float>(x) + 0.5f) * kFrontTile,
                                 (static_cast<float>(z) + 0.5f) * kFrontTile);
            // The border layer takes the outermost ring, 36 of the 100 tiles at scale 1. The other
            // takes the tiles whose centre lies on an island.
            layer->tileIsNotEmpty.push_back(border ? edge : world.IslandAt(centre) >= 0);
        }
    }
    layer->modifierOptions =
        std::vector<DecorationObjectModifierOption>{{"Change Material", true}, {"Change Shader Property", false}};
    layer->enableFrustumCullMeshInstance = true;
    return layer;
}

// Starts the fog from the layout's explored reach, through the same IsExploredCorner that
// IsOpenSea relies on by way of IsExplored. Shoals are therefore placed only where this layer
// begins open.
Ptr<MapLayerData> MakeFog(const World& world)
{
    const auto layer = NewLayer<SplitFogLayerData>(kOverlayLayerIDs + 11, "LayerSplitFog", LayerLODs(false));
    for (MapLayerLODConfigItem& item : layer->config->lodConfigs) {
        item.flag = MapLayerLODConfigFlag::UseSpecialHeightBuffer;
    }
    const int32_t cells = world.Cells(kFogTile);
    layer->rows = cells;
    layer->cols = cells;
    layer->tileWidth = kFogTile;
    layer->tileHeight = kFogTile;
    // Above the tips of the cities' towers, which stand 31 m high.
    layer->fogHeight = 34;
    // The seas around the raft are explored and open; the fog stays at the world's edge and in its corners. A tile
    // that starts open opens the fog around its lower left corner.
    for (int32_t z = 0; z < cells; ++z) {
        for (int32_t x = 0; x < cells; ++x) {
            const Vector2 corner(static_cast<float>(x) * kFogTile, static_cast<float>(z) * kFogTile);
            // 0 is open and 15, all four quarters, is full fog. At scale 1 the reach is 650 m
            // around (900, 900): the corner (300, 900) is 600 m away and opens, while (300, 600)
            // is about 671 m away and stays covered.
            layer->tiles.push_back(world.IsExploredCorner(corner) ? 0 : kFogTileKinds);
        }
    }
    // A template for each quarter mask 1 to 15, at the mask's own index.
    layer->fogTilePrefabPaths.emplace_back();
    for (int32_t i = 1; i <= kFogTileKinds; ++i) {
        layer->fogTilePrefabPaths.push_back(Format("Assets/Q7/Res/Map/Fog/fog_{0}.prefab", i));
    }
    layer->fogLOD1PrefabPath = "Assets/Q7/Res/Map/Fog/fog_plane.prefab";
    layer->selectionMaterialPath = "Assets/Q7/Res/Map/Fog/fog_selection.mat";
    layer->fogMaskTexPropertyName = "_FogMaskTex";
    return layer;
}

// Works in steps that build on each other: the grid of owners first, then a territory per city
// from the extent of its cells, the edges from neighbouring owners, and last the far block with
// its mask. City c is owner c + 1, territory c and texel c throughout, so the order of the cities
// must not change between the steps.
Ptr<MapLayerData> MakeTerritories(const World& world)
{
    // Each city owns the cells within its reach; cells that two could own go to the nearer.
    const auto layer = NewLayer<CityTerritoryLayerData>(kOverlayLayerIDs + 12, "LayerCityTerritory", LayerLODs(false));
    const Ptr<CityTerritorySubLayerData> sub = New<CityTerritorySubLayerData>();
    const int32_t cells = world.Cells(kTerritoryTile);
    sub->zTileCount = cells;
    sub->xTileCount = cells;
    sub->tileWidth = kTerritoryTile;
    sub->tileHeight = kTerritoryTile;
    // One byte per cell, with 0 for no owner. The value is the city's position plus one, which
    // leaves room for 255 cities; the loops over the cities stop there for that reason.
    std::vector<uint8_t> owners(static_cast<size_t>(cells) * static_cast<size_t>(cells), 0);
    // The smallest starts above any cell and the largest, on the next line, below any, so that the
    // first owned cell replaces both.
    std::vector<Vector2Int> minCell(world.cities.size(), {cells, cells});
    std::vector<Vector2Int> maxCell(world.cities.size(), {-1, -1});
    for (int32_t z = 0; z < cells; ++z) {
        for (int32_t x = 0; x < cells; ++x) {
            const Vector2 centre((static_cast<float>(x) + 0.5f) * kTerritoryTile,
                                 (static_cast<float>(z) + 0.5f) * kTerritoryTile);
            float nearest = 0;
            int32_t owner = -1;
            for (size_t c = 0; c < world.cities.size() && c < 255; ++c) {
                // The reach is 55 m for a city of level 1, 70 m for level 2 and 85 m for level 3.
                const float reach = 40.0f + 15.0f * static_cast<float>(world.cities[c].level);
                const float distance = Vector2::Distance(centre, world.cities[c].position);
                // The owner is tested before the distance because nearest means nothing until
                // there is one. At equal distance the earlier city keeps the cell, so the result
                // does not depend on anything but the cities' order.
                if (distance <= reach && (owner < 0 || distance < nearest)) {
                    owner = static_cast<int32_t>(c);
                    nearest = distance;
                }
            }
            if (owner < 0) {
                continue;
            }
            owners[static_cast<size_t>(z * cells + x)] = static_cast<uint8_t>(owner + 1);
            Vector2Int& low = minCell[static_cast<size_t>(owner)];
            Vector2Int& high = maxCell[static_cast<size_t>(owner)];
            low = {std::min(low.x, x), std::min(low.y, z)};
            high = {std::max(high.x, x), std::max(high.y, z)};
        }
    }
    // See-through enough that the islands under them still read, and in hues that no grass, sand or water has, so
    // that a territory reaching past its island's shore reads as a claim on the sea and not as land in it.
    const std::vector<Color> palette = {Color(0.62f, 0.4f, 0.95f, 0.35f), Color(0.95f, 0.45f, 0.8f, 0.35f),
                                        Color(0.85f, 0.62f, 0.98f, 0.35f), Color(0.72f, 0.3f, 0.62f, 0.35f)};
    for (size_t c = 0; c < world.cities.size() && c < 255; ++c) {
        const City& city = world.cities[c];
        const Ptr<CityTerritoryData> territory = New<CityTerritoryData>();
        territory->territoryID = city.id;
        territory->assetPath = Format("Assets/Q7/Res/Map/Territory/territory_{0}.prefab", city.level);
        territory->buildingPosition = {city.position.x, 0, city.position.y};
        territory->position = {city.position.x, 0.1f, city.position.y};
        const Vector2Int low = minCell[c];
        const Vector2Int high = maxCell[c];
        // The largest cell is included, so the far edge is that of the next one: cells 10 to 13 of
        // 30 m span 300 to 420.
        territory->worldBounds = Rect::MinMaxRect(
            static_cast<float>(low.x) * kTerritoryTile, static_cast<float>(low.y) * kTerritoryTile,
            static_cast<float>(high.x + 1) * kTerritoryTile, static_cast<float>(high.y + 1) * kTerritoryTile);
        // After four cities the colours begin again, so two territories may share one.
        territory->color = palette[c % palette.size()];
        territory->materialPath = "Assets/Q7/Res/Map/Territory/territory.mat";
        territory->blockIndex = 0;
        territory->properties =
            New<RuntimePropertyManager>(std::vector<Ptr<PropertyBase>>{New<PropertyData<int32_t>>(
                                            "level", Utils::JenkinsHash("level"), PropertyType::Int, city.level)},
                                        false);
        territory->coordMinX = low.x;
        territory->coordMinY = low.y;
        territory->coordMaxX = high.x;
        territory->coordMaxY = high.y;
        sub->territories.push_back(territory);
    }
    // An edge where a territory meets another or the open sea, one for each pair.
    std::set<std::pair<int32_t, int32_t>> pairs;
    for (int32_t z = 0; z < cells; ++z) {
        for (int32_t x = 0; x + 1 < cells; ++x) {
            // Each cell looks only to its right and upper neighbour, so a shared side is not met
            // again from the other cell.
            for (const auto& [nx, nz] : {std::pair(x + 1, z), std::pair(x, z + 1)}) {
                if (nz >= cells) {
                    continue;
                }
                const int32_t a = owners[static_cast<size_t>(z * cells + x)];
                const int32_t b = owners[static_cast<size_t>(nz * cells + nx)];
                // Putting the smaller owner first makes 2 beside 5 and 5 beside 2 the same pair.
                // The insert fails for a pair seen before, so its edge stays at the first place
                // where the scan met it.
                if (a == b || !pairs.insert({std::min(a, b), std::max(a, b)}).second) {
                    continue;
                }
                const Ptr<CityTerritorySubLayerEdgeInfo> edge = New<CityTerritorySubLayerEdgeInfo>();
                edge->position = {static_cast<float>(nx) * kTerritoryTile, 0.1f,
                                  static_cast<float>(nz) * kTerritoryTile};
                // The bounds reach one cell to each side of the edge's position, which is the
                // lower left corner of the neighbour cell.
                edge->worldBounds = Rect(edge->position.x - kTerritoryTile, edge->position.z - kTerritoryTile,
                                         2 * kTerritoryTile, 2 * kTerritoryTile);
                // The owner's value is turned back into a position in the cities by taking one
                // off. Region 0 stands for the open sea and cannot be mistaken for a city, as city
                // ids start at 1.
                edge->leftRegionID = a == 0 ? 0 : world.cities[static_cast<size_t>(a - 1)].id;
                edge->rightRegionID = b == 0 ? 0 : world.cities[static_cast<size_t>(b - 1)].id;
                edge->prefabPath = "Assets/Q7/Res/Map/Territory/territory_edge.prefab";
                edge->materialPath = "Assets/Q7/Res/Map/Territory/territory_edge.mat";
                sub->edgesInfo.push_back(edge);
            }
        }
    }
    // The move empties owners, so the edges have to be finished before it.
    sub->byteGrids = std::move(owners);
    sub->offsetIndex = true;
    // Far off one block over the world draws every territory, in the colour of its texel of the mask.
    sub->blocks = {CityTerritoryDataBlock("Assets/Q7/Res/Map/Territory/territory_block.prefab",
                                          Rect(0, 0, world.size, world.size))};
    // One texel per territory in a single row, and at least one, so that a world without cities
    // still has a mask of valid width.
    sub->maskTextureWidth = static_cast<int32_t>(std::max<size_t>(sub->territories.size(), 1));
    sub->maskTextureHeight = 1;
    std::vector<Color32> mask;
    for (const Ptr<CityTerritoryData>& territory : sub->territories) {
        mask.emplace_back(territory->color);
    }
    // Changes nothing when there are territories. Without any it adds the one texel that the width
    // promises, which keeps the data as long as width times height.
    mask.resize(static_cast<size_t>(sub->maskTextureWidth));
    sub->maskTextureData = std::move(mask);
    layer->subLayers = {sub};
    // City levels run from 1 to 3, so these are all the models that the territories above can
    // name.
    for (int32_t level = 1; level <= 3; ++level) {
        layer->preloadPrefabPaths.push_back(Format("Assets/Q7/Res/Map/Territory/territory_{0}.prefab", level));
    }
    layer->preloadPrefabPaths.push_back(sub->blocks.front().prefabPath);
    layer->generateEngineAssets = true;
    return layer;
}

// Meshes the part of the owner grid that meets the block, in coordinates relative to the block's
// centre. Each quad takes its colour from its owner's texel of the mask, so the mesh follows the
// order of the territories in that mask.
SampleWorldModel TerritoryBlockModel(const CityTerritorySubLayerData& sub, const CityTerritoryDataBlock& block)
{
    SampleWorldModel model;
    const Vector2 centre = block.bounds.Center();
    // At least 1, since both sizes are divisors below.
    const int32_t width = std::max(sub.maskTextureWidth, 1);
    const int32_t height = std::max(sub.maskTextureHeight, 1);
    // Takes off the one that the grid adds, so that the result is a territory's position, or -1
    // for a cell that nobody owns.
    const auto owner = [&](int32_t x, int32_t z) {
        return static_cast<int32_t>(sub.byteGrids->at(static_cast<size_t>(z * sub.xTileCount + x))) - 1;
    };
    // A run of tiles of one territory along a row is one quad; the block lies where the near discs do, over the
    // islands' beaches.
    constexpr float kLift = 5.8f;
    for (int32_t z = 0; z < sub.zTileCount; ++z) {
        // The header has no step because the body jumps to the end of the run. With owners 3, 3,
        // 3, 0 it makes one quad three tiles wide and goes on at the fourth.
        for (int32_t x = 0; x < sub.xTileCount;) {
            const int32_t territory = owner(x, z);
            int32_t end = x + 1;
            while (end < sub.xTileCount && owner(end, z) == territory) {
                ++end;
            }
            const Rect area(static_cast<float>(x) * sub.tileWidth, static_cast<float>(z) * sub.tileHeight,
                            static_cast<float>(end - x) * sub.tileWidth, sub.tileHeight);
            // This has to come before the test below, whose continue would otherwise start the
            // same run again without end.
            x = end;
            // A run that overlaps the block is taken whole and not cut at the block's edge.
            if (territory < 0 || !block.bounds.Overlaps(area)) {
                continue;
            }
            // Points at the middle of the texel, so that filtering does not mix in its neighbours.
            // With a mask of 12 by 1, territory 3 gets (3.5 / 12, 0.5), about (0.29, 0.5).
            const Vector2 texel((static_cast<float>(territory % width) + 0.5f) / static_cast<float>(width),
                                (static_cast<float>(territory / width) + 0.5f) / static_cast<float>(height));
            // Has to be read before the four corners are added, as the triangles count from it.
            const auto first = static_cast<uint32_t>(model.vertices.size());
            for (const Vector2 corner : {Vector2(area.XMin(), area.YMin()), Vector2(area.XMin(), area.YMax()),
                                         Vector2(area.XMax(), area.YMax()), Vector2(area.XMax(), area.YMin())}) {
                model.vertices.emplace_back(corner.x - centre.x, kLift, corner.y - centre.y);
                // All four corners share one texel, which gives the quad a single flat colour.
                model.uvs.push_back(texel);
            }
            // The corners go round clockwise seen from above, starting at the lower left, and both
            // triangles keep that direction.
            model.triangles.insert(model.triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
    return model;
}

/// The world's four quarters, by their order around the raft.
int32_t QuarterOf(const World& world, Vector2 p)
{
    // Gives 1 for southwest, 2 southeast, 3 northwest and 4 northeast; a point on a dividing line
    // counts as east or north. MakeRegions numbers its regions the same way, and MakeRegionColors
    // has one colour for each of these values.
    return 1 + (p.x < world.raft.x ? 0 : 1) + (p.y < world.raft.y ? 0 : 2);
}

// Cuts the world into quarters at its middle, which is where MakeWorld puts the raft. The
// rectangles here and the raft's lines in QuarterOf therefore describe the same quarters.
Ptr<MapLayerData> MakeRegions(const World& world)
{
    const auto layer = NewLayer<RuntimeRegionLayerData>(kOverlayLayerIDs + 13, "LayerRegion", nullptr);
    layer->layerWidth = world.size;
    layer->layerHeight = world.size;
    const float half = world.size / 2;
    const std::vector<const char*> names = {"southwest", "southeast", "northwest", "northeast"};
    for (int32_t i = 0; i < 4; ++i) {
        const Ptr<RuntimeRegionData> region = New<RuntimeRegionData>();
        region->assetPath = Format("Assets/Q7/Res/Map/Region/region_{0}.prefab", names[static_cast<size_t>(i)]);
        // The remainder picks west or east and the quotient south or north, so the names above
        // have to stay in this order.
        region->worldBounds = Rect(static_cast<float>(i % 2) * half, static_cast<float>(i / 2) * half, half, half);
        region->number = i + 1;
        // Only the two western regions carry the border line.
        if (i % 2 == 0) {
            region->borderLinePrefabPath = "Assets/Q7/Res/Map/Region/region_line.prefab";
        }
        layer->regions.push_back(region);
    }
    layer->borderPrefabPath = "Assets/Q7/Res/Map/Region/region_border.prefab";
    return layer;
}

// Gives each front tile the number of the quarter that holds its centre, and a colour to each
// number. At scale 1 the columns up to 4, centred at 810 at most, are west and those from 5 on,
// centred at 990, are east.
Ptr<MapLayerData> MakeRegionColors(const World& world)
{
    const auto layer = NewLayer<RuntimeRegionColorLayerData>(kOverlayLayerIDs + 14, "LayerRegionColor", nullptr);
    layer->showRegionInGame = true;
    const Ptr<RuntimeRegionColorSubLayerData> sub = New<RuntimeRegionColorSubLayerData>();
    const int32_t cells = world.Cells(kFrontTile);
    sub->name = "quarters";
    sub->horizontalTileCount = cells;
    sub->verticalTileCount = cells;
    sub->tileWidth = kFrontTile;
    sub->tileHeight = kFrontTile;
    for (int32_t z = 0; z < cells; ++z) {
        for (int32_t x = 0; x < cells; ++x) {
            const Vector2 centre((static_cast<float>(x) + 0.5f) * kFrontTile,
                                 (static_cast<float>(z) + 0.5f) * kFrontTile);
            sub->regionIDs.push_back(static_cast<int16_t>(QuarterOf(world, centre)));
        }
    }
    sub->regions = {{1, Color(Color32(70, 130, 180, 90))},
                    {2, Color(Color32(60, 179, 113, 90))},
                    {3, Color(Color32(218, 165, 32, 90))},
                    {4, Color(Color32(205, 92, 92, 90))}};
    layer->layers = {sub};
    return layer;
}

// What constrains movement and the camera.

void AddObstacles(TerramoldData& data, const World& world)
{
    // Each island is an octagon that ships sail around: a fan of triangles, with its rim as outline edges.
    const Ptr<MapGlobalObstacleManager> obstacles = New<MapGlobalObstacleManager>();
    obstacles->obstacleMaterialPath = "Assets/Q7/Res/Map/Materials/obstacle.mat";
    obstacles->outlineEdges.edges = std::vector<Vector2Int>();
    obstacles->outlineEdges.edgeVertices = std::vector<Vector2>();
    for (const Island& island : world.islands) {
        const Ptr<MeshData> mesh = New<MeshData>();
        // Vertex 0 is the hub of the fan and the rim follows as 1 to 8, which the indices below
        // count on.
        mesh->obstacleVertices.push_back(island.centre);
        std::vector<uint16_t> indices;
        // The outline of all islands shares one list of vertices, so its edges count from here.
        // The mesh's own indices start again at 0 for each island.
        const auto first = static_cast<int32_t>(obstacles->outlineEdges.edgeVertices->size());
        for (int k = 0; k < 8; ++k) {
            const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / 8;
            const Vector2 rim = island.centre + Vector2(std::cos(angle), std::sin(angle)) * island.radius;
            mesh->obstacleVertices.push_back(rim);
            obstacles->outlineEdges.edgeVertices->push_back(rim);
            // The remainder closes the ring: edge 7 leads from the last rim vertex back to the
            // first.
            obstacles->outlineEdges.edges->push_back({first + k, first + (k + 1) % 8});
            // Clockwise seen from above.
            indices.insert(indices.end(), {0, static_cast<uint16_t>(1 + (k + 1) % 8), static_cast<uint16_t>(1 + k)});
        }
        mesh->obstacleShortIndices = std::move(indices);
        obstacles->meshes.push_back(mesh);
    }
    // The grid holds the same islands a second time as cells of 30 m. It asks about the true
    // circle at each cell's centre and not about the octagon, whose corners lie on that circle, so
    // the two can differ slightly at the shore.
    const int32_t cells = world.Cells(kObstacleCell);
    obstacles->gridSize = kObstacleCell;
    obstacles->gridObstacles = std::vector<uint8_t>();
    for (int32_t z = 0; z < cells; ++z) {
        for (int32_t x = 0; x < cells; ++x) {
            const Vector2 centre((static_cast<float>(x) + 0.5f) * kObstacleCell,
                                 (static_cast<float>(z) + 0.5f) * kObstacleCell);
            obstacles->gridObstacles->push_back(world.IslandAt(centre) >= 0 ? 1 : 0);
        }
    }
    obstacles->createObstacleMeshUV = false;
    // The obstacle view is made from the meshes themselves, in the obstacle material.
    obstacles->yOffset = 0.1f;
    // Relies on the binding that AddSetting has created; with an empty list this would reach past
    // its end.
    data.bindings[0]->globalObstacleManager = obstacles;

    // The camera stays out of the large islands' peaks.
    CameraCollider& collider = *data.cameraCollider;
    for (const Island& island : world.islands) {
        if (island.model != LargeIsland) {
            continue;
        }
        const auto base = static_cast<int32_t>(collider.vertices.size());
        // An island of radius 100 gets a collider reaching 40 m to each side of its centre. It is
        // a single sloping triangle, with two corners on the ground in the south and one 30 m up
        // in the north.
        const float r = island.radius * 0.4f;
        collider.vertices.insert(collider.vertices.end(), {{island.centre.x - r, 0, island.centre.y - r},
                                                           {island.centre.x + r, 0, island.centre.y - r},
                                                           {island.centre.x, 30, island.centre.y + r}});
        // The collider keeps the triangles of all large islands in one list, so the indices count
        // from this island's first vertex. They run clockwise seen from above.
        collider.indices.insert(collider.indices.end(), {base, base + 2, base + 1});
    }

    // Region types: 0 open sea, 1 island, 2 the home waters.
    const Ptr<GridRegionSetting> regions = New<GridRegionSetting>();
    const int32_t regionCells = world.Cells(kFrontTile);
    regions->gridWidth = kFrontTile;
    regions->gridHeight = kFrontTile;
    regions->horizontalGridCount = regionCells;
    regions->verticalGridCount = regionCells;
    for (int32_t z = 0; z < regionCells; ++z) {
        for (int32_t x = 0; x < regionCells; ++x) {
            const Vector2 centre((static_cast<float>(x) + 0.5f) * kFrontTile,
                                 (static_cast<float>(z) + 0.5f) * kFrontTile);
            // The tile's centre decides. At scale 1 the four tiles that meet at the raft have
            // their centres about 127 m away and become home waters.
            const uint16_t type = Vector2::Distance(centre, world.raft) < 150 ? 2 : world.IslandAt(centre) >= 0 ? 1 : 0;
            // Each type takes two bytes, the low one first, so the data is twice as long as the
            // grid has cells. Both pushes have to stay together and in this order.
            regions->gridData.push_back(static_cast<uint8_t>(type & 0xff));
            regions->gridData.push_back(static_cast<uint8_t>(type >> 8));
        }
    }
    regions->templates = {
        {Color32(30, 90, 160, 255), 0}, {Color32(232, 214, 160, 255), 1}, {Color32(90, 200, 220, 255), 2}};
    data.gridRegionSetting = regions;
}

} // namespace

// Builds the whole map data in memory, the same for the same options. The layers get their own
// dice, seeded from the options too, which MakeCurrents alone draws from.
Ptr<TerramoldData> MakeSampleWorldData(const SampleWorldOptions& options)
{
    const World world = MakeWorld(options);
    // The layers' own chance comes after the world's, so a layer more or less moves no island.
    Dice dice(options.seed ^ 0x9e3779b97f4a7c15ULL);
    const Ptr<TerramoldData> data = New<TerramoldData>();
    AddSetting(*data, world);
    AddModelTemplates(*data);
    AddGroundAssets(*data);
    // A braced list is evaluated from left to right, so the layers are also built in the order in
    // which they stand here. That matters once a second layer draws from the dice.
    data->map->mapLayers = {
        MakeFront(world),
        MakeBorder(world),
        MakeShapes(world),
        MakeGround(world),
        MakeShallows(world),
        MakeRailway(world),
        MakeLODLayer(world),
        MakeCurrents(world, dice),
        MakeDecorationGrid(world, kOverlayLayerIDs + 9, "LayerDecoration", false),
        MakeDecorationGrid(world, kOverlayLayerIDs + 10, "LayerDecorationBorder", true),
        MakeFog(world),
        MakeTerritories(world),
        MakeRegions(world),
        MakeRegionColors(world),
    };
    AddObstacles(*data, world);
    return data;
}

// Answers for the far territory block alone; any other path gives nullopt. It rebuilds the
// territories from the options instead of taking finished data, so the caller has to pass the
// options with which that data was made.
std::optional<SampleWorldModel> MakeSampleWorldModel(const SampleWorldOptions& options, const std::string& path)
{
    const World world = MakeWorld(options);
    const auto layer = MakeTerritories(world).As<CityTerritoryLayerData>();
    for (const Ptr<CityTerritorySubLayerData>& sub : layer->subLayers) {
        for (const CityTerritoryDataBlock& block : sub->blocks) {
            if (block.prefabPath == path) {
                // The mesh is made before sub and layer go out of scope, and it holds its own
                // vertices, so nothing in the result refers back to them.
                return TerritoryBlockModel(*sub, block);
            }
        }
    }
    return std::nullopt;
}

// Collects the files by path in two maps: `files` for the result and `data` for what the file list
// must name. A new file for the background load belongs in `data`, before the loop that empties
// it, or the list will not mention it.
std::map<std::string, Bytes> MakeSampleWorldFiles(const SampleWorldOptions& options)
{
    const std::string folder = SampleWorldPaths::kDataFolder;
    const World world = MakeWorld(options);
    std::map<std::string, Bytes> files;
    files[SampleWorldPaths::kConfig] = MakeConfig();
    files[SampleWorldPaths::kMapList] = MakeMapList();
    files[SampleWorldPaths::kCameraSetting] = MakeCameraSetting();
    // What a background load reads, each by the path that its reader asks for.
    std::map<std::string, Bytes> data;
    // MakeSampleWorldData draws its own world from the options. It equals the one above, so the
    // map data and the side files made from `world` describe the same islands.
    data[MapCoreDef::GetFullMapDataFilePath(folder, "")] = MapDataWriter().Write(*MakeSampleWorldData(options));
    data[MapCoreDef::GetNavMeshDataFilePath(folder)] = MakeNavigationMesh(world);
    data[MapCoreDef::GetCameraLookAtAreaDataPath(folder)] = MakeCameraLookAtArea(world);
    data[MapCoreDef::GetRuntimeRuinDataFilePath(folder)] = MakeRuins(world);
    data[MapCoreDef::GetOptimizedFrontTileDataV2Path(folder, "")] = MakeFrontTiles(world);
    // The ground is built again here as a plain layer for the baking. The cast to a reference
    // throws if MakeGround ever returns another kind of layer, where a pointer cast would give
    // null.
    data[MapCoreDef::GetBlendTerrainLayerBakedLODDataFilePath(folder, "")] = WriteBakedTerrainLODFile(
        BakeGroundBlocks(dynamic_cast<const BlendTerrainLayerData&>(*MakeGround(world)), kLODHeights.back()));
    // Both files come from this one source, so that sprites and spawn points agree on grid and
    // keys.
    const DetailSpriteSource sprites = MakeDetailSprites(world);
    data[MapCoreDef::GetDetailSpriteObjectPath(folder)] = WriteDetailSprites(sprites);
    data[MapCoreDef::GetDetailSpriteSpawnPointFilePath(folder)] = WriteDetailSpawnPoints(sprites);
    std::vector<DecorationIsland> shores;
    for (const Island& island : world.islands) {
        // Template ids 1 to 3 become the sizes 0 to 2 that DecorationIsland expects. This holds as
        // long as the three islands follow one another in TemplateID.
        shores.push_back({island.centre, island.radius, island.model - SmallIsland});
    }
    // Adds its files to `data` itself, so that they appear in the file list as well.
    SampleWorldDecorations::AddFiles(folder, shores, world.raft, world.size, kFrontTile, data);
    data[MapCoreDef::GetFullExportedSplineDataFilePath(folder)] = MakeSplines(world);
    data[folder + "/regionColorLayerData.bytes"] = MakeRegionColorProperties();
    std::vector<std::string> paths;
    // The path is a map's key and can only be copied, while the bytes are moved, which leaves the
    // entries of `data` hollow afterwards. A map runs in the order of its keys, so the list comes
    // out sorted.
    for (auto& [path, bytes] : data) {
        paths.push_back(path);
        files[path] = std::move(bytes);
    }
    // The list is added to `files` directly and does not name itself. The config, map list and
    // camera setting are not in it either, as they never pass through `data`.
    files[folder + "/exported_file_list.bytes"] = MakeFileList(paths);
    return files;
}

} // namespace mapgen
