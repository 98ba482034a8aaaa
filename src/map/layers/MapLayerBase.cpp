#include "map/layers/MapLayerBase.h"

#include "map/layers/MapLayerView.h"

namespace QEL::Map {

void MapLayerBase::DoSetActive(bool active)
{
    if (const Ptr<MapLayerView> view = GetLayerView()) {
        view->SetActive(active);
    }
}

bool MapLayerBase::DoGetActive() const
{
    const Ptr<MapLayerView> view = GetLayerView();
    return view && view->active();
}

} // namespace QEL::Map
