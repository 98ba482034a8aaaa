#pragma once

#include "map/geometry/RectI.h"
#include "map/layers/DecorationGridLayerData.h"
#include "map/layers/DecorationLayerFiles.h"
#include "map/layers/MapLayerOf.h"
#include "map/layers/TileObjectData2.h"
#include "map/resource/IMapResourceMgr.h"
#include "map/utils/ObjectPool.h"

#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

namespace QEL::Map {

class MapStreams;

/// The objects of one border big tile, in place, per level.
struct ComplexGridBigTileData2
{
    std::vector<std::vector<BigTileChildPrefabData2>> objectsOfEachLOD;
};

/// The data of the decoration border: the decoration objects along the map's edge on a grid of big tiles that carry
/// their objects in place. A tile that enters the view makes every object of the present level at once, visible, and
/// one that leaves releases them; there are no frame actions, no culling and no material states.
///
/// The big-tile file may be read on the map's loading thread; the main thread reads nothing of it before `inited()`,
/// which is published last. Everything else runs on the main thread.
class RuntimeDecorationBorderLayerData final : public DecorationGridLayerData
{
public:
    using DecorationGridLayerData::SetObjectActiveFromAction;

    /// `tileIsNotEmpty` is the record's and is not used.
    RuntimeDecorationBorderLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> lodConfig,
                                     const Ref<Map>& map, std::vector<int32_t> bindingIDs, const Rect& realLayerBounds,
                                     const std::vector<bool>& tileIsNotEmpty, bool asyncLoading,
                                     std::shared_ptr<const MapStreams> streams);
    ~RuntimeDecorationBorderLayerData() override;

    void OnDestroy() override;
    /// Shows and hides tiles within the call; always false.
    bool UpdateViewport(const Rect& newViewport, float newZoom) override;

    bool SetZoomFromAction(float oldZoom, const Rect& oldViewport, float newZoom, const Rect& newViewport);
    void UpdateViewportFromAction(bool lodChanged, const Rect& oldViewport, const Rect& newViewport);
    bool UpdateViewRect(const Rect2D& oldRect, const Rect2D& newRect);
    /// The tiles under the viewport as it comes, without turning it into the layer's space.
    Rect2D GetViewRect(const Rect& viewport) const;
    void SetObjectActiveTop(bool active, bool changeLODInCurrentFrame, bool updateZoom, int32_t x, int32_t y);
    void SetObjectActiveFromAction(int32_t oldLOD, int32_t newLOD, bool active, int32_t x, int32_t y);
    void AddChildren(int32_t lastLOD, int32_t newLOD, int32_t tileX, int32_t tileY,
                     const ComplexGridBigTileData2* bigTile);
    void RemoveChildren(int32_t currentLOD, int32_t nextLOD, int32_t tileX, int32_t tileY,
                        const ComplexGridBigTileData2* bigTile);
    void AddTileObject(Vector3 bigTilePos, const BigTileChildPrefabData2& child, const std::string& prefabPath,
                       int32_t objectID, int32_t idx, int32_t lod);
    void AddTileObject(const Ptr<TileObjectData2>& object);
    void RemoveTileObject(const Ptr<TileObjectData2>& object);
    /// Drawn from the map's counter on a tile's first request, level by level; 0 outside the tile's lists.
    int32_t GetObjectID(int32_t lodLevel, const ComplexGridBigTileData2* bigTile, int32_t tileIndex, int32_t index);
    const ComplexGridBigTileData2* GetBigTileData(int32_t index) const;
    TileObjectDataPool2& pool() { return mPool; }

private:
    void LoadAllTiles(const std::string& path, bool asyncLoading);
    void DoLoadAllTiles(TextStream stream, bool asyncLoading);
    void LoadTask(const TextStream& stream);
    void LoadHeader(const std::string& path);

    std::vector<std::unique_ptr<ComplexGridBigTileData2>> mBigTileDatas;
    TileObjectDataPool2 mPool;
};

/// The scene object that shows one view id of the border, with how many live objects ask for it.
struct TileObjectView
{
    Ref<Node> gameObject;
    int32_t activeGridCount = 0;
};

/// The border's view: each live object as a scene object from the map's shared pool, shared by the objects of one
/// view id, placed without the layer's turn. Main thread.
class RuntimeDecorationBorderLayerView final : public MapLayerView
{
public:
    RuntimeDecorationBorderLayerView(const Ptr<RuntimeDecorationBorderLayerData>& layerData, bool asyncLoading);

    void OnDestroy() override;
    void SetZoom(float /*zoom*/, bool /*lodChanged*/) override {}
    void ReloadVisibleViews() override {}

    void OnObjectActiveStateChange(TileObjectData2& data);
    void OnObjectScaleChange(TileObjectData2& data);
    void ShowObject(TileObjectData2& data);
    void HideObject(TileObjectData2& data);

    size_t tileViewCount() const { return mTileViews.size(); }
    /// None without a scene object for the view id.
    Ref<Node> GetGameObject(int32_t viewID) const;

private:
    std::unordered_map<int32_t, std::unique_ptr<TileObjectView>> mTileViews;
    ObjectPool<std::unique_ptr<TileObjectView>> mTileObjectViewPool;
};

/// The decoration border layer, made from the map data's decoration border section. Main thread, but for
/// `LoadData`.
class RuntimeDecorationBorderLayer final
    : public MapLayerOf<RuntimeDecorationBorderLayerData, RuntimeDecorationBorderLayerView>
{
public:
    using MapLayerOf::MapLayerOf;

    static void RegisterType();

    void Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
              bool async) override;
    void LoadData(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting, bool async,
                  const std::shared_ptr<const MapStreams>& streams) override;
    void LoadView() override;
};

} // namespace QEL::Map
