/*
 * Stores lambdas in the two slots of the installed obstacle factory and registers one as the
 * source of the current map, so managers and adapters are made only when one of them is called.
 * The global manager and the source see a Map through the adapter class, while the dynamic manager
 * takes plain sizes. Each call of the source makes a new adapter, whose size and editor flag are
 * those of that moment.
 */
#include "map/navigation/NavigationServices.h"

#include "map/core/Map.h"
#include "map/core/ObstacleServices.h"
#include "map/data/MapData.h"
#include "map/data/TerramoldData.h"
#include "map/navigation/INavigationMap.h"
#include "map/navigation/MapDynamicObstacleManager.h"
#include "map/navigation/MapGlobalObstacleManager.h"

namespace QEL::Map {
namespace {

/// A map as the navigation sees it. Its size and editor flag are taken when it is made, so that any thread may read
/// them; its root only on the main thread.
class NavigationMapOf : public INavigationMap
{
public:
    // Reads through `map` at once, so it must not be null; both lambdas that make one test for
    // that first.
    explicit NavigationMapOf(const Ptr<Map>& map)
        : m_Map(map), m_Width(map->mapWidth()), m_Height(map->mapHeight()), m_Editor(map->isEditorMode())
    {}

    float mapWidth() const override { return m_Width; }
    float mapHeight() const override { return m_Height; }
    bool IsEditorMap() const override { return m_Editor; }
    // Null once the held map tests false, while the sizes still answer from their copies.
    Ref<Node> root() const override { return m_Map ? m_Map->root() : nullptr; }

private:
    Ref<Map> m_Map;
    float m_Width;
    float m_Height;
    bool m_Editor;
};

} // namespace

void InstallNavigationServices()
{
    MapObstacleFactory& factory = MapObstacleFactory::Installed();
    factory.createGlobalObstacleManager = [](const Ref<Map>& map, const config::MapGlobalObstacleManager& record,
                                             bool onlyLoadData) -> std::shared_ptr<IMapGlobalObstacleManager> {
        (void)onlyLoadData;
        if (!map) {
            return nullptr;
        }
        const auto view = std::make_shared<NavigationMapOf>(Ptr<Map>(map));
        // A map without data counts as not circular.
        return std::make_shared<MapGlobalObstacleManager>(
            "runtime global obstacle", view, view->mapWidth(), view->mapHeight(),
            map->data() && map->data()->isCircleMap(), record.obstacleMaterialPath, record.meshes, record.gridObstacles,
            record.gridSize, record.createObstacleMeshUV, record.prefabPath, record.yOffset, record.outlineEdges);
    };
    factory.createDynamicObstacleManager = [](float mapWidth, float mapHeight, Vector2 gridSize) {
        return std::make_shared<MapDynamicObstacleManager>(mapWidth, mapHeight, gridSize);
    };
    INavigationMap::SetCurrentSource([]() -> std::shared_ptr<INavigationMap> {
        const Ptr<Map> map = Map::currentMap();
        return map ? std::make_shared<NavigationMapOf>(map) : nullptr;
    });
}

} // namespace QEL::Map
