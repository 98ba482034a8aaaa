#pragma once

#include "map/layers/ModelLayer.h"

namespace QEL::Map {

/// A circular border around a place. One that stays at the coarse levels is found by any view of the map.
class CircleBorderData final : public ModelData
{
public:
    CircleBorderData(int32_t id, const Ref<Map>& map, Vector3 position, Quaternion rotation, Vector3 scale,
                     Ptr<ModelTemplate> modelTemplate, bool isAlwaysVisibleAtHigherLODs);

    Rect GetWorldBounds() const override;
    bool isAlwaysVisibleAtHigherLODs() const { return mIsAlwaysVisibleAtHigherLODs; }

private:
    bool mIsAlwaysVisibleAtHigherLODs = false;
};

class CircleBorderLayerData final : public QuadTreeObjectLayerData
{
public:
    using QuadTreeObjectLayerData::QuadTreeObjectLayerData;

    /// The first level at which borders are no longer drawn one by one.
    int32_t combineBorderLOD = 0;
};

/// Below the combined level a border fades between levels as the camera moves; from it on only the borders that
/// stay at the coarse levels are drawn.
class CircleBorderView final : public ModelView
{
public:
    CircleBorderView(const IMapObjectData& data, const Ref<MapObjectLayerView>& layerView, int32_t singleModelLOD)
        : ModelView(data, layerView), mSingleModelLOD(singleModelLOD)
    {}

    Ptr<ModelBase> CreateCrossfadeModel(IMapObjectData& data, int32_t newLOD);

protected:
    Ptr<ModelBase> CreateModelInternal(IMapObjectData& data, int32_t newLOD) override;

private:
    Ptr<ModelBase> Placeholder(IMapObjectData& data);

    int32_t mSingleModelLOD = 0;
};

class CircleBorderLayerView final : public ModelLayerView
{
public:
    CircleBorderLayerView(const Ptr<CircleBorderLayerData>& layerData, bool asyncLoading);

    /// Every border, shown or not, follows the level.
    void SetZoom(float zoom, bool lodChanged) override;
    float crossFadeLowerHeight() const { return mCrossfadeLowerHeight; }
    float crossFadeUpperHeight() const { return mCrossfadeUpperHeight; }

protected:
    Ptr<MapObjectView> CreateObjectView(IMapObjectData& data) override;

private:
    float mCrossfadeLowerHeight = 0;
    float mCrossfadeUpperHeight = 0;
};

class CircleBorderLayer final : public ModelLayer
{
public:
    using ModelLayer::ModelLayer;

    void Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
              bool asyncLoading) override;

    static void RegisterType();
};

} // namespace QEL::Map
