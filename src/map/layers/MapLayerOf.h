#pragma once

#include "map/layers/MapLayerBase.h"
#include "map/layers/MapLayerData.h"
#include "map/layers/MapLayerView.h"

namespace QEL::Map {

/// A layer of one data and one view of known kinds, with what every such layer answers from them: its id, name,
/// grid, origin and detail level come from the data, its viewport goes to the data, and destroying it ends the view
/// and hands the data to the map. Before its data exists a layer answers 0, an empty name and the origin. A layer
/// with more to end or a viewport of its own overrides those. Main thread.
template <class TData, class TView>
class MapLayerOf : public MapLayerBase
{
public:
    using MapLayerBase::MapLayerBase;

    void OnDestroy() override
    {
        DestroyDataAndView(Ptr<MapLayerData>(mLayerData), Ptr<MapLayerView>(mLayerView));
        mLayerView = nullptr;
        mLayerData = nullptr;
    }
    void Unload() override { RemoveFromMap(); }
    int32_t id() const override { return mLayerData ? mLayerData->id() : 0; }
    int32_t GetCurrentLOD() const override { return mLayerData ? mLayerData->currentLOD() : 0; }
    Ptr<MapLayerData> GetLayerData() const override { return Ptr<MapLayerData>(mLayerData); }
    Ptr<MapLayerView> GetLayerView() const override { return Ptr<MapLayerView>(mLayerView); }
    bool UpdateViewport(const Rect& newViewport, float newCameraZoom) override
    {
        return mLayerData && mLayerData->UpdateViewport(newViewport, newCameraZoom);
    }
    std::string name() const override { return mLayerData ? mLayerData->name() : std::string(); }
    int32_t horizontalTileCount() const override { return mLayerData ? mLayerData->horizontalTileCount() : 0; }
    int32_t verticalTileCount() const override { return mLayerData ? mLayerData->verticalTileCount() : 0; }
    Vector3 layerOffset() const override { return mLayerData ? mLayerData->layerOffset() : Vector3::Zero; }

    const Ptr<TData>& layerData() const { return mLayerData; }
    const Ptr<TView>& layerView() const { return mLayerView; }

protected:
    Ptr<TData> mLayerData;
    Ptr<TView> mLayerView;
};

} // namespace QEL::Map
