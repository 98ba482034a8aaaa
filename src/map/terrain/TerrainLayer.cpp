/*
 * Loads a ground, keeps its detail level in step with the camera and answers height queries. Load
 * has the data built before the view; ReadBakedLODs turns a baked file into grids of block models,
 * and FinishLoadView joins data and view and then tells the map. On each viewport update the data
 * decides whether the level changes, and a change may start a transition. Templates read on the
 * threaded path wait in mPreloadPrefabs until the view is finished.
 */
#include "map/terrain/TerrainLayer.h"

#include "core/log/D.h"
#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/core/MapStreams.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/terrain/TerrainLayerView.h"

namespace QEL::Map {
namespace {

/// The stored path moved into the map's data folder, from its last "Res" on.
std::string Rebase(const std::string& folder, const std::string& stored)
{
    // With the folder "maps/a", "old/Res/Res/x" becomes "maps/a/Res/x"; a path without "Res" stays
    // as it is.
    const size_t at = stored.rfind("Res");
    return at == std::string::npos ? stored : folder + "/" + stored.substr(at);
}

} // namespace

void TerrainLayer::Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                        bool async)
{
    LoadData(layerData, setting, async, nullptr);
    // A record of another kind builds no data, and then there is no view to make either.
    if (mLayerData) {
        LoadView();
    }
}

std::optional<TerrainLayer::BakedLODs> TerrainLayer::ReadBakedLODs(const std::string& path, const MapStreams* streams,
                                                                   BakedTerrainLODFile::Layout layout, int32_t lodCount,
                                                                   std::optional<Quaternion> rotation)
{
    const TextStream stream = MapStreams::Open(streams, path);
    if (!stream) {
        return std::nullopt;
    }
    BakedLODs baked;
    try {
        baked.file = BakedTerrainLODFile::Read(*stream, layout);
    } catch (const FormatError& error) {
        D::Error("the baked ground {0} does not read, so the ground has no baked levels: {1}", path, error.what());
        return std::nullopt;
    }
    // More baked settings than levels would leave a negative count of base levels, read below the level table.
    if (!baked.file.Fits(lodCount)) {
        D::Error("the baked ground {0} has {1} grids and {2} settings, which do not fit {3} detail levels, so the "
                 "ground has no baked levels",
                 path, baked.file.grids.size(), baked.file.settings.size(), lodCount);
        return std::nullopt;
    }
    const std::string folder = mMap ? mMap->dataFolder() : std::string();
    // Keeps the order of the file's list, because the blocks refer to their templates by position
    // in it.
    std::vector<std::string> paths;
    for (const std::string& stored : baked.file.templatePaths) {
        paths.push_back(Rebase(folder, stored));
    }
    // A rotation from the caller wins over the file's flag, which asks for a half turn about the y
    // axis.
    const Quaternion turn = rotation.value_or(baked.file.rotate ? Quaternion::Euler(0, 180, 0) : Quaternion::Identity);
    // Streams are passed only for threaded loading, so their presence also picks the way templates
    // are made and preloaded.
    const bool multithreading = streams != nullptr;
    for (const BakedTerrainLODFile::Grid& stored : baked.file.grids) {
        TerrainLODGrid grid;
        grid.rows = stored.rows;
        grid.cols = stored.cols;
        grid.blocks.resize(stored.blocks.size());
        for (size_t i = 0; i < stored.blocks.size(); ++i) {
            const BakedTerrainLODFile::Block& block = stored.blocks[i];
            // A block without a template leaves an empty entry, so the blocks after it keep their
            // places in the grid.
            if (block.templateIndex < 0 || !mMap) {
                continue;
            }
            const int32_t id = mMap->nextCustomObjectID();
            const Ptr<ModelTemplate> modelTemplate = mMap->GetOrCreateModelTemplate(
                multithreading, id, paths[static_cast<size_t>(block.templateIndex)], Rect(), false, true);
            grid.blocks[i] =
                New<ModelData>(id, mMap, block.position, turn, Vector3::One, modelTemplate, false, Rect(), true);
        }
        baked.grids.push_back(std::move(grid));
    }
    // Moving the paths is possible only here, after the blocks have looked up their templates in
    // them.
    if (multithreading) {
        mPreloadPrefabs = std::move(paths);
    } else {
        PreloadPrefabs(paths);
    }
    return baked;
}

void TerrainLayer::PreloadPrefabs(const std::vector<std::string>& paths)
{
    // Only a warm-up: a template that is missing shows up when its block is shown.
    for (const std::string& path : paths) {
        if (MapModuleResourceMgr::Exists(path)) {
            MapModuleResourceMgr::LoadPrefab(path);
        }
    }
}

