/*
 * Shows and hides the engine objects of ground tiles, keeping one grid of objects per detail
 * level. A switch arrives with a cell and a level, and the tile's flag decides whether an object
 * is taken from the pool and placed, or given back. Where a tile uses a height mesh, the mesh it
 * replaces is kept beside the object and put back before the object is released. The grids are
 * sized once, at construction, from the layer data, so the data must have its levels and baked
 * grids by then.
 */
#include "map/terrain/TerrainLayerView.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/layers/GameObjectPool.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/terrain/TerrainLayerData.h"

#include <algorithm>

namespace QEL::Map {
namespace {

Ref<MeshRenderer> FirstMeshOf(const Ref<Node>& obj)
{
    // Putting a height mesh in and taking it out both search this way, so the object's renderers
    // must keep their order while it is shown.
    return obj ? obj->GetComponentInChildren<MeshRenderer>(true) : nullptr;
}

} // namespace

size_t TerrainLayerView::ViewGrid::IndexOf(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= cols || y >= rows) {
        // The number of objects serves as the mark for a cell outside the grid, so callers must
        // compare the result with it before they index.
        return objects.size();
    }
    return static_cast<size_t>(y) * static_cast<size_t>(cols) + static_cast<size_t>(x);
}

TerrainLayerView::TerrainLayerView(const Ptr<TerrainLayerData>& layerData, bool asyncLoading)
    : MapLayerView(Ptr<MapLayerData>(layerData), asyncLoading),
      mRuntimeHeightMeshManager(layerData ? layerData->map() : Ref<Map>())
{
    CreateGameObjects();
}

void TerrainLayerView::CreateGameObjects()
{
    const auto* data = dynamic_cast<const TerrainLayerData*>(mLayerData.Get());
    if (!data) {
        return;
    }
    const int32_t levels = data->lodCount();
    const int32_t defaults = std::clamp(data->defaultLODCount(), 0, levels);
    const auto grid = [](int32_t rows, int32_t cols) {
        ViewGrid view;
        view.rows = std::max(rows, 0);
        view.cols = std::max(cols, 0);
        view.objects.resize(static_cast<size_t>(view.rows) * static_cast<size_t>(view.cols));
        view.replacedMeshes.resize(view.objects.size());
        return view;
    };
    mTerrainTiles.reserve(static_cast<size_t>(levels));
    for (int32_t lod = 0; lod < defaults; ++lod) {
        mTerrainTiles.push_back(grid(data->verticalTileCount(), data->horizontalTileCount()));
    }
    // With 4 levels, 2 of them default, and a single baked grid, 3 view grids are made. ClampLOD
    // then sends level 3 to the last of them.
    for (int32_t k = 0; k < levels - defaults && static_cast<size_t>(k) < data->otherLODTiles().size(); ++k) {
        const TerrainLODGrid& baked = data->otherLODTiles()[static_cast<size_t>(k)];
        mTerrainTiles.push_back(grid(baked.rows, baked.cols));
    }
}

void TerrainLayerView::OnDestroy()
{
    MapLayerView::OnDestroy();
    Clear();
}

int32_t TerrainLayerView::ClampLOD(int32_t lod) const
{
    // At least one grid must exist, as the upper bound would otherwise be -1. ShowObject and
    // HideObject check this first.
    return std::clamp(lod, 0, static_cast<int32_t>(mTerrainTiles.size()) - 1);
}

GameObjectPool* TerrainLayerView::pool() const
{
    return GameObjectPool::Of(mLayerData ? mLayerData->map() : Ref<Map>());
}

Ref<Node> TerrainLayerView::Require(const ModelData& data, int32_t lod) const
{
    GameObjectPool* objects = pool();
    const std::string path = data.GetAssetPath(lod);
    return objects && !path.empty() ? objects->Require(path) : nullptr;
}

void TerrainLayerView::Release(const ModelData& data, int32_t lod, const Ref<Node>& obj) const
{
    if (GameObjectPool* objects = pool()) {
        // The path is worked out again from the data and the level, so both must be those the
        // object was required with, or it goes back under another path.
        objects->Release(data.GetAssetPath(lod), obj, mLayerData ? mLayerData->map() : Ref<Map>());
    } else if (obj) {
        Destroy(obj);
    }
}

void TerrainLayerView::OnObjectActiveStateChange(ModelData* tileData, int32_t x, int32_t y, int32_t lod)
{
    if (!tileData) {
        return;
    }
    if (tileData->IsObjActive()) {
        ShowObject(*tileData, x, y, lod);
    } else {
        HideObject(*tileData, x, y, lod);
    }
}

