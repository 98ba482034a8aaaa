// The front end's questions about the current map and the world services that it passes on.
#include "map/frontend/MapMgr.h"

#include "base/text/Format.h"
#include "core/log/D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameraSetting.h"
#include "map/camera/MapCameras.h"
#include "map/core/Map.h"
#include "map/core/MapManager.h"
#include "map/core/ObstacleServices.h"
#include "map/data/MapData.h"
#include "map/data/MapDataBinding.h"
#include "map/data/MapLODManager.h"
#include "map/frontend/IMapInput.h"
#include "map/frontend/MapLayerLOD.h"
#include "map/layers/DetailSprites.h"
#include "map/layers/GridModelLayer2.h"
#include "map/layers/IBlendTerrainLayer.h"
#include "map/layers/RuntimeRuinLayer.h"
#include "map/layers/RuntimeShapeLayer.h"
#include "map/layers/TileGridObjectLayerData2.h"

#include <cmath>
#include <stdexcept>

namespace QEL::Map {
namespace {

// Below this length a difference of two points gives no usable direction, and dividing by it would
// blow up rounding errors or divide by zero.
constexpr float kMinDirectionLength = 0.00001f;

/// The ray from the camera root towards a world point.
std::optional<Ray> RayTowards(Vector3 worldPos)
{
    // Without a camera root there is nowhere to shoot from. The empty result reaches the callers
    // as "nothing hit": `FirstHit` answers null and `AllHits` an empty list.
    const Ref<Node>& cameraRoot = MapCameraMgr::MapCameraRoot();
    if (!cameraRoot) {
        return std::nullopt;
    }
    const Vector3 origin = cameraRoot->Position();
    const Vector3 toPoint = worldPos - origin;
    const float length = toPoint.Magnitude();
    // The direction is scaled to length 1. A target that coincides with the camera root yields a
    // ray with a zero direction rather than NaN components.
    return Ray(origin, length < kMinDirectionLength ? Vector3::Zero : toPoint / length);
}

} // namespace

// The table itself, not a count. Each entry's x is an offset along world x and its y an offset
// along world z, both to be multiplied by a distance. The order matters to `GetNearestCanMove`,
// which keeps the earlier of two equally near candidates.
const std::vector<Vector2>& MapMgr::offsetSize()
{
    // Built once, at the first call, and alive until the process ends, so `GetNearestCanMove` may
    // hold pointers into it between iterations.
    static const std::vector<Vector2> offsets = {{0, 1},  {-sin30, cos60},  {-sin45, cos45},  {-sin60, cos30},
                                                 {-1, 0}, {-sin30, -cos60}, {-sin45, -cos45}, {-sin60, -cos30},
                                                 {0, -1}, {sin30, -cos60},  {sin45, -cos45},  {sin60, -cos30},
                                                 {1, 0},  {sin30, cos60},   {sin45, cos45},   {sin60, cos30}};
    return offsets;
}

// ---- Camera and screen

Ref<Camera> MapMgr::MapCamera()
{
    // Null while the map cameras do not exist, so callers must test the result, as
    // `CalculateLookAtPositionFromCameraPose` does.
    const Ptr<MapCameras>& cameras = MapCameraMgr::mapCameras();
    return cameras ? cameras->firstCamera() : nullptr;
}

const Ref<Node>& MapMgr::MapCameraRoot()
{
    return MapCameraMgr::MapCameraRoot();
}

Vector3 MapMgr::GetMapHitPosition(float screenX, float screenY)
{
    // The map cameras and the camera root must both exist here, as neither is tested.
    // `ConvertScreenPositionToWorldPosition` is the variant that tolerates the absence of a map.
    const Ptr<MapCameras>& cameras = MapCameraMgr::mapCameras();
    // The depth is the near clip plane's, so `w` is the world point just in front of the camera
    // that lies under the screen point.
    const Vector3 w = cameras->ScreenToWorldPoint({screenX, screenY, cameras->nearClipPlane()});
    const Vector3 c = MapCameraMgr::MapCameraRoot()->Position();
    // Extends the line from the root `c` through `w` until its height is 0. With c.y = 100 and w.y
    // = 99 the factor is 100 / 1, so the step of one unit down is stretched a hundredfold and ends
    // at y = 0. The line must slope: equal heights make the divisor zero, and a `w` above `c`
    // gives a negative factor, hence a point behind the camera.
    return c + (w - c) * (c.y / (c.y - w.y));
}

Vector3 MapMgr::ConvertScreenPositionToWorldPosition(Vector2 screenPos)
{
    const Ptr<Map> map = Map::currentMap();
    if (!map) {
        D::I().Assert(false, "Map is not created");
        // The zero vector is also a valid map position, so the caller cannot tell this failure
        // from a hit at the origin except by the assertion.
        return Vector3::Zero;
    }
    return map->FromScreenToWorldPosition(screenPos, 0);
}

// Null stands for three cases alike: no camera root, no hit, and a hit without a collider. The
// `Raycast` template in the header relies on this and looks for its component only on a node that
// is there.
Ref<Node> MapMgr::FirstHit(Vector3 worldPosition)
{
    const std::optional<Ray> ray = RayTowards(worldPosition);
    if (!ray) {
        return nullptr;
    }
    const std::optional<RaycastHit> hit = Physics::Raycast(*ray);
    return hit && hit->Target ? hit->Target->GetNode() : nullptr;
}

std::vector<Ref<Node>> MapMgr::AllHits(Vector3 worldPosition)
{
    std::vector<Ref<Node>> nodes;
    if (const std::optional<Ray> ray = RayTowards(worldPosition)) {
        for (const RaycastHit& hit : Physics::RaycastAll(*ray)) {
            // A hit without a collider has no node to offer and is left out, so the list can be
            // shorter than the number of hits. The rest keep the order in which the physics
            // reports them.
            if (hit.Target) {
                nodes.push_back(hit.Target->GetNode());
            }
        }
    }
    return nodes;
}

// ---- Viewport and camera geometry

Rect MapMgr::viewport()
{
    // A map must be current. This holds for the other geometry questions that use
    // `Map::currentMap()` without a test, down to `GetMapSize`; `GetLookAtPosition` and those
    // after it that test the map answer with a default instead.
    return Map::currentMap()->viewport;
}

Rect MapMgr::GetRenderArea()
{
    // The assertion covers the camera root only; the current map is a separate precondition of the
    // next line.
    D::I().Assert(bool(MapCameraMgr::MapCameraRoot()), "大地图相机丢失");
    return Map::currentMap()->GetViewportRect();
}

Rect MapMgr::GetRenderAreaAtPosition(float fov, Vector3 cameraPos)
{
    // The field of view and position come from the caller, so the area can be asked for a pose
    // that the camera does not have. The camera handed over may be null if the map cameras do not
    // exist.
    return Map::currentMap()->GetViewportRect(MapCamera(), fov, cameraPos);
}

Vector2 MapMgr::GetViewportSize(float widthExtension, float heightExtension)
{
    const Ptr<Map> map = Map::currentMap();
    D::I().Assert(bool(map), "Map is not loaded!");
    return map->GetViewportSize(widthExtension, heightExtension);
}

Vector2 MapMgr::CalculateViewportSizeFromHeight(float height)
{
    return Map::currentMap()->CalculateViewportSizeFromHeight(height);
}

Vector2 MapMgr::GetCameraMoveHeightRange()
{
    return Map::currentMap()->GetCameraMoveHeightRange();
}

float MapMgr::GetCameraFOVAtHeight(float cameraHeight)
{
    return Map::currentMap()->GetCameraFOVAtHeight(cameraHeight);
}

float MapMgr::CalculateCameraZoom(float cameraHeight)
{
    return Map::currentMap()->CalculateCameraZoom(cameraHeight);
}

float MapMgr::CalculateCameraHeightFromZoom(float zoom)
{
    return Map::currentMap()->CalculateCameraHeightFromZoom(zoom);
}

Vector2 MapMgr::GetMapSize()
{
    const Ptr<Map> map = Map::currentMap();
    return {map->mapWidth(), map->mapHeight()};
}

Vector3 MapMgr::GetLookAtPosition()
{
    const Ptr<Map> map = Map::currentMap();
    // Without a map the answer is the origin, which looks the same as a view that is centred
    // there.
    return map ? map->viewCenter() : Vector3::Zero;
}

Vector3 MapMgr::CalculateLookAtPositionFromCameraPose(Vector3 cameraPos)
{
    const Ptr<Map> map = Map::currentMap();
    const Ref<Camera> camera = MapCamera();
    if (!map || !camera) {
        return Vector3::Zero;
    }
    // Combines the given position with the live camera's present direction. The answer is
    // therefore where the camera would look if it were moved there without turning, and it changes
    // when the camera's tilt does.
    return Map::GetViewCenterFromCamera(camera->GetNode()->Forward(), cameraPos);
}

float MapMgr::GetMapCameraMaxHeight()
{
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::activeCameraSetting();
    // 0 means that no camera setting is active, not a real limit; do not clamp a height with it
    // unchecked.
    return setting ? setting->cameraMaxHeight() : 0;
}

void MapMgr::SetMinimumCameraHeight(float height)
{
    MapCameraMgr::SetCurrentMinimumHeight(height);
}

int32_t MapMgr::GetLODFromCameraHeight(float cameraHeight)
{
    // Needs the "LayerLOD" layer to be registered. `GetLODHeight` takes another way, through the
    // map's data, and answers 0 when something on that way is absent.
    return lodLayer()->GetLODFromCameraHeight(cameraHeight);
}

float MapMgr::GetLODHeight(int lod)
{
    const Ptr<Map> map = Map::currentMap();
    if (!map || !map->data() || !map->data()->lodManager()) {
        return 0;
    }
    return map->data()->lodManager()->GetLODHeight(lod);
}

// The heights live in two places, the blend terrain layer and the data's level manager, and both
// are told so that they agree. Each is optional and is updated independently of the other. Without
// a map the call is dropped and not remembered for the next load.
void MapMgr::SetLODHeight(int lod, float height)
{
    const Ptr<Map> map = Map::currentMap();
    if (!map) {
        return;
    }
    if (IBlendTerrainLayer* terrain = map->activeBlendTerrainLayer()) {
        terrain->UpdateTerrainGeneratedLODHeight(lod, height);
    }
    if (map->data() && map->data()->lodManager()) {
        map->data()->lodManager()->SetLODHeight(lod, height);
    }
}

Vector3 MapMgr::GetMapOrigin(const std::string& mapName)
{
    return MapManager::GetMapOrigin(mapName);
}

// ---- Obstacles and free positions

bool MapMgr::IsIntersectWithObstacle(float centerX, float centerZ, float radius)
{
    return Map::currentMap()->IsIntersectedWithObstacles(centerX, centerZ, radius, false, 0);
}

bool MapMgr::IsPointIntersectWithObstacle(float posX, float posZ)
{
    return Map::currentMap()->IsPointIntersectedWithObstacles(posX, posZ, 0);
}

bool MapMgr::FindIntersectionWithObstacle(Vector2 start, Vector2 end, Vector2& intersection, Vector2& normal,
                                          Vector2& edgeDirection)
{
    return Map::currentMap()->FindIntersectionWithObstacle(start, end, intersection, normal, edgeDirection);
}

// Tests the centre first, then rounds of offsets at `addressLength`, and returns the nearest free
// candidate of the first round that has one. `cycleTime` counts the rounds already used, so a
// caller who passes 100 gets a single round. A map must be current, and the caller must be ready
// for the exception.
Vector3 MapMgr::GetNearestCanMove(Vector3 centerPos, float radius, int cycleTime, float addressLength)
{
    const Ptr<Map> map = Map::currentMap();
    for (;;) {
        if (!map->IsIntersectedWithObstacles(centerPos.x, centerPos.z, radius, false, 0)) {
            return centerPos;
        }
        // Points into the static table of `offsetSize`; null after the loop means that every
        // offset of this round was blocked.
        const Vector2* best = nullptr;
        float bestDistance = -1;
        for (const Vector2& o : offsetSize()) {
            const float x = centerPos.x + o.x * addressLength;
            const float z = centerPos.z + o.y * addressLength;
            if (!map->IsIntersectedWithObstacles(x, z, radius, false, 0)) {
                const float distance = std::hypot(x - centerPos.x, z - centerPos.z);
                // -1 marks that no candidate is found yet. The distances have to be compared
                // because the offsets differ in length: with `addressLength` 2, (0, 1) lies 2
                // away, but the next entry, (-0.5, 0.5), only about 1.41. The strict comparison
                // leaves an equal distance to the earlier entry.
                if (bestDistance == -1 || distance < bestDistance) {
                    best = &o;
                    bestDistance = distance;
                }
            }
        }
        if (best) {
            // Only x and z move; the height stays that of the centre, whatever the ground is like
            // at the new place.
            return {centerPos.x + best->x * addressLength, centerPos.y, centerPos.z + best->y * addressLength};
        }
        const int n = cycleTime + 1;
        if (n >= 101) {
            throw std::runtime_error(
                Format("run more then 100 times, can not find nearest move position {0}", centerPos.ToString()));
        }
        cycleTime = n;
        // The integer division makes the growth stepwise: nothing for n = 1 to 4, 2 for each n
        // from 5 to 9, 4 from 10 to 14. From the default 2 the rounds therefore use 2 five times,
        // then 4, 6, 8, 10, 12 and 16.
        addressLength += static_cast<float>(2 * (n / 5));
    }
}

// Walks back from the far end in equal steps. The free space is tested with a fixed radius of 1,
// and only at the candidates, so an obstacle between the centre and the result goes unnoticed.
// `dir` is not normalized: the distance is counted in lengths of `dir`, and its y shifts the
// height too.
Vector3 MapMgr::GetNearestCanMove(Vector3 centerPos, Vector3 dir, float distance, int testTime)
{
    const Ptr<Map> map = Map::currentMap();
    for (;;) {
        const Vector3 candidate = centerPos + dir * distance;
        if (!map->IsIntersectedWithObstacles(candidate.x, candidate.z, 1, false, 0)) {
            return candidate;
        }
        // The last fraction has been tried. The centre is returned untested, so it may itself be
        // blocked. A `testTime` of 1 or less ends here after trying the full distance alone.
        if (testTime - 1 < 1) {
            return centerPos;
        }
        // Multiplying by (n - 1) / n each time gives even steps of the first distance. For 10 and
        // `testTime` 5 the candidates lie at 10, 8, 6, 4 and 2. The check above keeps the divisor
        // at 2 or more.
        distance = distance * static_cast<float>(testTime - 1) / static_cast<float>(testTime);
        --testTime;
    }
}

void MapMgr::ShowObstacles(bool visible)
{
    // The global obstacles hang on `MapData`, not on the current map, so this works without asking
    // for one.
    if (const std::shared_ptr<IMapGlobalObstacleManager> obstacles = MapData::globalObstacleManager()) {
        obstacles->SetIsGlobalObstaclesVisible(visible);
    }
}

bool MapMgr::IsObstacleGrid(int x, int y)
{
    const Ptr<Map> map = Map::currentMap();
    return map && map->IsObstacleGrid(x, y, 0);
}

// ---- Path finding

void MapMgr::FindPath(Vector3 start, Vector3 end, std::vector<Vector3>& path)
{
    // Without a map the path is left as the caller passed it. A list that is reused between
    // searches would then still hold the old route, so empty it first if that matters.
    if (const Ptr<Map> map = Map::currentMap()) {
        map->FindPath(start, end, path, false);
    }
}

void MapMgr::FindPathWithMultiThreading(Vector3 start, Vector3 end, std::vector<Vector3>& path, int threadIndex)
{
    if (const Ptr<Map> map = Map::currentMap()) {
        map->FindPathWithMultithreading(start, end, path, threadIndex, false);
    }
}

// ---- Regions

bool MapMgr::SetRegionState(int regionID, bool enable)
{
    const Ptr<Map> map = Map::currentMap();
    if (!map) {
        // No map counts as success, in line with `GetRegionState`, which reports every region as
        // enabled then.
        return true;
    }
    try {
        map->SetRegionState(regionID, enable);
        return true;
    } catch (...) {
        // Nothing is thrown on to the caller, whatever the type of the exception; the return value
        // is the only sign that the switch failed.
        D::Exception("while switching a region of the map");
        return false;
    }
}

bool MapMgr::GetRegionState(int regionID)
{
    const Ptr<Map> map = Map::currentMap();
    return !map || map->GetRegionState(regionID);
}

int MapMgr::GetRegionID(Vector3 pos)
{
    // A map must be current here, whereas `GetNavMeshRegionID` answers 0 without one.
    return Map::currentMap()->GetRegionID(pos);
}

void MapMgr::GetIntersectedRegions(Vector3 center, float radius, std::vector<int32_t>& intersectedRegionIDs)
{
    if (const Ptr<Map> map = Map::currentMap()) {
        map->GetIntersectedRegions(center, radius, intersectedRegionIDs);
    }
}

int MapMgr::GetNavMeshRegionID(Vector3 pos)
{
    const Ptr<Map> map = Map::currentMap();
    return map ? map->GetNavMeshRegionID(pos) : 0;
}

std::optional<std::vector<int32_t>> MapMgr::GetNavMeshRegionIDs(Vector3 center, float radius)
{
    const Ptr<Map> map = Map::currentMap();
    // The empty optional lets a caller tell "no map to ask" from a list with no regions in it.
    return map ? map->GetNavMeshRegionIDs(center, radius) : std::nullopt;
}

// ---- Cull objects

int64_t MapMgr::RegisterCullObject(float radius, float centerX, float centerZ,
                                   CullManager::VisibilityChangeCallback visibilityChangeCallback,
                                   Ptr<Object> customParam, bool& isVisible)
{
    // The id is given out by the map that is current now. `UnregisterCullObject` passes it to
    // whichever map is current at that later time, so hand it back before switching maps. Both
    // calls need a map.
    return Map::currentMap()->RegisterCullObject(radius, centerX, centerZ, std::move(visibilityChangeCallback),
                                                 std::move(customParam), isVisible);
}

void MapMgr::UnregisterCullObject(int64_t id)
{
    Map::currentMap()->UnregisterCullObject(id);
}

bool MapMgr::IsCullObjectVisible(float radius, float centerX, float centerZ)
{
    const Ptr<Map> map = Map::currentMap();
    return map && map->IsCullObjectVisible(radius, centerX, centerZ);
}

// ---- Decorations, shapes, ruins and templates

namespace {

/// The current map's decoration layer, or none.
Ptr<GridModelLayer2> CurrentDecorationLayer()
{
    // The decoration functions below all go through here. With no map or no layer of this kind
    // they do nothing or answer 0, false or null, so they may be called at any stage of loading.
    const Ptr<Map> map = Map::currentMap();
    return map ? map->decorationLayer().As<GridModelLayer2>() : nullptr;
}

} // namespace

int32_t MapMgr::AddDecorationObject(const std::vector<std::string>& prefabLODPaths, Vector3 position)
{
    const Ptr<GridModelLayer2> layer = CurrentDecorationLayer();
    // 0 is the answer when there is no layer to add to; the object is not queued for a later map.
    return layer ? layer->AddDynamicObject(prefabLODPaths, position) : 0;
}

bool MapMgr::HasDecorationObject(int32_t decorationObjectID)
{
    const Ptr<GridModelLayer2> layer = CurrentDecorationLayer();
    return layer && layer->HasDynamicObject(decorationObjectID);
}

void MapMgr::HideSpecialAreaObject(int32_t areaID)
{
    if (const Ptr<GridModelLayer2> layer = CurrentDecorationLayer()) {
        layer->HideSpecialAreaObject(areaID);
    }
}

void MapMgr::ShowSpecialAreaObject(int32_t areaID)
{
    if (const Ptr<GridModelLayer2> layer = CurrentDecorationLayer()) {
        layer->ShowSpecialAreaObject(areaID);
    }
}

Ref<Node> MapMgr::GetSpecialAreaGameObject(int32_t areaID)
{
    const Ptr<GridModelLayer2> layer = CurrentDecorationLayer();
    return layer ? layer->GetSpecialAreaGameObject(areaID) : nullptr;
}

void MapMgr::ChangeObjectsMaterialInSpecialArea(int32_t areaID, int32_t state)
{
    if (const Ptr<GridModelLayer2> layer = CurrentDecorationLayer()) {
        layer->ChangeObjectsMaterialInSpecialArea(areaID, state);
    }
}

void MapMgr::GetAllDecorationObjects(std::vector<DecorationObjectInfo>& list)
{
    if (const Ptr<GridModelLayer2> layer = CurrentDecorationLayer()) {
        layer->GetAllDecorationObjectsInfo(list);
    }
}

void MapMgr::ChangeObjectsMaterial(const std::vector<DecorationObjectInfo>& objects, bool specialMaterial)
{
    if (const Ptr<GridModelLayer2> layer = CurrentDecorationLayer()) {
        layer->ChangeObjectsMaterial(objects, specialMaterial);
    }
}

void MapMgr::ChangeObjectMaterial(const DecorationObjectInfo& object, bool specialMaterial)
{
    if (const Ptr<GridModelLayer2> layer = CurrentDecorationLayer()) {
        layer->ChangeObjectMaterial(object, specialMaterial);
    }
}

int32_t MapMgr::GetHitShapeCustomID(Vector3 pos)
{
    const Ptr<Map> map = Map::currentMap();
    const auto shapes = map ? map->shapeLayer().As<RuntimeShapeLayer>() : nullptr;
    return shapes ? shapes->GetHitShapeCustomID(pos) : 0;
}

std::string MapMgr::GetHitShapeName(Vector3 pos)
{
    const Ptr<Map> map = Map::currentMap();
    const auto shapes = map ? map->shapeLayer().As<RuntimeShapeLayer>() : nullptr;
    // A missing map, a missing layer and a position without a shape name all end as an empty
    // string.
    return shapes ? shapes->GetHitShapeName(pos).value_or(std::string()) : std::string();
}

Vector3 MapMgr::GetRuntimeRuinDataPosition(const std::string& name)
{
    const Ptr<Map> map = Map::currentMap();
    const RuntimeRuinLayer* ruins = map ? map->runtimeRuinLayer() : nullptr;
    // The origin stands for "no ruin layer", so a ruin placed exactly there cannot be told apart.
    return ruins ? ruins->GetRuinPosition(name) : Vector3::Zero;
}

void MapMgr::ReplacePrefab(const std::string& oldPrefabPath, const std::string& newPrefabPath)
{
    if (const Ptr<Map> map = Map::currentMap()) {
        map->ReplaceModelTemplatePrefab(oldPrefabPath, newPrefabPath);
    }
}

// ---- Dynamic obstacles

int32_t MapMgr::RegisterDynamicCircleObstacle(Vector3 centerInWorldSpace, float radius)
{
    // Obstacles are flat: the world x and z become the two coordinates and the height is dropped.
    return Map::currentMap()->RegisterDynamicCircleObstacle({centerInWorldSpace.x, centerInWorldSpace.z}, radius);
}

int32_t MapMgr::RegisterDynamicRectangleObstacle(Vector3 localCenter, Vector3 size, const Matrix4x4& worldTransform)
{
    // Unlike the circle's, this centre is in local space, and `worldTransform` goes along to place
    // the rectangle. Passing a world centre with a non-identity transform would apply the
    // placement twice.
    return Map::currentMap()->RegisterDynamicRectangleObstacle({localCenter.x, localCenter.z}, {size.x, size.z},
                                                               worldTransform);
}

void MapMgr::UnregisterDynamicObstacle(int32_t id)
{
    // Tolerates a missing map, so owners can release their obstacles after an unload. With another
    // map current, the id would go to that one.
    if (const Ptr<Map> map = Map::currentMap()) {
        map->UnregisterDynamicObstacle(id);
    }
}

void MapMgr::UpdateDynamicObstaclePosition(int32_t obstacleID, Vector2 newPos)
{
    // The manager is reached through the map's active binding. A missing binding or manager makes
    // the move a silent no-op, but the map itself must be current.
    const Ptr<MapDataBinding> binding = Map::currentMap()->GetActiveBinding();
    if (binding && binding->dynamicObstacleManager()) {
        binding->dynamicObstacleManager()->UpdateObjectPosition(obstacleID, newPos);
    }
}

void MapMgr::EnableDynamicObstacleDebugger(bool enable)
{
    const Ptr<MapDataBinding> binding = Map::currentMap()->GetActiveBinding();
    if (binding && binding->dynamicObstacleManager()) {
        binding->dynamicObstacleManager()->EnableDebugger(enable);
    }
}

// ---- NPCs

void MapMgr::OnShowNPC(int64_t npcID, Vector3 center, float radius, DecorationObjectHidingFilterMask npcMask)
{
    // Listeners come first and are told even without a map. The map is read only after they
    // return, so one that switches or unloads it does not leave a stale pointer below.
    if (onShowNPC().Count() > 0) {
        onShowNPC().Invoke(npcID, center, radius, npcMask);
    }
    if (const Ptr<Map> map = Map::currentMap(); map && map->detailSprites()) {
        // The detail sprites get the flat position and the radius; `npcMask` reaches the listeners
        // alone.
        map->detailSprites()->OnShowNPC(npcID, center.x, center.z, radius);
    }
}

void MapMgr::OnHideNPC(int64_t npcID)
{
    // The same order as in `OnShowNPC`: listeners first, then the detail sprites of the map
    // current afterwards. If the map changed since the NPC was shown, the new map's sprites
    // receive the id.
    onHideNPC().Invoke(npcID);
    if (const Ptr<Map> map = Map::currentMap(); map && map->detailSprites()) {
        map->detailSprites()->OnHideNPC(npcID);
    }
}

} // namespace QEL::Map