void TerrainLayer::FinishLoadView(Ptr<TerrainLayerView> view, float rootY)
{
    mLayerView = std::move(view);
    mLayerView->SetActive(true);
    // The data keeps the callback, so it holds a reference that is checked on each call instead of
    // owning the view.
    const Ref<TerrainLayerView> callbackView(mLayerView.Get());
    mLayerData->SetTerrainObjectActiveCallback([callbackView](ModelData* data, int32_t x, int32_t y, int32_t lod) {
        if (callbackView) {
            callbackView->OnObjectActiveStateChange(data, x, y, lod);
        }
    });
    if (const Ref<Node>& root = mLayerView->root()) {
        const Vector3 position = root->Position();
        // Only the height changes; the root keeps its x and z.
        root->SetPosition({position.x, rootY, position.z});
    }
    if (mLayerData->useTileHeight()) {
        mLayerView->PreprocessHeightMeshies(mLayerData->usedTilePrefabPaths());
        // The paths serve just this one pass over the meshes, so the data need not keep them.
        mLayerData->SetUsedTilePrefabPaths(std::nullopt);
    }
    if (mMap) {
        mMap->OnMapLayerLoaded(Ptr<MapLayerBase>(this));
    }
    // Runs after the map has been told of the layer; the reset keeps a second call from preloading
    // the same list again.
    if (mPreloadPrefabs) {
        PreloadPrefabs(*mPreloadPrefabs);
        mPreloadPrefabs.reset();
    }
}

void TerrainLayer::OnDestroy()
{
    MapLayerOf::OnDestroy();
    mTransition.OnDestroy();
}

bool TerrainLayer::UpdateViewport(const Rect& newViewport, float newCameraZoom)
{
    if (!mLayerData) {
        return false;
    }
    // The new viewport goes to the data by one path or the other: a plain viewport update at the
    // same level, or the level change, which receives it too.
    if (!mLayerData->UpdateLOD(newCameraZoom)) {
        mLayerData->UpdateTerrainViewport(newViewport);
        return false;
    }
    mLayerData->OnLODChanged(mLayerData->lastLOD(), mLayerData->currentLOD(), newViewport);
    OnLODChange(mLayerData->lastLOD(), mLayerData->currentLOD(), mMap ? mMap->viewCenter() : Vector3::Zero);
    return true;
}

void TerrainLayer::OnLODChange(int32_t lastLOD, int32_t curLOD, Vector3 newViewCenter)
{
    // A forced camera height, a disabled transition or a missing handler leaves the view's active
    // state untouched.
    if (mForceToCameraHeight > 0 || !mEnableTransition || !mTransition.lodSwitchHandler || !mLayerData) {
        return;
    }
    // Taking the larger level makes the direction irrelevant: if 4 is a one-tile level and 3 is
    // not, both 3 to 4 and 4 to 3 start a transition, while 2 to 3 does not.
    if (mLayerData->IsOneTileLOD(std::max(lastLOD, curLOD))) {
        StartTransition(lastLOD, curLOD, newViewCenter, 0);
    } else if (mLayerView) {
        mLayerView->SetActive(true);
    }
}

bool TerrainLayer::StartTransition(int32_t lastLOD, int32_t curLOD, Vector3 newViewCenter, float targetCameraHeight)
{
    // Going to a finer level, the view must be active before the transition begins; going coarser,
    // its state is left alone here.
    if (curLOD < lastLOD && mLayerView) {
        mLayerView->SetActive(true);
    }
    mTransition.Start(lastLOD, curLOD, targetCameraHeight, newViewCenter);
    return true;
}

float TerrainLayer::GetHeightAtPos(float x, float z) const
{
    if (!mLayerData) {
        return 0;
    }
    const Vector2Int cell = mLayerData->FromWorldPositionToCoordinate({x, 0, z});
    // A cell without a tile gives height 0, the same as a tile without heights, so callers cannot
    // tell these from flat ground.
    const ModelData* tile = mLayerData->GetTileObject(cell.x, cell.y);
    return tile ? SampleTileHeights(HeightsOf(*tile), cell, x, z) : 0;
}

float TerrainLayer::SampleTileHeights(const TerrainHeights* heights, Vector2Int cell, float x, float z) const
{
    if (!heights || heights->empty()) {
        return 0;
    }
    const Vector3 origin = mLayerData->layerOffset();
    const float width = mLayerData->tileWidth();
    // Measures from the cell's own corner: with a width of 10, an origin at 100 and cell 2, x =
    // 123 gives 123 - (20 + 100) = 3.
    const float localX = x - (width * static_cast<float>(cell.x) + origin.x);
    const float localZ = z - (origin.z + mLayerData->tileHeight() * static_cast<float>(cell.y));
    const int32_t resolution = heights->resolution();
    // A width of 10 at resolution 5 gives samples 2 apart, and this one spacing serves both axes.
    // Without a resolution the whole width counts as one step, which avoids a division by zero.
    const float gridSize = resolution > 0 ? width / static_cast<float>(resolution) : width;
    return heights->GetHeightAtPos(localX, localZ, gridSize);
}

} // namespace QEL::Map
