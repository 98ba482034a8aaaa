#pragma once

#include "map/layers/ModelLayer.h"

namespace QEL::Map {

/// A river's mesh, which one detail level may hide.
class RiverData final : public ModelData
{
public:
    RiverData(int32_t id, const Ref<Map>& map, Vector3 position, Quaternion rotation, Vector3 scale,
              Ptr<ModelTemplate> modelTemplate, int32_t hideLOD);

    /// -1 for none.
    int32_t hideLOD() const { return mHideLOD; }

private:
    int32_t mHideLOD = -1;
};

/// A river's model at the layer's own level, hidden where the level or the river asks. Main thread.
class RiverView final : public ModelView
{
public:
    using ModelView::ModelView;

    int32_t CalculateLOD() const override { return LayerLOD(); }
    /// True when the river is hidden.
    bool CheckRiverVisibility(ModelBase& model);

protected:
    void OnModelReady(const Ptr<ModelBase>& model) override;
    void OnLODChanged() override;
};

class RiverLayerView final : public ModelLayerView
{
public:
    using ModelLayerView::ModelLayerView;

protected:
    Ptr<MapObjectView> CreateObjectView(IMapObjectData& data) override;
};

/// The rivers that the map data places. Main thread.
class RiverLayer final : public ModelLayer
{
public:
    using ModelLayer::ModelLayer;
    static void RegisterType();

    void Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
              bool asyncLoading) override;
};

} // namespace QEL::Map
