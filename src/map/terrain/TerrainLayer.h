#pragma once

#include "map/layers/IBlendTerrainLayer.h"
#include "map/layers/MapLayerOf.h"
#include "map/terrain/BakedTerrainLODFile.h"
#include "map/terrain/BlendTerrainLODTransition.h"
#include "map/terrain/TerrainLayerData.h"
#include "map/terrain/TerrainLayerView.h"

#include <optional>
#include <string>
#include <vector>

namespace QEL::Map {

/// What the two grounds share: their data and view, the switch between detail levels with its transition, the
/// reading of the baked levels and the preloading of their templates. Main thread, but for `LoadData`, which the
/// loading thread may run.
class TerrainLayer : public MapLayerOf<TerrainLayerData, TerrainLayerView>, public IBlendTerrainLayer
{
public:
    using MapLayerOf::MapLayerOf;

    void Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
              bool async) override;
    void OnDestroy() override;
    /// True when the detail level changed.
    bool UpdateViewport(const Rect& newViewport, float newCameraZoom) override;
    void UpdateTerrainGeneratedLODHeight(int /*lod*/, float /*height*/) override {}
    float GetHeightAtPos(float x, float z) const override;

    /// A switch to or from the coarsest level goes through the transition, when it has a handler; any other shows
    /// the ground at once.
    void OnLODChange(int32_t lastLOD, int32_t curLOD, Vector3 newViewCenter);
    bool StartTransition(int32_t lastLOD, int32_t curLOD, Vector3 newViewCenter, float targetCameraHeight);
    /// Loads each template once, keeping nothing.
    static void PreloadPrefabs(const std::vector<std::string>& paths);

    BlendTerrainLODTransition& transition() { return mTransition; }

protected:
    /// The baked levels of a ground, from the streams when there are any, else through the map's asset door. None
    /// for a missing file, and, logged, for one that does not read or does not fit the ground's levels.
    struct BakedLODs
    {
        BakedTerrainLODFile file;
        std::vector<TerrainLODGrid> grids;
    };
    std::optional<BakedLODs> ReadBakedLODs(const std::string& path, const MapStreams* streams,
                                           BakedTerrainLODFile::Layout layout, int32_t lodCount,
                                           std::optional<Quaternion> rotation);
    /// Makes the view, hands the data its callback, registers the tiles' meshes and tells the map.
    void FinishLoadView(Ptr<TerrainLayerView> view, float rootY);
    /// The tile's height under a point of its cell; 0 without one.
    float SampleTileHeights(const TerrainHeights* heights, Vector2Int cell, float x, float z) const;
    virtual const TerrainHeights* HeightsOf(const ModelData& tile) const = 0;

    /// The baked levels' templates, preloaded once the view is made; none once they are.
    std::optional<std::vector<std::string>> mPreloadPrefabs = std::vector<std::string>();
    BlendTerrainLODTransition mTransition;
    bool mEnableTransition = true;
    float mForceToCameraHeight = 0;
};

} // namespace QEL::Map
