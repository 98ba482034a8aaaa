/*
 * Builds the cells of a terrain grid whose neighbouring cells can share one big tile, and ties
 * them to prefab templates. Setting a cell finds or creates its tile, writes the indices into it,
 * resolves a template from the type and index, and adds the tile to the layer if it is new. The
 * add hooks store the tile and collect its big tile in a list without duplicates, which clearing
 * the layer empties together with the tiles. The derived layer with baked levels also hands its
 * block grids and block edges to the base class as it is constructed.
 */
#include "map/terrain/VaryingTileSizeTerrainLayerData.h"

#include "core/log/D.h"
#include "map/core/Map.h"
#include "map/data/MapData.h"
#include "map/geometry/RotateRect.h"
#include "map/layers/TerrainPrefabManager.h"
#include "map/module/MapModule.h"

#include <algorithm>

namespace QEL::Map {

// ---- VaryingTileSizeTerrainTileData

VaryingTileSizeTerrainTileData::VaryingTileSizeTerrainTileData(int32_t id, const Ref<Map>& map, Vector3 position,
                                                               Quaternion rotation, int32_t index, int32_t type,
                                                               int32_t tileID,
                                                               std::shared_ptr<const BigTileData> bigTile,
                                                               std::optional<std::vector<float>> heights,
                                                               bool hasHeightData, bool clipped)
    : ModelData(id, map, position, rotation, Vector3::One, nullptr, false, Rect(), true),
      mType(type),
      mIndex(index),
      mTileID(tileID),
      mBigTileData(std::move(bigTile)),
      mHeights(std::move(heights)),
      mHasHeightData(hasHeightData),
      mClipped(clipped)
{}

// Changes what the cell shows but not its heights, its height flag or its clipped flag, which the
// constructor alone sets. The template is not touched either, so the caller has to resolve a new
// one afterwards.
void VaryingTileSizeTerrainTileData::SetTile(int32_t tileIndex, int32_t tileType, int32_t tileID,
                                             std::shared_ptr<const BigTileData> bigTile)
{
    mIndex = tileIndex;
    mType = tileType;
    mTileID = tileID;
    mBigTileData = std::move(bigTile);
}

// ---- VaryingTileSizeTerrainLayerData

VaryingTileSizeTerrainLayerData::VaryingTileSizeTerrainLayerData(const MapLayerDataHeader& header,
                                                                 Ptr<MapLayerLODConfig> config, const Ref<Map>& map,
                                                                 std::vector<int32_t> bindingIDs,
                                                                 const VaryingTileSizeHeightSetting& heightSetting)
    : TerrainLayerData(header, std::move(config), map, std::move(bindingIDs)),
      mGetGroundHeightInGame(heightSetting.getGroundHeightInGame),
      mGenerateMeshCollider(heightSetting.generateMeshCollider),
      mOptimizeMesh(heightSetting.optimizeMesh),
      mGenerateOBJMeshFile(heightSetting.generateMeshObjFile),
      mPaintTerrainHeightInEditor(heightSetting.paintTerrainHeightInEditor),
      mCreateHeightMeshAsPrefab(heightSetting.createHeightMeshAsPrefab),
      mCreateMaterialForGroundPrefab(heightSetting.createMaterialForGroundPrefab),
      mClipMinHeight(heightSetting.clipMinHeight)
{}

Rect VaryingTileSizeTerrainLayerData::ToLayerSpace(const Rect& viewport) const
{
    return RotateRect::ToUnrotatedSpace(viewport, *this);
}

// The cast is unchecked, so the grid must hold tiles of this class alone. An empty cell's null
// stays null through the cast.
VaryingTileSizeTerrainTileData* VaryingTileSizeTerrainLayerData::GetTile(int32_t x, int32_t y) const
{
    return static_cast<VaryingTileSizeTerrainTileData*>(GetTileObject(x, y));
}

// The tile class is final, so the cast succeeds for exactly that class and gives null for other
// map objects.
bool VaryingTileSizeTerrainLayerData::IsOwnTile(const MapObjectData& data) const
{
    return dynamic_cast<const VaryingTileSizeTerrainTileData*>(&data) != nullptr;
}

VaryingTileSizeTerrainTileData* VaryingTileSizeTerrainLayerData::SetTile(int32_t x, int32_t y, int32_t tileIndex,
                                                                         int32_t tileType, int32_t tileID,
                                                                         std::shared_ptr<const BigTileData> bigTileData,
                                                                         std::optional<std::vector<float>> heights,
                                                                         bool hasHeightData, bool multithreading,
                                                                         bool clipped)
{
    // With 10 columns, x = 9 is accepted and x = 10 is refused. An index of 0 is refused too and
    // leaves the cell's present tile as it was, so this call cannot empty a cell.
    if (x < 0 || y < 0 || x >= mCols || y >= mRows || tileIndex < 1) {
        return nullptr;
    }
    Ptr<VaryingTileSizeTerrainTileData> tile(GetTile(x, y));
    const bool isNew = !tile;
    if (isNew) {
        // The big tile is copied here, not moved, because the SetTile call below still needs it.
        // The heights have no later use and can be moved. Without a map the id is 0.
        tile = New<VaryingTileSizeTerrainTileData>(mMap ? mMap->nextCustomObjectID() : 0, mMap,
                                                   FromCoordinateToWorldPosition(x, y), mRotation, tileIndex, tileType,
                                                   tileID, bigTileData, std::move(heights), hasHeightData, clipped);
    }
    // For a tile already in the grid this is the whole update; for a new one it repeats the
    // constructor's values. It must come before the template lookup, which reads type and index
    // back from the tile and would otherwise find the old prefab.
    tile->SetTile(tileIndex, tileType, tileID, std::move(bigTileData));
    Ptr<ModelTemplate> modelTemplate =
        GetModelTemplate(tile->id(), tile->type(), tile->index(), tile->tileID(), multithreading);
    // A missing template is logged but does not stop the call: the tile gets a null template and
    // is still returned.
    if (!modelTemplate) {
        D::Error("terrain tile model template type: {0} index: {1} tile id: {2} not found", tile->type(), tile->index(),
                 tile->tileID());
    }
    tile->SetModelTemplate(std::move(modelTemplate));
    // A tile found in the grid needs no second adding. A new one goes in last, when its template
    // and big tile are already set, so code that runs on adding sees a complete tile.
    if (isNew) {
        AddObjectData(Ptr<MapObjectData>(tile), multithreading);
    }
    return tile.Get();
}

Ptr<ModelTemplate> VaryingTileSizeTerrainLayerData::GetModelTemplate(int32_t tileDataID, int32_t tileType,
                                                                     int32_t tileIndex, int32_t /*tileID*/,
                                                                     bool multithreading) const
{
    // No template comes from a map in editor mode, from a missing map or map data, or for index 0.
    // SetTile refuses index 0 itself, so that test matters to direct callers.
    if (tileIndex == 0 || !mMap || mMap->isEditorMode() || !mMap->data()) {
        return nullptr;
    }
    const std::string* path = mMap->data()->varyingTileSizeTerrainPrefabManager()->GetPrefabByID(tileType, tileIndex);
    if (!path || path->empty()) {
        return nullptr;
    }
    return mMap->GetOrCreateModelTemplate(multithreading, tileDataID, *path, Rect(), false,
                                          MapModule::preloadGroundLayerTile());
}

// Big tiles are compared by pointer, not by id. The four cells of a 2 by 2 big tile that share one
// pointer add one entry, while two separate objects with equal ids would add two. The search is
// linear, and the list keeps the order in which big tiles first appeared.
void VaryingTileSizeTerrainLayerData::AddBigTileOf(const MapObjectData& data)
{
    const auto* tile = dynamic_cast<const VaryingTileSizeTerrainTileData*>(&data);
    if (tile && tile->bigTile() && std::find(mBigTiles.begin(), mBigTiles.end(), tile->bigTile()) == mBigTiles.end()) {
        mBigTiles.push_back(tile->bigTile());
    }
}

void VaryingTileSizeTerrainLayerData::OnAddObjectData(MapObjectData& data)
{
    StoreTile(data, false);
    AddBigTileOf(data);
}

// The list shares ownership of the big tiles, so leaving it filled would keep them alive and
// listed after their cells are gone.
void VaryingTileSizeTerrainLayerData::ClearAllTiles()
{
    TerrainLayerData::ClearAllTiles();
    mBigTiles.clear();
}

// ---- RenderTextureVaryingTileSizeTerrainLayerData

RenderTextureVaryingTileSizeTerrainLayerData::RenderTextureVaryingTileSizeTerrainLayerData(
    const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> config, const Ref<Map>& map,
    std::vector<int32_t> bindingIDs, std::vector<TerrainLODGrid> otherLODTiles, std::vector<BakeLODSetting> lodSettings,
    bool useGeneratedLOD, float yPosition, const VaryingTileSizeHeightSetting& heightSetting)
    : VaryingTileSizeTerrainLayerData(header, std::move(config), map, std::move(bindingIDs), heightSetting),
      mLODSettings(std::move(lodSettings))
{
    std::vector<Vector2> edges;
    // Reads the member because the parameter was moved from in the initializer list. Blocks are
    // square, so a tile size of 60 gives the edge (60, 60), and edges keep the order of the
    // settings.
    for (const BakeLODSetting& setting : mLODSettings) {
        edges.emplace_back(setting.tileSize, setting.tileSize);
    }
    SetBakedLODs(std::move(otherLODTiles), std::move(edges));
    // These members are inherited, so they are assigned in the body; an initializer list can name
    // just this class's own members and its direct base.
    mUseGeneratedLOD = useGeneratedLOD;
    mYPosition = yPosition;
    mUseTileHeight = heightSetting.useTileHeight;
    mUsedTilePrefabPaths = heightSetting.usedTilePrefabPaths;
}

// Replaces the parent's hook without calling it, so the big tile has to be collected here as well.
// The difference is the true passed to StoreTile.
void RenderTextureVaryingTileSizeTerrainLayerData::OnAddObjectData(MapObjectData& data)
{
    StoreTile(data, true);
    AddBigTileOf(data);
}

} // namespace QEL::Map
