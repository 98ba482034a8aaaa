/*
 * Holds the records behind a territory layer: territories and border edges as map objects, grouped
 * in sub-layers that own them, their blocks and a colour mask. A tile coordinate goes through the
 * sub-layer's grid to an index, and that same index picks the territory in the list and its texel
 * in the mask. Recolouring a territory therefore updates both its own colour and, when it belongs
 * to a block, the mask. Templates, materials and the mask texture are made on first request and
 * then kept. Objects point back at their sub-layer and block without owning them, so the sub-layer
 * has to outlive their use.
 */
#include "map/layers/CityTerritoryLayerData.h"

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "map/core/Map.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/templates/ModelTemplate.h"
#include "map/utils/PropertyData.h"

namespace QEL::Map {

// ---- CityTerritoryDataBase

CityTerritoryDataBase::CityTerritoryDataBase(int32_t id, const Ref<Map>& map, Vector3 position, const Rect& worldBounds,
                                             int32_t territoryID, int32_t index,
                                             const CityTerritoryDataBlock* ownerBlock,
                                             CityTerritorySubLayerData* subLayer, std::string prefabPath,
                                             std::string materialPath)
    : ModelData(id, map, position, Quaternion::Identity, Vector3::One, nullptr, false, Rect(), true),
      mTerritoryID(territoryID),
      mIndex(index),
      mOwnerBlock(ownerBlock),
      mSubLayer(subLayer),
      mPrefabPath(std::move(prefabPath)),
      mMaterialPath(std::move(materialPath)),
      mHasModel(!mPrefabPath.empty())
{
    // The base constructor is handed an empty Rect, so the caller's box has to be stored here.
    mWorldBounds = worldBounds;
}

// Two switches must both be on. Turning a sub-layer off hides its objects without touching their
// own flags, so each one's state is still there when the sub-layer comes back.
bool CityTerritoryDataBase::IsObjActive() const
{
    return mSubLayer && mSubLayer->isActive() && mIsActive;
}

// mHasModel starts as "there is a prefab path" and turns false once the map fails to give a
// template, so a failed lookup is not repeated. Without a map the flag stays as it is, and a later
// call can still try.
Ptr<ModelTemplate> CityTerritoryDataBase::GetModelTemplate() const
{
    if (!mHasModel) {
        return nullptr;
    }
    if (!mModelTemplate && mMap) {
        // The cached template is a plain member of the base class, so this const getter has to
        // cast to fill it.
        const_cast<CityTerritoryDataBase*>(this)->mModelTemplate =
            mMap->GetOrCreateModelTemplate(false, mID, mPrefabPath, Rect(), false, false);
        mHasModel = mModelTemplate != nullptr;
    }
    return mModelTemplate;
}

// Asking for the id creates the template if it is not there yet; 0 means the object has none.
int32_t CityTerritoryDataBase::GetModelTemplateID() const
{
    const Ptr<ModelTemplate> modelTemplate = GetModelTemplate();
    return modelTemplate ? modelTemplate->id() : 0;
}

// A load that gives nothing leaves the member null, so the next call tries again. The reference
// returned is to the member itself.
const Ptr<Material>& CityTerritoryDataBase::material() const
{
    if (!mMaterial && !mMaterialPath.empty()) {
        mMaterial = MapModuleResourceMgr::LoadMaterial(mMaterialPath);
    }
    return mMaterial;
}

// ---- CityTerritoryData

CityTerritoryData::CityTerritoryData(int32_t id, const Ref<Map>& map, Vector3 position, const Rect& worldBounds,
                                     int32_t territoryID, int32_t index, const CityTerritoryDataBlock* ownerBlock,
                                     CityTerritorySubLayerData* subLayer, std::string prefabPath,
                                     std::string materialPath, Vector3 cityPosition, Color color,
                                     Ptr<RuntimePropertyManager> properties, Tiles tiles)
    : CityTerritoryDataBase(id, map, position, worldBounds, territoryID, index, ownerBlock, subLayer,
                            std::move(prefabPath), std::move(materialPath)),
      mColor(color),
      mCityPosition(cityPosition),
      mPropertyManager(properties ? std::move(properties)
                                  : New<RuntimePropertyManager>(std::vector<Ptr<PropertyBase>>(), false)),
      mTiles(tiles)
{}

void CityTerritoryData::SetProperties(MaterialPropertyBlock& block) const
{
    block.SetColor("_Color", mColor);
}

// The colour lives in two places: mColor feeds the object's own mesh through SetProperties, and
// the mask texel feeds the shared block. Without an owner block only mColor changes.
void CityTerritoryData::ApplyColor(const Color& color)
{
    mColor = color;
    if (mOwnerBlock && mSubLayer) {
        mSubLayer->SetTerritoryColor(mIndex, color);
    }
}

// ---- CityTerritoryEdgeData

CityTerritoryEdgeData::CityTerritoryEdgeData(int32_t id, const Ref<Map>& map, Vector3 position, const Rect& worldBounds,
                                             int32_t territoryID, int32_t neighbourTerritoryID, int32_t index,
                                             const CityTerritoryDataBlock* ownerBlock,
                                             CityTerritorySubLayerData* subLayer, std::string prefabPath,
                                             std::string materialPath)
    : CityTerritoryDataBase(id, map, position, worldBounds, territoryID, index, ownerBlock, subLayer,
                            std::move(prefabPath), std::move(materialPath)),
      mNeighbourTerritoryID(neighbourTerritoryID)
{}

void CityTerritoryEdgeData::SetProperties(MaterialPropertyBlock& block) const
{
    block.SetInt("_IsSolidLine", mUseSolidLine ? 1 : 0);
}

// ---- CityTerritorySubLayerData

CityTerritorySubLayerData::~CityTerritorySubLayerData() = default;

// Takes over all the lists at once. The blocks are not a parameter and are left alone, because the
// objects passed in may already point into them; resizing blocks() afterwards would leave those
// pointers dangling.
void CityTerritorySubLayerData::Init(Grid grid, std::vector<Ptr<CityTerritoryData>> territories,
                                     std::vector<Ptr<CityTerritoryEdgeData>> edges, bool isActive,
                                     int32_t maskTextureWidth, int32_t maskTextureHeight,
                                     std::optional<std::vector<Color32>> maskTextureData)
{
    mGrid = std::move(grid);
    mTerritories = std::move(territories);
    mEdges = std::move(edges);
    mIsActive = isActive;
    mMaskTextureWidth = maskTextureWidth;
    mMaskTextureHeight = maskTextureHeight;
    mMaskTextureData = std::move(maskTextureData);
    // emplace never overwrites, so without this a second Init would keep pointers to territories
    // that have just been replaced.
    mTerritoriesByID.clear();
    // Ids are unique within a sub-layer; should one come twice, the first keeps it.
    for (const Ptr<CityTerritoryData>& territory : mTerritories) {
        mTerritoriesByID.emplace(territory->territoryID(), territory.Get());
    }
    mCustomAssetData = nullptr;
}

// Three encodings are read. Bytes, and shorts with offsetIndex, store index + 1 and use 0 for no
// territory; shorts without offsetIndex store the index itself and use 0xFFFF for none. Bytes win
// if both grids are present.
bool CityTerritorySubLayerData::GetIndex(int32_t x, int32_t y, int32_t& index) const
{
    if (x < 0 || y < 0 || x >= mGrid.horizontalTileCount || y >= mGrid.verticalTileCount) {
        return false;
    }
    // Tiles are stored row by row: with 10 tiles across, tile (3, 2) is cell 3 + 2 * 10 = 23.
    // Widening before the multiplication keeps large grids from overflowing int32_t.
    const auto cell = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mGrid.horizontalTileCount);
    if (mGrid.byteGrids) {
        // The size test comes first, so a grid with fewer cells than tiles reads as no territory
        // beyond its end.
        if (cell >= mGrid.byteGrids->size() || (*mGrid.byteGrids)[cell] == 0) {
            return false;
        }
        // Byte 1 is territory 0 and byte 255 is territory 254, the highest index a byte grid can
        // name.
        index = (*mGrid.byteGrids)[cell] - 1;
    } else if (mGrid.shortGrids) {
        if (cell >= mGrid.shortGrids->size()) {
            return false;
        }
        const uint16_t value = (*mGrid.shortGrids)[cell];
        if (mGrid.offsetIndex) {
            if (value == 0) {
                return false;
            }
            index = value - 1;
        } else {
            if (value == 0xFFFF) {
                return false;
            }
            index = value;
        }
    } else {
        return false;
    }
    // An index past the list is refused, but it has already been written: with 5 territories, byte
    // 6 sets index to 5 and returns false. Callers must test the result before using index.
    return static_cast<size_t>(index) < mTerritories.size();
}

