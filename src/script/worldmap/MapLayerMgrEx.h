#pragma once

#include "base/math/Color.h"
#include "base/math/Vector2Int.h"
#include "base/math/Vector3.h"
#include "map/frontend/MapLayer.h"
#include "map/frontend/MapMgr.h"
#include "script/Fwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace QEL::Map {
class IVaryingTileSizeTerrainLayer;
class Map;
} // namespace QEL::Map

namespace Q7::ScriptCore {

/// The front-end layers of the game's world map, and the game's questions to the loaded map's city territories.
/// Without a loaded map, or a map without territories, each answers its default and changes nothing. Main thread.
class MapLayerMgrEx
{
public:
    /// Installs the front end's layer table: "LayerLOD" and "LayerVaryingTileSizeGround". Once, at start-up.
    static void Prepare();
    static void Init() {}
    static void SetTerritoryVisible(bool /*visible*/) {}
    static void SetGroundLayerLODSwitchTransitionHandler(std::function<void(int32_t, int32_t)> /*handler*/) {}

    static void ShowObstacles(bool visible);
    static int32_t GetCityTerritoryID(int32_t x, int32_t y);
    static int32_t GetCityTerritoryID(int32_t subLayerIndex, int32_t x, int32_t y);
    static Vector3 GetTerritoryCityPosition(int32_t territoryID);
    /// Shown, the layer takes the map's present viewport and zoom at once.
    static void ShowCityTerritory(bool visible);
    static bool IsCityTerritoryVisible();
    static void SetTerritoryColor(int32_t territoryID, Color color);
    /// White without territories.
    static Color GetTerritoryColor(int32_t territoryID);
    static void SetCityTerritoryLayerSubLayerVisibility(int32_t subLayerIndex, bool visible);
    /// The function configuration id stored on the territory at that cell; 0 without one, and an error without a map.
    static int32_t GetFuncConfigIDByGridPos(int32_t subLayerIndex, int32_t x, int32_t y);
    /// Appends the grid cells of the territories, given by id.
    static void GetGridListFromTerritories(std::vector<Vector2Int>& result, int32_t subLayerIndex,
                                           const std::vector<int32_t>& territoryIDs);
    static void GetGridListFromTerritory(std::vector<Vector2Int>& result, int32_t subLayerIndex, int32_t territoryID);

    /// The property that holds a territory's function configuration id.
    static int32_t FuncCfgIDNameHash();
    static std::shared_ptr<QEL::Map::MapLayerTypeGroup> LayerTypes();
};

/// Keeps the loaded map's ground of tiles of varying sizes in step with the view: after a move or a zoom it gives
/// the ground the front end's viewport once in the next frame, and every frame it carries the ground's change of
/// detail level on.
class MapLayerVaryingTileSizeGround final : public QEL::Map::MapLayer
{
public:
    static void RegisterType();

    void Construct(std::string name, const Ref<Node>& /*layerRootNode*/) override { LayerName = std::move(name); }
    bool LayerEnable() const override { return true; }
    void SetLayerEnable(bool /*enable*/) override {}
    bool Load(const Ptr<QEL::Map::config::MapLayerData>& /*layerData*/) override
    {
        DirtyFlag = true;
        return true;
    }
    void Unload() override {}
    void SetLookAtPosition(Vector3 /*pos*/) override { DirtyFlag = true; }
    void SetZoom(float /*value*/) override { DirtyFlag = true; }
    void Update() override;
    /// 0 without the ground.
    int32_t GetCurrentLOD() const override;
    void SetLODSwitchTransitionHandler(std::function<void(int32_t, int32_t)> handler);
    void SetLODSwitchTransitionTriggerHeight(float cameraHeight);
};

} // namespace Q7::ScriptCore
