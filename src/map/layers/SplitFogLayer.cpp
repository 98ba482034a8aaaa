/*
 * Builds the fog layer from its record and joins the two halves of it. Load checks the record,
 * makes the data, makes the view over that data, and gives the data a set of callbacks through
 * which its changes reach the view. The tiles are filled in after that, since filling reports
 * through the same callbacks: in editor mode tile by tile, otherwise by opening quarters in one
 * closed rectangle. The map receives the layer once it is filled.
 */
#include "map/layers/SplitFogLayer.h"

#include "core/log/D.h"
#include "engine/reflect/Reflect.h"
#include "map/core/Map.h"
#include "map/data/TerrainLayerData.h"
#include "map/layers/MapLayerLODConfig.h"
#include "map/layers/SplitFogLayerData.h"
#include "map/layers/SplitFogLayerView.h"

#include <algorithm>
#include <cmath>

namespace QEL::Map {
namespace {

/// A millimetre.
constexpr float kSmallestTile = 0.001f;

} // namespace

// The first test that fails gives the text. The sign test has to stay ahead of the casts to
// size_t, which would turn -1 into a huge number.
std::string SplitFogLayer::CheckRecord(const config::SplitFogLayerData& record, Vector3 origin)
{
    if (record.rows < 0 || record.cols < 0) {
        return Format("its grid is {0} x {1}", record.cols, record.rows);
    }
    // Rectangles of fog lie in world metres: a tile must be large enough beside the coordinates of its place that its
    // borders stay apart.
    const auto tooSmall = [](float tile, float start, int32_t count) {
        // The greater distance from zero of the grid's two ends: 50 tiles of 10 that start at -200
        // end at 300, so this is 300.
        const float far = std::max(std::abs(start), std::abs(start + tile * static_cast<float>(count)));
        // The negated comparison also catches NaN, for which a plain "less than" would be false.
        // At 6000 from zero the limit is 0.6, so a tile of 0.5 is refused and one of 1 passes.
        return !(tile >= kSmallestTile) || !std::isfinite(far) || tile < far * 1e-4f;
    };
    // The grid lies in the ground plane: columns run along x, rows along z.
    if (tooSmall(record.tileWidth, origin.x, record.cols) || tooSmall(record.tileHeight, origin.z, record.rows)) {
        return Format("its tiles of {0} x {1} are too small to tell apart where it lies", record.tileWidth,
                      record.tileHeight);
    }
    const auto tiles = static_cast<size_t>(record.rows) * static_cast<size_t>(record.cols);
    // A longer list passes, and the entries past the grid are left unread.
    if (record.tiles.size() < tiles) {
        return Format("it has {0} tiles for a grid of {1}", record.tiles.size(), tiles);
    }
    if (record.fogTilePrefabPaths.size() < SplitFogLayer::kTilePrefabCount) {
        return Format("it has {0} tile templates of {1}", record.fogTilePrefabPaths.size(),
                      SplitFogLayer::kTilePrefabCount);
    }
    return {};
}

void SplitFogLayer::RegisterType()
{
    Reflect<SplitFogLayer, MapLayerBase>("SplitFogLayer");
}

void SplitFogLayer::Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                         bool /*asyncLoading*/)
{
    // A null record, or one of another type, makes no layer and logs nothing.
    const auto* record = dynamic_cast<const config::SplitFogLayerData*>(layerData.Get());
    if (!record) {
        return;
    }
    const Vector3 origin = LayerOrigin(*record, setting);
    if (const std::string problem = CheckRecord(*record, origin); !problem.empty()) {
        D::Error("the fog layer {0} stays empty: {1}", record->name, problem);
        return;
    }
    const MapLayerDataHeader header(record->id(), record->name, record->rows, record->cols, record->tileWidth,
                                    record->tileHeight, config::GridType::Rectangle, origin, record->yRotation);
    // The range needs the 16 entries that CheckRecord has just made sure of; further ones are
    // dropped.
    std::vector<std::string> paths(record->fogTilePrefabPaths.begin(),
                                   record->fogTilePrefabPaths.begin() + kTilePrefabCount);
    mLayerData =
        New<SplitFogLayerData>(header, MapLayerLODConfig::Create(mMap, record->config), mMap, record->bindingIDs,
                               record->tiles, std::move(paths), record->fogHeight, record->fogLOD1PrefabPath,
                               record->selectionMaterialPath, record->fogMaskTexPropertyName);
    mLayerView = New<SplitFogLayerView>(mLayerData, false);
    mLayerView->SetActive(record->active);
    mActiveState = record->active;

    // Each callback captures its own copy of this Ref and tests it before use, so a call without a
    // view does nothing.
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
    // The one callback here with a result: without a view it answers false.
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
    // This has to come before the tiles are filled in, or the changes made by the filling would
    // not reach the view.
    mLayerData->SetCallbacks(std::move(callbacks));

    if (mMap->isEditorMode()) {
        for (int32_t y = 0; y < record->rows; ++y) {
            for (int32_t x = 0; x < record->cols; ++x) {
                // In editor mode the data took these values over in its constructor, so a push
                // leaves them as they are (5 | 5 = 5). What it adds is the tileDataChange call
                // that tells the view of the tile.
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

void SplitFogLayer::PushTile(int32_t x, int32_t y, int32_t tileIndex)
{
    if (mLayerData) {
        // With false the new bits join those of the tile: 4 given 1 becomes 5. With true the new
        // value would replace the old one.
        mLayerData->PushTile(x, y, tileIndex, false);
    }
}

} // namespace QEL::Map