void TerrainLayerView::ShowObject(ModelData& data, int32_t x, int32_t y, int32_t lod)
{
    if (mTerrainTiles.empty()) {
        return;
    }
    lod = ClampLOD(lod);
    ViewGrid& grid = mTerrainTiles[static_cast<size_t>(lod)];
    const size_t cell = grid.IndexOf(x, y);
    // Showing an occupied cell again changes nothing, so repeated switches neither take a second
    // object nor lose the first.
    if (cell >= grid.objects.size() || grid.objects[cell]) {
        return;
    }
    const Ref<Node> obj = Require(data, lod);
    // The cell stays empty when no object can be had, so a later show tries again.
    if (!obj) {
        return;
    }
    obj->SetParent(mRoot, false);
    Place(obj, data);
    grid.objects[cell] = obj;
    grid.replacedMeshes[cell] = UsesHeightMesh(data, lod) ? PutHeightMesh(obj, x, y, lod) : std::nullopt;
}

void TerrainLayerView::HideObject(ModelData& data, int32_t x, int32_t y, int32_t lod)
{
    if (mTerrainTiles.empty()) {
        return;
    }
    lod = ClampLOD(lod);
    ViewGrid& grid = mTerrainTiles[static_cast<size_t>(lod)];
    const size_t cell = grid.IndexOf(x, y);
    if (cell >= grid.objects.size() || !grid.objects[cell]) {
        return;
    }
    const Ref<Node> obj = grid.objects[cell];
    // The mesh goes back before the release, while this view still holds the object; afterwards
    // the pool may hand it to another tile.
    RestoreMesh(obj, grid.replacedMeshes[cell]);
    Release(data, lod, obj);
    grid.objects[cell] = nullptr;
    grid.replacedMeshes[cell].reset();
}

std::optional<Ptr<Mesh>> TerrainLayerView::PutHeightMesh(const Ref<Node>& obj, int32_t x, int32_t y, int32_t lod)
{
    const Ref<MeshRenderer> renderer = FirstMeshOf(obj);
    if (!renderer) {
        return std::nullopt;
    }
    const Ptr<Mesh> mesh = mRuntimeHeightMeshManager.GetHeightMesh(x, y, lod);
    if (!mesh) {
        return std::nullopt;
    }
    // The replaced mesh may itself be null. The optional still holds a value then, and RestoreMesh
    // puts the null back, unlike the case where no height mesh went in.
    Ptr<Mesh> replaced = renderer->SharedMesh();
    renderer->SetSharedMesh(mesh);
    return replaced;
}

void TerrainLayerView::RestoreMesh(const Ref<Node>& obj, const std::optional<Ptr<Mesh>>& replaced)
{
    const Ref<MeshRenderer> renderer = FirstMeshOf(obj);
    if (renderer && replaced) {
        renderer->SetSharedMesh(*replaced);
    }
}

void TerrainLayerView::PreprocessHeightMeshies(const std::optional<std::vector<std::string>>& usedPrefabPaths)
{
    if (!usedPrefabPaths) {
        return;
    }
    for (const std::string& path : *usedPrefabPaths) {
        // A path that does not exist is passed over, and so is a template without a mesh, so one
        // bad entry does not stop the others.
        if (!MapModuleResourceMgr::Exists(path)) {
            continue;
        }
        const Ref<MeshRenderer> renderer = FirstMeshOf(MapModuleResourceMgr::LoadPrefab(path));
        if (renderer && renderer->SharedMesh()) {
            mRuntimeHeightMeshManager.SetOriginalMesh(path, renderer->SharedMesh());
        }
    }
}

Ref<Node> TerrainLayerView::GetShownObject(int32_t lod, int32_t x, int32_t y) const
{
    // Unlike showing and hiding, this does not clamp the level: one without a grid gives none.
    if (lod < 0 || static_cast<size_t>(lod) >= mTerrainTiles.size()) {
        return nullptr;
    }
    const ViewGrid& grid = mTerrainTiles[static_cast<size_t>(lod)];
    const size_t cell = grid.IndexOf(x, y);
    return cell < grid.objects.size() ? grid.objects[cell] : nullptr;
}

void TerrainLayerView::Clear()
{
    for (ViewGrid& grid : mTerrainTiles) {
        for (Ref<Node>& obj : grid.objects) {
            if (obj) {
                // Objects are destroyed here, not handed back to the pool, so their replaced
                // meshes are simply forgotten. The grids keep their size, and cells can be shown
                // again.
                Destroy(obj);
            }
            obj = nullptr;
        }
        std::fill(grid.replacedMeshes.begin(), grid.replacedMeshes.end(), std::nullopt);
    }
}

} // namespace QEL::Map
