#pragma once

#include "base/bytes/ByteReader.h"
#include "map/layers/ModelLayer.h"

namespace QEL::Map {

/// One spline of a map's exported spline file: where it stands and the asset that draws it.
struct SplineRecord
{
    Rect bounds;
    std::string prefabPath;
    Vector3 position;
};

/// The splines that lead an exported spline file, after its version; the levels follow them. Throws for a file that
/// ends before its count is met. Any thread.
std::vector<SplineRecord> ReadSplineRecords(ByteReader& reader);

/// The quadratic Bezier curve through which paths are followed.
struct SplineUtils
{
    /// p0 (1 - t)² + p1 2 (1 - t) t + p2 t², t not clamped.
    static Vector3 Bezier(Vector3 p0, Vector3 p1, Vector3 p2, float t);
};

/// A spline's model at the layer's own level, hidden at the levels that hide objects. Main thread.
class SplineView final : public ModelView
{
public:
    using ModelView::ModelView;

    int32_t CalculateLOD() const override { return LayerLOD(); }
    /// True when the spline is hidden.
    bool CheckVisibility(ModelBase& model);

protected:
    void OnModelReady(const Ptr<ModelBase>& model) override;
    void OnLODChanged() override;
};

class SplineLayerView final : public ModelLayerView
{
public:
    using ModelLayerView::ModelLayerView;

protected:
    Ptr<MapObjectView> CreateObjectView(IMapObjectData& data) override;
};

/// The spline meshes of the map's exported spline file, with the detail levels that the file gives. The map makes
/// it after its other layers, with or without a record. A file that is missing leaves it empty with one level; a
/// damaged one is logged and leaves it so too. Main thread; the loading thread may read the file.
class SplineLayer final : public ModelLayer
{
public:
    using ModelLayer::ModelLayer;
    static void RegisterType();

    void Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
              bool asyncLoading) override;
    void LoadData(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                  bool asyncLoading, const std::shared_ptr<const MapStreams>& streams) override;
    void LoadView() override;
};

} // namespace QEL::Map
