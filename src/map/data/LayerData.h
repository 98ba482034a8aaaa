#pragma once

#include "base/math/Rect.h"
#include "base/math/Vector3.h"
#include "map/data/ObjectData.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace QEL::Map::config {

/// One detail level of a layer: from which zoom it applies and how it draws.
struct MapLayerLODConfigItem
{
    std::string name;
    float changeZoom = 0;
    /// The band around `changeZoom` inside which the level does not change back.
    float changeZoomThreshold = 0.1f;
    bool hideObject = false;
    int32_t shaderLOD = 100;
    bool useRenderTexture = false;
    MapLayerLODConfigFlag flag = MapLayerLODConfigFlag::None;
    int32_t terrainLODTileCount = 0;
};

/// The detail levels of a layer; a new one holds the default level 0.
class MapLayerLODConfig final : public Object
{
public:
    MapLayerLODConfig();

    /// The name of a level that its data does not name: "lod height 0" for level 0.
    static std::string GetDefaultLODName(int32_t lod);

    std::vector<MapLayerLODConfigItem> lodConfigs;
};

/// The base of every layer record. Its id is the layer's id, its name the layer's name.
class MapLayerData : public NamedObject
{
public:
    /// The layer's offset in the world.
    Vector3 origin;
    /// None for the layers that have no detail levels.
    Ptr<MapLayerLODConfig> config;
    Ptr<ModelLODGroupManager> lodGroupManager;
    float yRotation = 0;
    /// The data bindings that the layer belongs to.
    std::vector<int32_t> bindingIDs;
    bool active = true;
};

/// Only detail levels, over the whole map.
class LODLayerData final : public MapLayerData
{
public:
    float mapWidth = 0;
    float mapHeight = 0;
};

class GridObjectLayerData : public MapLayerData
{
public:
    /// Row by row; none for an empty cell.
    std::vector<Ptr<GridMapObjectData>> objects;
    float tileWidth = 0;
    float tileHeight = 0;
    /// Columns.
    int32_t xTileCount = 0;
    /// Rows.
    int32_t zTileCount = 0;
    GridType gridType = GridType::Rectangle;
};

class GridModelLayerData final : public GridObjectLayerData
{
public:
    PrefabOutlineType clipOutlineType = PrefabOutlineType::NavMeshObstacle;
    float groundCoverHeightRatio = 0;
    bool enableUsingMeshInstance = true;
    bool enableFrustumCullMeshInstance = false;
};

/// An option of the decoration layers that changes their objects.
struct DecorationObjectModifierOption
{
    std::string name;
    /// Whether the option is exported with the map.
    bool exported = false;
};

/// A grid of decoration tiles. What stands on the tiles comes from files of its own, not from the data file, so
/// `objects` stays empty.
class GridModelLayerData2 final : public GridObjectLayerData
{
public:
    std::vector<bool> tileIsNotEmpty;
    Rect realLayerBounds;
    bool enableObjectMaterialChange = true;
    bool enableFrustumCullMeshInstance = false;
    std::optional<std::vector<DecorationObjectModifierOption>> modifierOptions;
};

class MapObjectLayerData : public MapLayerData
{
public:
    std::vector<Ptr<MapObjectData>> objects;
    float width = 0;
    float height = 0;
};

class ModelLayerData : public MapObjectLayerData
{};

class RiverLayerData final : public MapObjectLayerData
{};

class CircleBorderLayerData final : public ModelLayerData
{
public:
    /// The detail level from which the borders are drawn combined.
    int32_t combineBorderLOD = 0;
};

/// The mesh into which a shape layer's shapes are combined.
struct CombinedShapeMeshInfo
{
    std::optional<std::vector<Vector3>> combinedVertices;
    std::optional<std::vector<Vector3>> combinedUVs;
    std::optional<std::vector<int32_t>> combinedIndices;
    std::map<int32_t, int32_t> customIDToShapeMeshIndex;
};

class ShapeLayerData final : public MapObjectLayerData
{
public:
    CombinedShapeMeshInfo combinedShapeMeshInfo;
    float density = 0;
    float vertexScale = 3;
};

class RailwayLayerData final : public MapObjectLayerData
{
public:
    float railWidth = 0;
    float railTotalLength = 0;
    float railPrefabLength = 0;
    int32_t count = 0;
    Vector3 center;
};

} // namespace QEL::Map::config
