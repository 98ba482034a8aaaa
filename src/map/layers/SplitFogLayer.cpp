#include "map/layers/SplitFogLayer.h"

#include "core/log/D.h"
#include "engine/reflect/Reflect.h"
#include "map/core/Map.h"
#include "map/data/TerrainLayerData.h"
#include "map/layers/MapLayerLODConfig.h"
#include "map/layers/SplitFogLayerData.h"
#include "map/layers/SplitFogLayerView.h"

namespace QEL::Map {
namespace {

/// Why the record cannot make a layer, or nothing when it can.
std::string ProblemOf(const config::SplitFogLayerData& record)
{
    if (record.rows < 0 || record.cols < 0) {
        return Format("its grid is {0} x {1}", record.cols, record.rows);
    }
    if (!(record.tileWidth > 0) || !(record.tileHeight > 0)) {
        return Format("its tiles are {0} x {1}", record.tileWidth, record.tileHeight);
    }
    const auto tiles = static_cast<size_t>(record.rows) * static_cast<size_t>(record.cols);
    if (record.tiles.size() < tiles) {
        return Format("it has {0} tiles for a grid of {1}", record.tiles.size(), tiles);
    }
    if (record.fogTilePrefabPaths.size() < SplitFogLayer::kTilePrefabCount) {
        return Format("it has {0} tile templates of {1}", record.fogTilePrefabPaths.size(),
                      SplitFogLayer::kTilePrefabCount);
    }
    return {};
}

} // namespace

void SplitFogLayer::RegisterType()
{
    Reflect<SplitFogLayer, MapLayerBase>("SplitFogLayer");
}

void SplitFogLayer::Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                         bool /*asyncLoading*/)
{
    const auto* record = dynamic_cast<const config::SplitFogLayerData*>(layerData.Get());
    if (!record) {
        return;
    }
    if (const std::string problem = ProblemOf(*record); !problem.empty()) {
        D::Error("the fog layer {0} stays empty: {1}", record->name, problem);
        return;
    }
    const MapLayerDataHeader header(record->id(), record->name, record->rows, record->cols, record->tileWidth,
                                    record->tileHeight, config::GridType::Rectangle, LayerOrigin(*record, setting),
                                    record->yRotation);
    std::vector<std::string> paths(record->fogTilePrefabPaths.begin(),
                                   record->fogTilePrefabPaths.begin() + kTilePrefabCount);
    mLayerData =
        New<SplitFogLayerData>(header, MapLayerLODConfig::Create(mMap, record->config), mMap, record->bindingIDs,
                               record->tiles, std::move(paths), record->fogHeight, record->fogLOD1PrefabPath,
                               record->selectionMaterialPath, record->fogMaskTexPropertyName);
    mLayerView = New<SplitFogLayerView>(mLayerData, false);
    mLayerView->SetActive(record->active);
    mActiveState = record->active;

    const Ref<SplitFogLayerView> view(mLayerView.Get());
    SplitFogLayerData::Callbacks callbacks;
    callbacks.tileDataChange = [view](int32_t x, int32_t y, int32_t old, bool visible) {
        if (view) {
            view->OnTileDataChange(x, y, old, visible);
        }
    };
    callbacks.createRect = [view](const FogRect& rect) {
        if (view) {
            view->OnCreateRectFog(rect);
        }
    };
    callbacks.removeRect = [view](const FogRect& rect) {
        if (view) {
            view->OnRemoveRectFog(rect);
        }
    };
    callbacks.fogHeightChange = [view] {
        if (view) {
            view->OnFogHeightChange();
        }
    };
    callbacks.tileVisibilityChange = [view](int32_t x, int32_t y, bool visible) {
        if (view) {
            view->OnTileVisibilityChange(x, y, visible);
        }
    };
    callbacks.lodChange = [view] {
        if (view) {
            view->OnLODChange();
        }
    };
    callbacks.updateMask = [view](const std::vector<Color32>& pixels) {
        if (view) {
            view->OnMaskChange(pixels);
        }
    };
    callbacks.selectionChange = [view](int32_t x, int32_t y, int32_t width, int32_t height) {
        return view && view->OnSelectionChange(x, y, width, height);
    };
    callbacks.hideSelection = [view] {
        if (view) {
            view->OnHideSelection();
        }
    };
    callbacks.fogVisibilityChange = [view](const FogRect& rect, bool visible) {
        if (view) {
            view->OnRectFogVisibilityChange(rect, visible);
        }
    };
    mLayerData->SetCallbacks(std::move(callbacks));

    if (mMap->isEditorMode()) {
        for (int32_t y = 0; y < record->rows; ++y) {
            for (int32_t x = 0; x < record->cols; ++x) {
                if (const int32_t value = record->tiles[static_cast<size_t>(x + y * record->cols)]; value != 0) {
                    PushTile(x, y, value);
                }
            }
        }
    } else {
        mLayerData->InitSplit(record->tiles);
    }
    mMap->AddMapLayer(Ptr<MapLayerBase>(this));
    mMap->OnMapLayerLoaded(Ptr<MapLayerBase>(this));
}

void SplitFogLayer::OnDestroy()
{
    if (mLayerView) {
        mLayerView->OnDestroy();
        mLayerView = nullptr;
    }
    if (mLayerData) {
        if (mMap) {
            mMap->DestroyObject(Ptr<BaseObject>(mLayerData));
        }
        mLayerData = nullptr;
    }
}

void SplitFogLayer::Unload()
{
    if (const Ref<Map> map = mMap) {
        map->RemoveMapLayerByID(id());
    }
}

void SplitFogLayer::PushTile(int32_t x, int32_t y, int32_t tileIndex)
{
    if (mLayerData) {
        mLayerData->PushTile(x, y, tileIndex, false);
    }
}

bool SplitFogLayer::UpdateViewport(const Rect& viewport, float zoom)
{
    return mLayerData && mLayerData->UpdateViewport(viewport, zoom);
}

int32_t SplitFogLayer::id() const
{
    return mLayerData ? mLayerData->id() : 0;
}

std::string SplitFogLayer::name() const
{
    return mLayerData ? mLayerData->name() : std::string();
}

int32_t SplitFogLayer::GetCurrentLOD() const
{
    return mLayerData ? mLayerData->currentLOD() : 0;
}

Ptr<MapLayerData> SplitFogLayer::GetLayerData() const
{
    return Ptr<MapLayerData>(mLayerData);
}

Ptr<MapLayerView> SplitFogLayer::GetLayerView() const
{
    return Ptr<MapLayerView>(mLayerView);
}

int32_t SplitFogLayer::horizontalTileCount() const
{
    return mLayerData ? mLayerData->horizontalTileCount() : 0;
}

int32_t SplitFogLayer::verticalTileCount() const
{
    return mLayerData ? mLayerData->verticalTileCount() : 0;
}

Vector3 SplitFogLayer::layerOffset() const
{
    return mLayerData ? mLayerData->layerOffset() : Vector3::Zero;
}

} // namespace QEL::Map
