/*
 * Decides which model each cell of the ground shows. A tile holds a type, a corner mask and a
 * sub-type; a push creates the tile or changes the existing one, and the layer then asks the map's
 * prefab manager for the asset path that fits the result and gets a template for it. The template
 * therefore has to be looked up again after every change to those three values. The derived layer
 * data adds the baked blocks of the coarse levels, with edges computed from the tile size.
 */
#include "map/terrain/BlendTerrainLayerData.h"

#include "base/random/Random.h"
#include "core/log/D.h"
#include "map/core/Map.h"
#include "map/data/MapData.h"
#include "map/layers/TerrainPrefabManager.h"
#include "map/module/MapModule.h"

namespace QEL::Map {
namespace {

// The mask has one bit for each of four corners, so 15 is binary 1111, a full tile, and 14 is the
// highest mask with a corner still unset. Larger indices also count as full.
constexpr int32_t kFullTile = 15;
constexpr int32_t kLastCornerMask = 14;

// Gives null when the map, its data or the manager is absent; the callers then go on without a
// prefab choice.
TerrainPrefabManager* PrefabManagerOf(const Ref<Map>& map)
{
    return map && map->data() ? map->data()->terrainPrefabManager().get() : nullptr;
}

} // namespace

// ---- BlendTerrainTileData

BlendTerrainTileData::BlendTerrainTileData(int32_t id, const Ref<Map>& map, Vector3 position,
                                           Ptr<ModelTemplate> modelTemplate, int32_t index, int32_t type,
                                           int32_t subTypeIndex, std::optional<std::vector<float>> heights,
                                           bool hasHeightData)
    : ModelData(id, map, position, Quaternion::Identity, Vector3::One, std::move(modelTemplate), false, Rect(), true),
      mType(type),
      mIndex(index),
      mSubTypeIndex(subTypeIndex),
      mHeights(std::move(heights)),
      mHasHeightData(hasHeightData)
{}

void BlendTerrainTileData::SetTile(int32_t tileIndex, int32_t tileType, int32_t subTypeIndex)
{
    mIndex = tileIndex;
    mType = tileType;
    mSubTypeIndex = subTypeIndex;
}

// Paints over the tile. Another type replaces the old one outright, while the same type adds its
// corners: 3 painted with 12 gives 15.
void BlendTerrainTileData::PushTile(int32_t tileIndex, int32_t tileType, bool changeRandomTile)
{
    if (tileType != mType) {
        mType = tileType;
        mIndex = tileIndex;
        // The old sub-type was chosen for the old type, so it falls back to 0. The return below
        // also skips the random choice.
        mSubTypeIndex = 0;
        return;
    }
    // A full tile takes no more corners. Without this test, an index of 17 painted with 2 would
    // become 19, a different full tile.
    if (mIndex <= kLastCornerMask) {
        mIndex |= tileIndex;
    }
    if (!changeRandomTile) {
        return;
    }
    TerrainPrefabManager* manager = PrefabManagerOf(mMap);
    if (!manager) {
        return;
    }
    // A partial mask varies by its sub-type under the same index. A full tile varies by its index
    // instead, unless the manager uses 15 alone, in which case it varies by sub-type too. A mask
    // that the merge above has just completed already counts as full.
    if (manager->onlyUse15Prefab() || mIndex < kFullTile) {
        mSubTypeIndex = CalculateSubTypeIndex(mType, mIndex, mMap);
    } else {
        mIndex = Random::Pick(manager->GetPrefabValidFullTileIndicesByID(mType));
    }
}

float BlendTerrainTileData::GetHeightAtPos(float localPosX, float localPosZ, float gridSize) const
{
    return mHeights.GetHeightAtPos(localPosX, localPosZ, gridSize);
}

// Picks at random among the sub-types that the manager lists for this type and index, and gives 0
// without a manager, a list or entries in it.
int32_t BlendTerrainTileData::CalculateSubTypeIndex(int32_t tileType, int32_t tileIndex, const Ref<Map>& map)
{
    TerrainPrefabManager* manager = PrefabManagerOf(map);
    const std::optional<std::vector<int32_t>> list =
        manager ? manager->GetPrefabValidSubTypeIndicesByID(tileType, tileIndex) : std::nullopt;
    return list && !list->empty() ? Random::Pick(*list) : 0;
}

// ---- BlendTerrainLayerData

BlendTerrainLayerData::BlendTerrainLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> config,
                                             const Ref<Map>& map, std::vector<int32_t> bindingIDs,
                                             bool generateMeshCollider, bool getGroundHeightInGame, bool optimizeMesh)
    : TerrainLayerData(header, std::move(config), map, std::move(bindingIDs)),
      mGetGroundHeightInGame(getGroundHeightInGame),
      mGenerateMeshCollider(generateMeshCollider),
      mOptimizeMesh(optimizeMesh)
{}

BlendTerrainTileData* BlendTerrainLayerData::GetTile(int32_t x, int32_t y) const
{
    // The cast is unchecked, so the grid may hold blend tiles only; PushTile adds no other kind.
    return static_cast<BlendTerrainTileData*>(GetTileObject(x, y));
}

bool BlendTerrainLayerData::IsOwnTile(const MapObjectData& data) const
{
    return dynamic_cast<const BlendTerrainTileData*>(&data) != nullptr;
}

