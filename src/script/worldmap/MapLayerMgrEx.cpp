/*
 * Answers the game's territory queries and keeps the varying ground up to date by looking the
 * wanted layer up in the current map at each call, so no layer is remembered across a map change.
 * Both halves share FindLayer, and its empty result leads to a default answer or to no action.
 * Prepare installs the layer table, whose ground entry is the class at the end: it marks view
 * changes in DirtyFlag and acts on them in Update.
 */
#include "script/worldmap/MapLayerMgrEx.h"

#include "core/log/D.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeRegistry.h"
#include "map/core/Map.h"
#include "map/data/TerritoryLayerData.h"
#include "map/frontend/MapLayerLOD.h"
#include "map/frontend/MapMgr.h"
#include "map/layers/CityTerritoryLayer.h"
#include "map/layers/CityTerritoryLayerData.h"
#include "map/layers/IVaryingTileSizeTerrainLayer.h"
#include "map/layers/MapLayerBase.h"
#include "map/utils/Hash.h"
#include "map/utils/PropertyData.h"

namespace Q7::ScriptCore {
namespace {

using QEL::Map::CityTerritoryLayer;
using QEL::Map::IVaryingTileSizeTerrainLayer;
using QEL::Map::MapLayerBase;

/// The first layer of the current map that is a `T`, with the layer itself; none without a map.
template <class T>
std::pair<T*, Ptr<MapLayerBase>> FindLayer(const Ptr<MapLayerBase>& typed)
{
    // Both halves of the result point to one object: the special calls go through T, while
    // activation, viewport and detail level are reached through MapLayerBase.
    const Ptr<QEL::Map::Map> map = QEL::Map::Map::currentMap();
    if (!map) {
        return {};
    }
    // The map's own typed layer wins. A null one, or one of another type, casts to null, and the
    // scan below takes the first match in layer order.
    if (T* found = dynamic_cast<T*>(typed.Get())) {
        return {found, typed};
    }
    for (const Ptr<MapLayerBase>& layer : map->mapLayers()) {
        if (T* found = dynamic_cast<T*>(layer.Get())) {
            return {found, layer};
        }
    }
    return {};
}

std::pair<CityTerritoryLayer*, Ptr<MapLayerBase>> TerritoryLayer()
{
    const Ptr<QEL::Map::Map> map = QEL::Map::Map::currentMap();
    // Without a map a null layer is passed on; FindLayer checks the map again and returns the
    // empty pair.
    return FindLayer<CityTerritoryLayer>(map ? map->cityTerritoryLayer() : nullptr);
}

std::pair<IVaryingTileSizeTerrainLayer*, Ptr<MapLayerBase>> GroundLayer()
{
    const Ptr<QEL::Map::Map> map = QEL::Map::Map::currentMap();
    return FindLayer<IVaryingTileSizeTerrainLayer>(map ? map->varyingTileSizeTerrainLayer() : nullptr);
}

} // namespace

// ---- The layer table

std::shared_ptr<QEL::Map::MapLayerTypeGroup> MapLayerMgrEx::LayerTypes()
{
    // Read from the type registry at each call, which a test may have filled anew.
    auto types = std::make_shared<QEL::Map::MapLayerTypeGroup>();
    types->Add("LayerLOD", TypeRegistry::Find(typeid(QEL::Map::MapLayerLOD)));
    // The key differs from the name given in RegisterType. The type is looked up by typeid, so the
    // two strings need not match.
    types->Add("LayerVaryingTileSizeGround", TypeRegistry::Find(typeid(MapLayerVaryingTileSizeGround)));
    return types;
}

void MapLayerMgrEx::Prepare()
{
    QEL::Map::MapMgr::AssignMapLayerTypeGroup(LayerTypes());
}

int32_t MapLayerMgrEx::FuncCfgIDNameHash()
{
    // Hashed on the first call and kept, since GetFuncConfigIDByGridPos needs it for each query
    // that reaches a territory's properties.
    static const int32_t hash = QEL::Map::Utils::JenkinsHash("A_INT_func_cfg_id");
    return hash;
}

// ---- Territories

void MapLayerMgrEx::ShowObstacles(bool visible)
{
    if (QEL::Map::Map::currentMap()) {
        QEL::Map::MapMgr::ShowObstacles(visible);
    }
}

int32_t MapLayerMgrEx::GetCityTerritoryID(int32_t x, int32_t y)
{
    const auto [layer, base] = TerritoryLayer();
    return layer ? layer->GetTerritoryID(x, y) : 0;
}

int32_t MapLayerMgrEx::GetCityTerritoryID(int32_t subLayerIndex, int32_t x, int32_t y)
{
    const auto [layer, base] = TerritoryLayer();
    return layer ? layer->GetTerritoryID(subLayerIndex, x, y) : 0;
}

Vector3 MapLayerMgrEx::GetTerritoryCityPosition(int32_t territoryID)
{
    const auto [layer, base] = TerritoryLayer();
    return layer ? layer->GetCityPosition(territoryID) : Vector3::Zero;
}

void MapLayerMgrEx::ShowCityTerritory(bool visible)
{
    const auto [layer, base] = TerritoryLayer();
    if (!layer) {
        return;
    }
    base->SetActive(visible);
    if (visible) {
        // The map cannot be null here, because TerritoryLayer finds a layer only when there is a
        // current map.
        const Ptr<QEL::Map::Map> map = QEL::Map::Map::currentMap();
        base->UpdateViewport(map->viewport, map->GetZoom());
    }
}

bool MapLayerMgrEx::IsCityTerritoryVisible()
{
    const auto [layer, base] = TerritoryLayer();
    // The layer test comes first and guards base, which is empty whenever layer is.
    return layer && base->active();
}

void MapLayerMgrEx::SetTerritoryColor(int32_t territoryID, Color color)
{
    if (const auto [layer, base] = TerritoryLayer(); layer) {
        layer->SetTerritoryColor(territoryID, color);
    }
}

Color MapLayerMgrEx::GetTerritoryColor(int32_t territoryID)
{
    const auto [layer, base] = TerritoryLayer();
    return layer ? layer->GetTerritoryColor(territoryID) : Color::White;
}

void MapLayerMgrEx::SetCityTerritoryLayerSubLayerVisibility(int32_t subLayerIndex, bool visible)
{
    if (const auto [layer, base] = TerritoryLayer(); layer) {
        layer->SetSubLayerVisibility(subLayerIndex, visible);
    }
}

int32_t MapLayerMgrEx::GetFuncConfigIDByGridPos(int32_t subLayerIndex, int32_t x, int32_t y)
{
    // Tested apart from the lookup, because TerritoryLayer gives the same empty pair for a missing
    // map and for a map without territories, and only the first is logged as an error.
    if (!QEL::Map::Map::currentMap()) {
        D::Error("当前地图未加载");
        return 0;
    }
    const auto [layer, base] = TerritoryLayer();
    const QEL::Map::CityTerritoryData* territory = layer ? layer->GetTerritory(subLayerIndex, x, y) : nullptr;
    // A cell without a territory and a territory without properties both end here, so the property
    // is read only where it can exist.
    if (!territory || !territory->propertyManager()) {
        return 0;
    }
    return territory->propertyManager()->GetInt(FuncCfgIDNameHash());
}

void MapLayerMgrEx::GetGridListFromTerritories(std::vector<Vector2Int>& result, int32_t subLayerIndex,
                                               const std::vector<int32_t>& territoryIDs)
{
    if (const auto [layer, base] = TerritoryLayer(); layer) {
        // Nothing here clears the vector, and without a layer it stays as it was. A caller that
        // reuses one must empty it first.
        layer->GetTerritoryCoordinates(territoryIDs, subLayerIndex, result);
    }
}

void MapLayerMgrEx::GetGridListFromTerritory(std::vector<Vector2Int>& result, int32_t subLayerIndex,
                                             int32_t territoryID)
{
    if (const auto [layer, base] = TerritoryLayer(); layer) {
        // The layer takes the id before the sub-layer index, the reverse of this method. Both are
        // int32_t, so a mix-up would compile.
        layer->GetTerritoryCoordinates(territoryID, subLayerIndex, result);
    }
}

// ---- The varying ground

void MapLayerVaryingTileSizeGround::RegisterType()
{
    Reflect<MapLayerVaryingTileSizeGround, QEL::Map::MapLayer>("MapLayerVaryingTileSizeGround");
}

void MapLayerVaryingTileSizeGround::Update()
{
    const auto [ground, base] = GroundLayer();
    if (!ground) {
        return;
    }
    // Several moves and zooms between two frames set one flag, so the viewport is passed on once.
    // Without a ground the method has already returned with the flag still set, and the update
    // waits until there is one.
    if (DirtyFlag) {
        DirtyFlag = false;
        base->UpdateViewport(QEL::Map::MapMgr::viewport(), QEL::Map::MapMgr::GetZoom());
    }
    // Stands outside the flag test, since a change of detail level has to go on while the camera
    // rests.
    ground->UpdateLODTransition();
}

int32_t MapLayerVaryingTileSizeGround::GetCurrentLOD() const
{
    const auto [ground, base] = GroundLayer();
    return ground ? base->GetCurrentLOD() : 0;
}

void MapLayerVaryingTileSizeGround::SetLODSwitchTransitionHandler(std::function<void(int32_t, int32_t)> handler)
{
    if (const auto [ground, base] = GroundLayer(); ground) {
        // The handler goes to the present map's ground and is not kept here. Set before a ground
        // exists, it is dropped, so it has to be set after loading.
        ground->SetLODSwitchHandler(std::move(handler));
    }
}

void MapLayerVaryingTileSizeGround::SetLODSwitchTransitionTriggerHeight(float cameraHeight)
{
    if (const auto [ground, base] = GroundLayer(); ground) {
        ground->SetLODSwitchHeight(cameraHeight);
    }
}

} // namespace Q7::ScriptCore
