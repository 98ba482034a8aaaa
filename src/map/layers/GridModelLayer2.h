#pragma once

#include "map/layers/MapLayerBase.h"
#include "map/layers/MapLayerData.h"

#include <string>
#include <vector>

namespace QEL::Map {

namespace config {
class GridModelLayerData2;
} // namespace config

class TileGridObjectLayerData2;
class TileGridObjectLayerView2;
struct DecorationObjectInfo;

/// The grid of a decoration-grid record: as many tiles as cover its real bounds, from its origin moved by the map
/// setting's. None for a record whose grid cannot be laid out, which is logged.
bool MakeDecorationGridHeader(const config::GridModelLayerData2& record, const std::shared_ptr<MapSetting>& setting,
                              MapLayerDataHeader& header);

/// The decoration layer: the map's decoration objects streamed tile by tile around the view (its data), drawn as
/// scene objects or mesh instances (its view), with the operations that the game reaches through the map's front
/// end: special areas, material changes and the list of all decoration objects. Main thread, but for `LoadData`.
class GridModelLayer2 final : public MapLayerBase
{
public:
    using MapLayerBase::MapLayerBase;

    static void RegisterType();

    void OnDestroy() override;
    void Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
              bool async) override;
    void LoadData(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting, bool async,
                  const std::shared_ptr<const MapStreams>& streams) override;
    void LoadView() override;
    void PostLoad() override;
    void Unload() override;
    int32_t id() const override;
    int32_t GetCurrentLOD() const override;
    Ptr<MapLayerData> GetLayerData() const override;
    Ptr<MapLayerView> GetLayerView() const override;
    bool UpdateViewport(const Rect& newViewport, float newCameraZoom) override;
    void Update() override;
    std::string name() const override;
    int32_t horizontalTileCount() const override;
    int32_t verticalTileCount() const override;
    Vector3 layerOffset() const override;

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

    const Ptr<TileGridObjectLayerData2>& layerData() const { return mLayerData; }
    const Ptr<TileGridObjectLayerView2>& layerView() const { return mLayerView; }

private:
    Ptr<TileGridObjectLayerData2> mLayerData;
    Ptr<TileGridObjectLayerView2> mLayerView;
};

} // namespace QEL::Map