BlendTerrainTileData* BlendTerrainLayerData::PushTile(int32_t x, int32_t y, int32_t tileIndex, int32_t tileType,
                                                      int32_t subTypeIndex, bool setAbsoluteValue,
                                                      bool changeRandomTile, std::optional<std::vector<float>> heights,
                                                      bool hasHeightData, bool multithreading)
{
    // Columns bound x and rows bound y. An index of 0 or less is refused, so a push cannot empty a
    // cell.
    if (x < 0 || y < 0 || x >= mCols || y >= mRows || tileIndex < 1) {
        return nullptr;
    }
    Ptr<BlendTerrainTileData> tile(GetTile(x, y));
    const bool isNew = !tile;
    if (isNew) {
        // Heights enter a tile here, at its creation; a push to an existing tile changes only its
        // type, index and sub-type. Without a map the id is 0.
        tile =
            New<BlendTerrainTileData>(mMap ? mMap->nextCustomObjectID() : 0, mMap, FromCoordinateToWorldPosition(x, y),
                                      nullptr, tileIndex, tileType, subTypeIndex, std::move(heights), hasHeightData);
    }
    if (setAbsoluteValue) {
        tile->SetTile(tileIndex, tileType, subTypeIndex);
    } else {
        // For a tile made just above, the merge joins the index with itself, as in 5 with 5, so
        // only the random choice can alter it.
        tile->PushTile(tileIndex, tileType, changeRandomTile);
    }
    // The values are read back from the tile, not taken from the arguments, because painting may
    // have changed them: 12 pushed onto 3 has to look up 15.
    Ptr<ModelTemplate> modelTemplate =
        GetModelTemplate(tile->id(), tile->type(), tile->index(), tile->subTypeIndex(), multithreading);
    // A missing template is logged but does not stop the push: the tile is still stored, with a
    // null template.
    if (!modelTemplate) {
        D::Error("terrain tile model template {0}_{1} not found", tile->type(), tile->index());
    }
    tile->SetModelTemplate(std::move(modelTemplate));
    // A new tile is added only once it has its template, so OnAddObjectData receives it complete.
    // An existing tile is already in the grid.
    if (isNew) {
        AddObjectData(Ptr<MapObjectData>(tile), multithreading);
    }
    return tile.Get();
}

// Gives null for index 0, without a manager, or when the manager has no path for the combination.
// PushTile reports that case.
Ptr<ModelTemplate> BlendTerrainLayerData::GetModelTemplate(int32_t tileDataID, int32_t tileType, int32_t tileIndex,
                                                           int32_t subTypeIndex, bool multithreading) const
{
    TerrainPrefabManager* manager = PrefabManagerOf(mMap);
    if (tileIndex == 0 || !manager) {
        return nullptr;
    }
    const std::string* path = manager->GetPrefabByID(tileType, tileIndex, subTypeIndex);
    if (!path || path->empty()) {
        return nullptr;
    }
    // The map needs no test of its own here, since a manager is found only through a map that
    // exists.
    return mMap->GetOrCreateModelTemplate(multithreading, tileDataID, *path, Rect(), false,
                                          MapModule::preloadGroundLayerTile());
}

void BlendTerrainLayerData::OnAddObjectData(MapObjectData& data)
{
    StoreTile(data, false);
}

// ---- RenderTextureBlendTerrainLayerData

RenderTextureBlendTerrainLayerData::RenderTextureBlendTerrainLayerData(
    const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> config, const Ref<Map>& map,
    std::vector<int32_t> bindingIDs, std::vector<TerrainLODGrid> otherLODTiles,
    std::vector<TerrainRenderTextureLODSetting> lodSettings, bool useGeneratedLOD, bool useDecorationObject,
    bool generateMeshCollider, bool getGroundHeightInGame, bool optimizeMesh, float yPosition, bool useTileHeight,
    std::optional<std::vector<std::string>> usedTilePrefabPaths)
    : BlendTerrainLayerData(header, std::move(config), map, std::move(bindingIDs), generateMeshCollider,
                            getGroundHeightInGame, optimizeMesh),
      mLODSettings(std::move(lodSettings))
{
    std::vector<Vector2> edges;
    // Each level's block size in tiles becomes an edge length: blocks of 4 tiles, each 30 by 20,
    // have edges of 120 and 80. The edges keep the order of the settings.
    for (const TerrainRenderTextureLODSetting& setting : mLODSettings) {
        const auto blocks = static_cast<float>(setting.realBlockSize);
        edges.emplace_back(mTileWidth * blocks, mTileHeight * blocks);
    }
    SetBakedLODs(std::move(otherLODTiles), std::move(edges));
    mUseGeneratedLOD = useGeneratedLOD;
    mUseDecorationObject = useDecorationObject;
    mYPosition = yPosition;
    mUseTileHeight = useTileHeight;
    mUsedTilePrefabPaths = std::move(usedTilePrefabPaths);
}

void RenderTextureBlendTerrainLayerData::OnAddObjectData(MapObjectData& data)
{
    StoreTile(data, true);
}

// ---- TileBlockTerrainLayerData

void TileBlockTerrainLayerData::DestroyLODTiles()
{
    for (const TerrainLODGrid& grid : mOtherLODTiles) {
        for (const Ptr<ModelData>& block : grid.blocks) {
            // Empty cells hold null and are skipped. Without a map the blocks are not destroyed
            // through it, and the clearing below just drops these references.
            if (block && mMap) {
                mMap->DestroyObject(Ptr<BaseObject>(block));
            }
        }
    }
    mOtherLODTiles.clear();
}

} // namespace QEL::Map