CityTerritoryData* CityTerritorySubLayerData::GetTerritory(int32_t territoryID) const
{
    const auto found = mTerritoriesByID.find(territoryID);
    return found == mTerritoriesByID.end() ? nullptr : found->second;
}

CityTerritoryData* CityTerritorySubLayerData::TerritoryAt(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < mTerritories.size()
               ? mTerritories[static_cast<size_t>(index)].Get()
               : nullptr;
}

const Ptr<Texture2D>& CityTerritorySubLayerData::maskTexture()
{
    if (!mMaskTexture && mMaskTextureWidth > 0 && mMaskTextureHeight > 0) {
        mMaskTexture = New<Texture2D>(mMaskTextureWidth, mMaskTextureHeight, TextureFormat::Rgba32);
        // Neighbouring texels belong to unrelated territories, so filtering between them would
        // blend their colours.
        mMaskTexture->Filter = FilterMode::Point;
        if (mMaskTextureData) {
            // Copies no more than both sides hold: 10 colours for a 4 by 2 mask give 8 texels, and
            // 6 colours leave the last two unwritten. Colour 5 lands at x = 5 % 4 = 1, y = 5 / 4 =
            // 1.
            const size_t count = std::min(mMaskTextureData->size(), static_cast<size_t>(mMaskTextureWidth) *
                                                                        static_cast<size_t>(mMaskTextureHeight));
            for (size_t i = 0; i < count; ++i) {
                mMaskTexture->SetPixel(static_cast<int>(i % static_cast<size_t>(mMaskTextureWidth)),
                                       static_cast<int>(i / static_cast<size_t>(mMaskTextureWidth)),
                                       (*mMaskTextureData)[i]);
            }
        }
        // From here on the texture is the only holder of the mask colours; later changes go
        // straight into it.
        mMaskTextureData.reset();
    }
    return mMaskTexture;
}

