#pragma once

#include "map/data/LayerData.h"
#include "map/layers/MapLayerOf.h"
#include "map/layers/MapObjectLayerData.h"
#include "map/layers/MapObjectLayerView.h"

namespace QEL::Map {

class KeepScaleConfig;

class ModelBase;

/// The view of a placed model: a placeholder while its object is away, the template's model at the level closest
/// to the layer's while it is in view, none for objects drawn into a texture. Main thread.
class ModelView : public MapObjectView
{
public:
    using MapObjectView::MapObjectView;

    void DestroyModelImpl() override;
    /// Tells the subclass first.
    void DestroyModel();
    void SetZoom(float newZoom, bool lodChanged) override;
    void SetActive(bool active) override;
    /// The level to show for the layer's, among those that the template has; -1 when none fits.
    virtual int32_t CalculateLOD() const;
    bool CheckLODExistence(int32_t newLOD) const;
    int32_t GetNearestLODSmallerThan(int32_t newLOD) const;
    /// A model that was loaded elsewhere takes the place of the present one.
    void OnLoadFinish(const Ptr<ModelBase>& model, bool success);
    int32_t currentLOD() const { return mCurrentLOD; }

protected:
    Ptr<ModelBase> CreateModelInternal(IMapObjectData& data, int32_t newLOD) override;
    virtual void OnModelPlaceholderReady(const Ptr<ModelBase>& /*model*/) {}
    virtual void OnModelReady(const Ptr<ModelBase>& model);
    virtual void OnLODChanged();
    virtual void OnWillDestroyModel() {}
    /// The object's data, found again by id in the map.
    IMapObjectData* FindData() const;
    int32_t LayerLOD() const;
    int32_t LastLayerLOD() const;

    int32_t mCurrentLOD = -1;
};

class ModelLayerView : public MapObjectLayerView
{
public:
    using MapObjectLayerView::MapObjectLayerView;

protected:
    Ptr<MapObjectView> CreateObjectView(IMapObjectData& data) override;
};

/// A layer of freely placed models of the map's templates, found in view by the layer's quad tree.
class ModelLayer : public MapLayerOf<QuadTreeObjectLayerData, ModelLayerView>
{
public:
    using MapLayerOf::MapLayerOf;

    void Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
              bool asyncLoading) override;
    bool UpdateViewport(const Rect& newViewport, float newCameraZoom) override;
    int32_t horizontalTileCount() const override { return 1; }
    int32_t verticalTileCount() const override { return 1; }
    /// The keep-scale setting by which the layer's objects keep their size on screen; none keeps them as placed.
    virtual Ptr<KeepScaleConfig> GetScaleConfig() const { return nullptr; }

protected:
    /// The grid of one tile over the record's width and height.
    static MapLayerDataHeader CreateHeader(const config::MapObjectLayerData& record,
                                           const std::shared_ptr<MapSetting>& setting);
    /// Connects the data to the view and adds the record's objects, none of them on.
    void Fill(const config::MapObjectLayerData& record,
              const std::function<Ptr<ModelData>(const config::MapObjectData&, const Ptr<ModelTemplate>&)>& make);
};

} // namespace QEL::Map
