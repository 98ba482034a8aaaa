/*
 * Holds what the concrete layers share: placing a layer, building its model groups, switching its
 * view and taking it down. Active state is read from and written to the view, so a layer without
 * one reads as inactive and ignores switching.
 */
#include "map/layers/MapLayerBase.h"

#include "map/core/Map.h"
#include "map/core/MapSetting.h"
#include "map/data/LayerData.h"
#include "map/layers/MapLayerData.h"
#include "map/layers/MapLayerView.h"
#include "map/models/ModelLODGroup.h"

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

std::shared_ptr<ModelLODGroupManager> MapLayerBase::CreateLODGroupManager(const config::MapLayerData& record) const
{
    auto manager = std::make_shared<ModelLODGroupManager>();
    if (record.lodGroupManager) {
        for (const Ptr<config::ModelLODGroup>& group : record.lodGroupManager->groups) {
            if (group) {
                // Missing groups are skipped, so the manager may hold fewer than the record lists.
                manager->AddGroup(
                    New<ModelLODGroup>(group->id(), mMap, group->lod, group->combineModels, group->leaderObjectID));
            }
        }
    }
    return manager;
}

void MapLayerBase::DestroyDataAndView(const Ptr<MapLayerData>& data, const Ptr<MapLayerView>& view) const
{
    if (view) {
        // The view ends at once, while the data goes through the map's own destruction.
        view->OnDestroy();
    }
    if (data && mMap) {
        mMap->DestroyObject(Ptr<BaseObject>(data));
    }
}

void MapLayerBase::RemoveFromMap()
{
    // A local copy, since the removal destroys this layer and `mMap` with it.
    if (const Ref<Map> map = mMap) {
        map->RemoveMapLayerByID(id());
    }
}

bool MapLayerBase::DoGetActive() const
{
    const Ptr<MapLayerView> view = GetLayerView();
    return view && view->active();
}

} // namespace QEL::Map