void CityTerritorySubLayerData::SetTerritoryColor(int32_t index, const Color& color)
{
    // Fetching the mask first makes it from the map data if need be, so that the initial fill
    // cannot later overwrite the new colour. A sub-layer without a mask size stops at the test
    // below, before dividing by a zero width.
    const Ptr<Texture2D>& mask = maskTexture();
    if (!mask || index < 0) {
        return;
    }
    // Same row layout as the initial fill, so index 5 in a mask 4 wide is again texel (1, 1).
    mask->SetPixel(index % mMaskTextureWidth, index / mMaskTextureWidth, Color32(color));
}

// Only the mask is let go; the territories, edges and blocks stay until the sub-layer itself is
// freed.
void CityTerritorySubLayerData::OnDestroy()
{
    mMaskTexture = nullptr;
}

// ---- CityTerritoryLayerData

CityTerritoryLayerData::CityTerritoryLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> config,
                                               const Ref<Map>& map, std::vector<int32_t> bindingIDs,
                                               bool generateTemplateAssets)
    : QuadTreeObjectLayerData(header, std::move(config), map, std::move(bindingIDs), nullptr),
      mGenerateTemplateAssets(generateTemplateAssets)
{}

void CityTerritoryLayerData::OnDestroy()
{
    // The base is torn down while the sub-layers still exist, since the objects hold bare pointers
    // to them. The list of sub-layers is not emptied here.
    QuadTreeObjectLayerData::OnDestroy();
    for (const Ptr<CityTerritorySubLayerData>& subLayer : mSubLayers) {
        subLayer->OnDestroy();
    }
}

CityTerritoryData* CityTerritoryLayerData::GetTerritory(int32_t territoryID) const
{
    if (territoryID == 0) {
        return nullptr;
    }
    // Each sub-layer answers from its own id map, so the cost grows with the number of sub-layers,
    // not of territories.
    for (const Ptr<CityTerritorySubLayerData>& subLayer : mSubLayers) {
        if (CityTerritoryData* territory = subLayer->GetTerritory(territoryID)) {
            return territory;
        }
    }
    return nullptr;
}

