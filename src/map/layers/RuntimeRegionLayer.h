#pragma once

#include "base/math/Color.h"
#include "map/layers/ModelLayer.h"
#include "map/models/ModelBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QEL::Map {

class PropertyDatas;

/// A large region of the map: its mesh, and a border line that stays hidden.
class RuntimeRegionData final : public ModelData
{
public:
    RuntimeRegionData(int32_t id, const Ref<Map>& map, Ptr<ModelTemplate> modelTemplate, const Rect& worldBounds,
                      int32_t number, std::string borderLinePrefabPath);

    int32_t number() const { return mNumber; }
    const std::string& borderLinePrefabPath() const { return mBorderLinePrefabPath; }
    bool regionMeshVisible() const { return mRegionMeshVisible; }
    bool borderLineVisible() const { return mBorderLineVisible; }

private:
    int32_t mNumber = 0;
    std::string mBorderLinePrefabPath;
    bool mRegionMeshVisible = true;
    bool mBorderLineVisible = false;
};

/// A region's objects under one pooled empty object: the region's mesh and its border line. Pooled. Main thread.
class RuntimeRegionModel final : public ModelBase
{
public:
    static Ptr<RuntimeRegionModel> Require(const Ref<Map>& map, const RuntimeRegionData& data);
    void Release() override;
    void OnDestroy() override;

    const Ref<Node>& regionObject() const { return mRegionObject; }
    const Ref<Node>& borderLineObject() const { return mBorderLineObject; }

private:
    void Init(const Ref<Map>& map, const RuntimeRegionData& data);

    Ref<Map> mMap;
    std::string mRegionPrefabPath;
    std::string mBorderLinePrefabPath;
    Ref<Node> mRegionObject;
    Ref<Node> mBorderLineObject;
};

class RuntimeRegionView final : public ModelView
{
public:
    using ModelView::ModelView;

protected:
    Ptr<ModelBase> CreateModelInternal(IMapObjectData& data, int32_t newLOD) override;
};

/// The regions' views and the border object of the whole layer. Main thread.
class RuntimeRegionLayerView final : public ModelLayerView
{
public:
    RuntimeRegionLayerView(const Ptr<MapLayerData>& layerData, bool asyncLoading, const std::string& borderPrefabPath);

    void OnDestroy() override;
    const Ref<Node>& borderGameObject() const { return mBorderGameObject; }

protected:
    Ptr<MapObjectView> CreateObjectView(IMapObjectData& data) override;

private:
    Ref<Node> mBorderGameObject;
};

/// The map's large regions, one mesh each, culled like other object layers. Main thread.
class RuntimeRegionLayer final : public ModelLayer
{
public:
    using ModelLayer::ModelLayer;
    static void RegisterType();

    void Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
              bool asyncLoading) override;
    bool UpdateViewport(const Rect& newViewport, float newCameraZoom) override;
};

/// One region of a region-colour grid: its colour and the typed properties of the side file.
struct RuntimeRegionColorData
{
    Color color;
    Ptr<PropertyDatas> properties;
    int32_t id = 0;
};

/// Named grids of region ids with each region's colour and properties, for game code to read; nothing is drawn.
class RuntimeRegionColorLayerData final : public MapLayerData
{
public:
    struct Layer
    {
        std::string name;
        int32_t horizontalTileCount = 0;
        int32_t verticalTileCount = 0;
        float tileWidth = 0;
        float tileHeight = 0;
        std::vector<int16_t> regionIDs;
        std::vector<RuntimeRegionColorData> regions;

        /// To the first region of that id; nothing when none has it.
        void SetRegionProperties(int32_t regionID, Ptr<PropertyDatas> properties);
    };

    RuntimeRegionColorLayerData(const MapLayerDataHeader& header, const Ref<Map>& map, std::vector<int32_t> bindingIDs,
                                std::vector<Layer> layers);

    void OnDestroy() override {}
    bool UpdateViewport(const Rect& /*newViewport*/, float /*newZoom*/) override { return false; }
    /// None outside the list.
    Layer* GetLayer(int32_t index);
    const std::vector<Layer>& layers() const { return mLayers; }
    /// Reads the properties of the regions from their side file, when there is one.
    void LoadProperties(const MapStreams* streams);

private:
    std::vector<Layer> mLayers;
};

class RuntimeRegionColorLayer final : public MapLayerOf<RuntimeRegionColorLayerData, MapLayerView>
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
    bool UpdateViewport(const Rect& /*newViewport*/, float /*newZoom*/) override { return false; }
    int32_t GetCurrentLOD() const override { return 0; }
    int32_t horizontalTileCount() const override { return 1; }
    int32_t verticalTileCount() const override { return 1; }
};

} // namespace QEL::Map
