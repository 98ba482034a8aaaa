#pragma once

#include "map/layers/MapLayerOf.h"
#include "map/layers/TileGridObjectLayerData2.h"
#include "map/layers/TileGridObjectLayerView2.h"

#include <string>
#include <vector>

namespace QEL::Map {

namespace config {
class GridModelLayerData2;
} // namespace config

/// The grid of a decoration-grid record: as many tiles as cover its real bounds, from its origin moved by the map
/// setting's. None for a record whose grid cannot be laid out, which is logged.
bool MakeDecorationGridHeader(const config::GridModelLayerData2& record, const std::shared_ptr<MapSetting>& setting,
                              MapLayerDataHeader& header);

/// The decoration layer: the map's decoration objects streamed tile by tile around the view (its data), drawn as
/// scene objects or mesh instances (its view), with the operations that the game reaches through the map's front
/// end: special areas, material changes and the list of all decoration objects. Main thread, but for `LoadData`.
class GridModelLayer2 final : public MapLayerOf<TileGridObjectLayerData2, TileGridObjectLayerView2>
{
public:
    using MapLayerOf::MapLayerOf;

    static void RegisterType();

    void Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
              bool async) override;
    void LoadData(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting, bool async,
                  const std::shared_ptr<const MapStreams>& streams) override;
    void LoadView() override;
    void PostLoad() override;
    void Update() override;

    // ---- The game's operations

    /// Nothing is added: 0.
    int32_t AddDynamicObject(const std::vector<std::string>& prefabLODPaths, Vector3 position);
    bool HasDynamicObject(int32_t objectID) const;
    void HideSpecialAreaObject(int32_t areaID);
    void ShowSpecialAreaObject(int32_t areaID);
    /// The scene object of the area's own object at the present level, or none.
    Ref<Node> GetSpecialAreaGameObject(int32_t areaID) const;
    void ChangeObjectsMaterialInSpecialArea(int32_t areaID, int32_t state);
    void GetAllDecorationObjectsInfo(std::vector<DecorationObjectInfo>& list) const;
    void ChangeObjectsMaterial(const std::vector<DecorationObjectInfo>& objects, bool specialMaterial);
    void ChangeObjectMaterial(const DecorationObjectInfo& object, bool specialMaterial);
};

} // namespace QEL::Map