const CityTerritoryDataBlock* CityTerritoryLayerData::GetOwnerBlock(int32_t objectID) const
{
    // The cast gives null both for an unknown id and for an object of another type, so either case
    // ends as no block. The block returned still belongs to its sub-layer.
    const auto* object = dynamic_cast<const CityTerritoryDataBase*>(GetObjectData(objectID).Get());
    return object ? object->ownerBlock() : nullptr;
}

// Sub-layers are searched in order, skipping those without custom assets or without that level.
// The pointer leads into the sub-layer's map and is valid only until that entry is removed.
const CityTerritoryLayerCustomAssets::CustomPrefabData*
CityTerritoryLayerData::GetCustomPrefabData(const std::string& path, int32_t lod) const
{
    for (const Ptr<CityTerritorySubLayerData>& subLayer : mSubLayers) {
        const CityTerritoryLayerCustomAssets* assets = subLayer->customAssetData();
        if (!assets || lod < 0 || static_cast<size_t>(lod) >= assets->prefabs.size()) {
            continue;
        }
        const auto found = assets->prefabs[static_cast<size_t>(lod)].find(path);
        if (found != assets->prefabs[static_cast<size_t>(lod)].end()) {
            return &found->second;
        }
    }
    return nullptr;
}

// Removes the entry from the first sub-layer that has it and stops, matching the order in which
// GetCustomPrefabData searches.
void CityTerritoryLayerData::RemoveCustomPrefabData(const std::string& path, int32_t lod)
{
    for (const Ptr<CityTerritorySubLayerData>& subLayer : mSubLayers) {
        CityTerritoryLayerCustomAssets* assets = subLayer->customAssetData();
        if (!assets || lod < 0 || static_cast<size_t>(lod) >= assets->prefabs.size()) {
            continue;
        }
        auto& prefabs = assets->prefabs[static_cast<size_t>(lod)];
        const auto found = prefabs.find(path);
        if (found == prefabs.end()) {
            continue;
        }
        // Must run before the erase, which destroys the entry that found refers to. Slots are set
        // to null instead of being removed, so the other meshes keep their positions. The mesh is
        // freed once nothing else shares it, such as another path using the same one.
        if (static_cast<size_t>(lod) < assets->meshes.size()) {
            for (std::shared_ptr<CityTerritoryLayerCustomAssets::CustomMeshData>& mesh :
                 assets->meshes[static_cast<size_t>(lod)]) {
                if (mesh == found->second.meshData) {
                    mesh = nullptr;
                }
            }
        }
        prefabs.erase(found);
        return;
    }
}

CityTerritorySubLayerData* CityTerritoryLayerData::GetSubLayer(int32_t layer) const
{
    return layer >= 0 && static_cast<size_t>(layer) < mSubLayers.size() ? mSubLayers[static_cast<size_t>(layer)].Get()
                                                                        : nullptr;
}

void CityTerritoryLayerData::ForceFirstViewportUpdate()
{
    // Both values have to be reset before the update below, which is meant to start with no
    // earlier view to compare against. With no current map, only this reset happens.
    mFirstUpdate = true;
    mForceLastViewport = Rect();
    if (const Ptr<Map> map = Map::currentMap()) {
        UpdateViewport(map->viewport, map->GetZoom());
    }
}

// Switches on every edge and territory of the active sub-layers at the current level, wherever
// they lie, without testing them against a viewport. Inactive sub-layers are passed over, as
// IsObjActive would report their objects off anyway.
void CityTerritoryLayerData::OnStopUpdateViewport()
{
    for (const Ptr<CityTerritorySubLayerData>& subLayer : mSubLayers) {
        if (!subLayer->isActive()) {
            continue;
        }
        for (const Ptr<CityTerritoryEdgeData>& edge : subLayer->edges()) {
            SetObjectActive(edge.Get(), true, mCurrentLOD);
        }
        for (const Ptr<CityTerritoryData>& territory : subLayer->territories()) {
            SetObjectActive(territory.Get(), true, mCurrentLOD);
        }
    }
}

} // namespace QEL::Map
