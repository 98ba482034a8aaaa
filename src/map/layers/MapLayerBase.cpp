#include "map/layers/MapLayerBase.h"

#include "map/core/MapSetting.h"
#include "map/data/LayerData.h"
#include "map/layers/MapLayerView.h"

namespace QEL::Map {

void MapLayerBase::DoSetActive(bool active)
{
    if (const Ptr<MapLayerView> view = GetLayerView()) {
        view->SetActive(active);
    }
}

Vector3 MapLayerBase::LayerOrigin(const config::MapLayerData& record, const std::shared_ptr<MapSetting>& setting)
{
    return record.origin + (setting ? setting->origin : Vector3::Zero);
}

bool MapLayerBase::DoGetActive() const
{
    const Ptr<MapLayerView> view = GetLayerView();
    return view && view->active();
}

} // namespace QEL::Map
