#pragma once

#include "map/layers/MapLayerView.h"
#include "map/terrain/TerrainHeightMeshManager.h"

#include <optional>
#include <string>
#include <vector>

namespace QEL::Map {

class GameObjectPool;
class ModelData;
class TerrainLayerData;

/// What the two grounds' views share: per detail level a grid of the engine objects shown, taken from and given back
/// to the map view's pool, and the baked height meshes that tiles show in place of their templates' own. A mesh put
/// in at show is given back at hide, so a pooled object never carries another tile's mesh. Main thread.
class TerrainLayerView : public MapLayerView
{
public:
    TerrainLayerView(const Ptr<TerrainLayerData>& layerData, bool asyncLoading);

    void SetZoom(float, bool) override {}
    void ReloadVisibleViews() override {}
    void OnDestroy() override;

    /// Shows the object when its flag is set, else hides it.
    void OnObjectActiveStateChange(ModelData* tileData, int32_t x, int32_t y, int32_t lod);
    virtual void ShowObject(ModelData& data, int32_t x, int32_t y, int32_t lod);
    virtual void HideObject(ModelData& data, int32_t x, int32_t y, int32_t lod);
    /// Registers the meshes that these templates carry; nothing for none.
    void PreprocessHeightMeshies(const std::optional<std::vector<std::string>>& usedPrefabPaths);
    /// Destroys every object shown.
    virtual void Clear();

    /// The object shown at that level and cell, or none.
    Ref<Node> GetShownObject(int32_t lod, int32_t x, int32_t y) const;
    size_t gridCount() const { return mTerrainTiles.size(); }

protected:
    struct ViewGrid
    {
        int32_t rows = 0;
        int32_t cols = 0;
        std::vector<Ref<Node>> objects;
        /// The meshes that height meshes replaced, per cell; none where no height mesh went in.
        std::vector<std::optional<Ptr<Mesh>>> replacedMeshes;

        size_t IndexOf(int32_t x, int32_t y) const;
    };

    /// Where a tile's object stands under the root.
    virtual void Place(const Ref<Node>& obj, const ModelData& data) const = 0;
    /// Whether the tile shows its baked height mesh at that level.
    virtual bool UsesHeightMesh(const ModelData& data, int32_t lod) const = 0;
    int32_t ClampLOD(int32_t lod) const;
    GameObjectPool* pool() const;
    Ref<Node> Require(const ModelData& data, int32_t lod) const;
    void Release(const ModelData& data, int32_t lod, const Ref<Node>& obj) const;
    /// Puts the tile's height mesh into the object; the mesh replaced, or none when no height mesh went in.
    std::optional<Ptr<Mesh>> PutHeightMesh(const Ref<Node>& obj, int32_t x, int32_t y, int32_t lod);
    /// Gives the object back the mesh that its height mesh replaced; nothing when none was.
    static void RestoreMesh(const Ref<Node>& obj, const std::optional<Ptr<Mesh>>& replaced);
    void CreateGameObjects();

    std::vector<ViewGrid> mTerrainTiles;
    TerrainHeightMeshManager mRuntimeHeightMeshManager;
};

} // namespace QEL::Map
