/*
 * Runs one map on the front end with a layer table of its own. Start saves the game's table, sets
 * the front end up, loads the map and creates a host node that is kept across scene loads;
 * TearDown undoes this and puts the table back. LateUpdate drives MapMgr, whose layer loop reaches
 * MapDemoViewportLayer, and that layer calls back into UpdateLayers when the view has changed. The
 * running host and the saved table are shared statics, so one host runs at a time.
 */
#include "map/frontend/MapDemoHost.h"

#include "core/log/D.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "map/camera/MapCameraMgr.h"
#include "map/core/Map.h"
#include "map/frontend/MapLayerLOD.h"
#include "map/frontend/MapMgr.h"
#include "map/layers/LODLayer.h"
#include "map/layers/MapLayerBase.h"
#include "map/lod/CityLODManager.h"
#include "map/lod/LODGroupManager.h"
#include "map/lod/LodMgr.h"
#include "map/lod/ResourceBuildingLOD.h"

#include <memory>
#include <utility>

namespace QEL::Map {
namespace {

Ref<MapDemoHost>& Running()
{
    static Ref<MapDemoHost> host;
    return host;
}

/// The front end's layer table before the host took it over.
std::shared_ptr<MapLayerTypeGroup>& GameLayerTypes()
{
    static std::shared_ptr<MapLayerTypeGroup> types;
    return types;
}

/// The detail-level layer reports its change of level to the front end itself; every other layer hears it here.
std::shared_ptr<MapLayerTypeGroup> DemoLayerTypes()
{
    auto types = std::make_shared<MapLayerTypeGroup>();
    types->Add("LayerLOD", TypeRegistry::Find(typeid(MapLayerLOD)));
    types->Add(MapDemoHost::kViewportLayer, TypeRegistry::Find(typeid(MapDemoViewportLayer)));
    return types;
}

} // namespace

void MapDemoHost::RegisterType()
{
    Reflect<MapDemoHost, Component>("MapDemoHost");
    Reflect<MapDemoViewportLayer, MapLayer>("MapDemoViewportLayer");
}

Ref<MapDemoHost> MapDemoHost::Start(const std::string& mapName, float lookAtX, float lookAtZ)
{
    // Comes first because it puts the game's table back; otherwise the demo table of the previous
    // host would be saved as the game's.
    Stop();
    GameLayerTypes() = MapMgr::mapLayerTypeGroup();
    MapMgr::AssignMapLayerTypeGroup(DemoLayerTypes());
    MapMgr::Init();
    // Init marks the front end as set up even without a root, so DeInit is still needed here.
    if (!MapMgr::MapRoot()) {
        MapMgr::DeInit();
        MapMgr::AssignMapLayerTypeGroup(std::exchange(GameLayerTypes(), nullptr));
        return nullptr;
    }
    MapCameraMgr::SetCameraPositionChangingListener([](Vector3 center, float height, float zoom) {
        MapMgr::SetLookAtPosition(center.x, center.z, height);
        MapMgr::SetZoom(zoom);
    });
    // A failed load is undone by hand, since there is no host yet whose TearDown could do it.
    if (!MapMgr::LoadMap(mapName, lookAtX, lookAtZ, 1)) {
        MapCameraMgr::SetCameraPositionChangingListener(nullptr);
        MapMgr::UnloadAllMaps();
        MapMgr::DeInit();
        MapMgr::AssignMapLayerTypeGroup(std::exchange(GameLayerTypes(), nullptr));
        return nullptr;
    }
    LOD::LODGroupManager::I().Init();
    const Ref<Node> node = Node::Create(kNodeName);
    SceneManager::KeepAcrossLoads(node);
    const Ref<MapDemoHost> host = node->AddComponent<MapDemoHost>();
    host->m_MapName = mapName;
    host->m_Running = true;
    Running() = host;
    D::G("Map").Log("the demo host shows the map {0} with {1} layers", mapName, Map::currentMap()->GetMapLayerCount());
    return host;
}

void MapDemoHost::Stop()
{
    const Ref<MapDemoHost> host = Running();
    // Cleared before the teardown, so that Current() gives no host while the map is being
    // unloaded.
    Running() = nullptr;
    if (!host) {
        return;
    }
    host->TearDown();
    Destroy(host->GetNode());
}

Ref<MapDemoHost> MapDemoHost::Current()
{
    return Running();
}

void MapDemoHost::TearDown()
{
    // Stop calls this, and OnDestroy calls it again when the node goes. A second pass would hand
    // over the saved table after it was emptied, which AssignMapLayerTypeGroup turns into an empty
    // table, and the game's layer types would be lost.
    if (!m_Running) {
        return;
    }
    m_Running = false;
    LOD::LODGroupManager::I().DeInit();
    MapCameraMgr::SetCameraPositionChangingListener(nullptr);
    MapMgr::UnloadAllMaps();
    MapMgr::DeInit();
    MapMgr::AssignMapLayerTypeGroup(std::exchange(GameLayerTypes(), nullptr));
}

void MapDemoHost::OnDestroy()
{
    TearDown();
    // A host started since then may hold this place; it is left alone.
    if (Running().Get() == this) {
        Running() = nullptr;
    }
}

void MapDemoHost::LateUpdate()
{
    if (m_Running) {
        MapMgr::LateUpdate();
    }
}

void MapDemoHost::UpdateLayers()
{
    const Ptr<Map> map = Map::currentMap();
    if (!map) {
        return;
    }
    ++m_ViewportUpdates;
    const Rect viewport = MapMgr::viewport();
    const float zoom = MapMgr::GetZoom();
    const Ptr<LODLayer> lodLayer = map->lodLayer();
    // A copy, so that a layer may change the map's list while it is called.
    for (const Ptr<MapLayerBase>& layer : std::vector<Ptr<MapLayerBase>>(map->mapLayers())) {
        // MapLayerLOD updates this layer and raises its event from the result of that call; an
        // update here could use up the change unseen.
        if (!layer || layer.Get() == lodLayer.Get()) {
            continue;
        }
        try {
            layer->UpdateViewport(viewport, zoom);
        } catch (...) {
            D::Exception("while giving a map layer its viewport");
        }
    }
}

void MapDemoViewportLayer::Construct(std::string name, const Ref<Node>& /*layerRootNode*/)
{
    LayerName = std::move(name);
}

void MapDemoViewportLayer::Update()
{
    const Ref<MapDemoHost> host = MapDemoHost::Current();
    // Several moves in one frame lead to one pass over the layers.
    if (host && DirtyFlag) {
        DirtyFlag = false;
        host->UpdateLayers();
    }
    // The groups of buildings look at the camera every frame, moved or not: a refresh may be due.
    if (host) {
        const Rect viewport = MapMgr::viewport();
        CityLODManager::UpdateAllCities(false, viewport);
        ResourceBuildingLODManager::UpdateAllCities(false, viewport);
    }
    LodMgr::Instance().CheckUpdateLod();
    LodMgr::Instance().ReSetOldLodWidth();
}

} // namespace QEL::Map
