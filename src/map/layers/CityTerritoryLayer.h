#pragma once

#include "engine/render/ShaderValues.h"
#include "map/layers/CityTerritoryLayerData.h"
#include "map/layers/MapLayerOf.h"
#include "map/layers/ModelLayer.h"
#include "map/models/PooledModels.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QEL::Map {

namespace config {
class CityTerritoryLayerData;
} // namespace config

class CityTerritoryDataBase;
class CityTerritoryLayerData;
class CityTerritorySubLayerData;
class CityTerritoryData;

/// The view of one territory or edge: its own template's mesh in its colour at the finest level, the shared block of
/// its territories, coloured through the block's mask, further out. Main thread.
class CityTerritoryView final : public ModelView
{
public:
    using ModelView::ModelView;

    int32_t CalculateLOD() const override { return LayerLOD(); }
    /// The model stands where it was made: a block where its block lies.
    void CreateModel(IMapObjectData& data, int32_t newLOD) override;
    /// Writes the object's shader values into the renderer of its own mesh; a shared block keeps its own.
    void ApplyProperties() { ApplyProperties(mModel); }

protected:
    Ptr<ModelBase> CreateModelInternal(IMapObjectData& data, int32_t newLOD) override;

private:
    Ptr<ModelBase> Placeholder(IMapObjectData& data, bool notify);
    void ApplyProperties(const Ptr<ModelBase>& model);

    MaterialPropertyBlock mProps;
};

/// The views of a territory layer, with the shared block models by template path and the idle objects built from
/// custom meshes. Main thread.
class CityTerritoryLayerView final : public MapObjectLayerView
{
public:
    CityTerritoryLayerView(const Ptr<CityTerritoryLayerData>& layerData, bool asyncLoading);

    void OnDestroy() override;
    /// The block's model, shared by reference count; none without a block.
    Ptr<SharedModel> RequireSharedModel(int32_t objectID);
    void UpdateTerritoryProperties(int32_t objectID);

    Ref<Node> RequirePrefabModel(const std::string& path, int32_t lod, Vector3 position, Vector3 scale,
                                 Quaternion rotation);
    void ReleasePrefabModel(const std::string& path, const Ref<Node>& object, const Ref<Map>& map);
    Ref<Node> RequireCustomModel(const std::string& path, int32_t lod, Vector3 position, Vector3 scale,
                                 Quaternion rotation);
    void ReleaseCustomModel(const std::string& path, const Ref<Node>& object, const Ref<Map>& map);
    /// The pair of functions that the layer's kind of templates asks for.
    ModelRequireFunc requireFunc();
    ModelReleaseFunc releaseFunc();

    CityTerritoryLayerData& data() const;
    size_t sharedModelCount() const { return mSharedModels.size(); }

protected:
    Ptr<MapObjectView> CreateObjectView(IMapObjectData& data) override;

private:
    Ref<Node> LoadGameObject(const std::string& path, int32_t lod);

    std::map<std::string, Ptr<SharedModel>> mSharedModels;
    std::map<std::string, std::vector<Ref<Node>>> mGameObjects;
};

/// The land of each city on the world map, in sub-layers of tile grids: near, a mesh per territory and a line per
/// border edge; far, merged blocks whose colour mask has a texel per territory. The world-map managers ask which
/// territory a tile belongs to and recolour territories. Main thread; the loading thread reads the records of a
/// background load, and the objects are made on the main thread.
class CityTerritoryLayer final : public MapLayerOf<CityTerritoryLayerData, CityTerritoryLayerView>
{
public:
    using MapLayerOf::MapLayerOf;
    static void RegisterType();

    void Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
              bool asyncLoading) override;
    void LoadData(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                  bool asyncLoading, const std::shared_ptr<const MapStreams>& streams) override;
    void LoadView() override;
    void OnDestroy() override;
    bool UpdateViewport(const Rect& viewport, float zoom) override;

    int32_t GetTerritoryID(int32_t x, int32_t y) const { return GetTerritoryID(0, x, y); }
    /// 0 for a sub-layer that does not exist, a tile outside the grid or one without territory.
    int32_t GetTerritoryID(int32_t layer, int32_t x, int32_t y) const;
    CityTerritoryData* GetTerritory(int32_t layer, int32_t x, int32_t y) const;
    /// Logs "territory not found with {id}" and gives the zero vector for an unknown id.
    Vector3 GetCityPosition(int32_t territoryID) const;
    void SetTerritoryColor(int32_t territoryID, const Color& color);
    /// White for an unknown id.
    Color GetTerritoryColor(int32_t territoryID) const;
    void SetSubLayerVisibility(int32_t subLayerIdx, bool visible);
    void GetTerritoryCoordinates(int32_t territoryID, int32_t layer, std::vector<Vector2Int>& result) const;
    void GetTerritoryCoordinates(const std::vector<int32_t>& territoryIDs, int32_t layer,
                                 std::vector<Vector2Int>& result) const;
    CityTerritorySubLayerData* GetSubLayer(int32_t layer) const;

    bool asyncLoading() const { return mAsyncLoading; }
    void SetAsyncLoading(bool value) { mAsyncLoading = value; }
    int32_t horizontalTileCount() const override { return 1; }
    int32_t verticalTileCount() const override { return 1; }

private:
    /// Builds the sub-layers' objects from the record, on the main thread.
    std::vector<Ptr<CityTerritorySubLayerData>> LoadSubLayers(const config::CityTerritoryLayerData& record,
                                                              Vector3 origin);
    void InitSubLayers(std::vector<Ptr<CityTerritorySubLayerData>> subLayers, bool multithreading);
    /// Once the data, the view and the record are all there: the objects, then a first look at the whole layer.
    void RegisterPendingSubLayers();
    void RefreshSubLayerDataVisibility(int32_t subLayerIdx);

    std::vector<Ptr<CityTerritorySubLayerData>> mSubLayers;
    /// A background load's record, until the main thread makes its objects.
    Ptr<config::CityTerritoryLayerData> mPendingRecord;
    bool mPendingReady = false;
    Vector3 mOrigin;
    bool mAsyncLoading = false;
};

} // namespace QEL::Map
