/*
 * Loads the splines that a map exports to a file of their own and turns each into a model object
 * of one layer. Load runs LoadData and then LoadView: the first parses the records, puts them in
 * mLayerData and adds the layer to the map, the second makes the view, which needs that data.
 * SplineLayerView then makes a SplineView for an object, and the SplineView switches its model on
 * or off by the hideObject flag of the layer's level, both when the model is ready and when the
 * level changes.
 */
#include "map/layers/SplineLayer.h"

#include "core/log/D.h"
#include "engine/reflect/Reflect.h"
#include "map/core/Map.h"
#include "map/core/MapSetting.h"
#include "map/core/MapStreams.h"
#include "map/data/LayerData.h"
#include "map/data/MapCoreDef.h"
#include "map/layers/MapLayerLODConfig.h"
#include "map/models/ModelBase.h"
#include "map/utils/Readers.h"

namespace QEL::Map {
namespace {

/// A spline takes at least its bounds, its text's count, its position; a level 14 bytes.
constexpr size_t kSplineBytes = 36;
// Two floats, a flag, an integer and a flag, as LoadData reads them: 4 + 4 + 1 + 4 + 1.
constexpr size_t kLevelBytes = 14;

} // namespace

std::vector<SplineRecord> ReadSplineRecords(ByteReader& reader)
{
    // The version's value goes unused; reading it moves the reader on to the count.
    Utils::ReadVersion(reader);
    const size_t count = reader.ReadCount(kSplineBytes);
    std::vector<SplineRecord> splines;
    for (size_t i = 0; i < count; ++i) {
        SplineRecord& spline = splines.emplace_back();
        const Vector2 min = Utils::ReadVector2(reader);
        const Vector2 max = Utils::ReadVector2(reader);
        // The file holds two corners while Rect takes a size: (2, 3) and (10, 7) give x 2, y 3,
        // width 8 and height 4.
        spline.bounds = Rect(min.x, min.y, max.x - min.x, max.y - min.y);
        spline.prefabPath = Utils::ReadString(reader);
        spline.position = Utils::ReadVector3(reader);
    }
    return splines;
}

// At t = 0.5 the weights are 0.25, 0.5 and 0.25. They sum to 1, so the curve starts at p0 for t =
// 0, ends at p2 for t = 1 and is merely pulled towards p1.
Vector3 SplineUtils::Bezier(Vector3 p0, Vector3 p1, Vector3 p2, float t)
{
    const float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

// ---- SplineView

bool SplineView::CheckVisibility(ModelBase& model)
{
    // Without a view, data or a level table, or at a level outside the table, the spline stays
    // shown.
    const Ptr<MapLayerData> layer = mLayerView ? mLayerView->layerData() : nullptr;
    const int32_t lod = LayerLOD();
    bool hidden = false;
    if (layer && layer->lodConfig() && lod >= 0 && lod < layer->lodConfig()->lodCount()) {
        hidden = layer->lodConfig()->lodConfigs()[static_cast<size_t>(lod)].hideObject;
    }
    model.SetActive(!hidden);
    return hidden;
}

// A level change that came before the model found no mModel to hide, so the level's flag is
// applied once the model is there.
void SplineView::OnModelReady(const Ptr<ModelBase>& model)
{
    ModelView::OnModelReady(model);
    CheckVisibility(*model);
}

void SplineView::OnLODChanged()
{
    // A hidden model skips the base class's handling of the new level; that runs at the next
    // change to a level that shows it.
    if (mModel && CheckVisibility(*mModel)) {
        return;
    }
    ModelView::OnLODChanged();
}

Ptr<MapObjectView> SplineLayerView::CreateObjectView(IMapObjectData& data)
{
    const Ptr<SplineView> view = New<SplineView>(data, Ref<MapObjectLayerView>(this));
    view->CreateModel(data, mLayerData ? mLayerData->currentLOD() : 0);
    return view;
}

// ---- SplineLayer

void SplineLayer::RegisterType()
{
    Reflect<SplineLayer, MapLayerBase>("SplineLayer");
}

void SplineLayer::Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                       bool asyncLoading)
{
    LoadData(layerData, setting, asyncLoading, nullptr);
    LoadView();
}

void SplineLayer::LoadData(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                           bool /*asyncLoading*/, const std::shared_ptr<const MapStreams>& streams)
{
    const Vector3 origin = setting ? setting->origin : Vector3::Zero;
    // The grid is one row by one column, with the map's own width and height as the size of its
    // single tile.
    const MapLayerDataHeader header(mMap->nextCustomObjectID(), "LayerSpline", 1, 1, mMap->mapWidth(),
                                    mMap->mapHeight(), config::GridType::Rectangle, origin, 0);
    // One level that hides nothing is there from the start and stays when the file gives no
    // levels.
    const std::vector<MapLayerLODConfig::LOD> starting = {MapLayerLODConfig::LOD(
        MapLayerLODConfig::GetDefaultLODName(0), 1, 0, false, 100, false, config::MapLayerLODConfigFlag::None, 0)};
    std::vector<int32_t> bindings = layerData ? layerData->bindingIDs : std::vector<int32_t>{0};
    mLayerData = New<QuadTreeObjectLayerData>(header, New<MapLayerLODConfig>(mMap, starting), mMap, std::move(bindings),
                                              nullptr);
    mLayerData->isLoading = true;
    const std::string path = MapCoreDef::GetFullExportedSplineDataFilePath(mMap->dataFolder());
    const TextStream stream = MapStreams::Open(streams.get(), path);
    if (stream) {
        // Read whole before anything is made, so that a damaged file leaves the layer empty.
        std::vector<SplineRecord> splines;
        std::vector<MapLayerLODConfig::LOD> levels;
        try {
            ByteReader reader(*stream);
            splines = ReadSplineRecords(reader);
            const size_t levelCount = reader.ReadCount(kLevelBytes);
            for (size_t i = 0; i < levelCount; ++i) {
                // Each field is read in a statement of its own: C++ leaves open the order in which
                // arguments are evaluated, and the bytes must be taken in the file's order.
                const float changeZoom = reader.ReadFloat();
                const float threshold = reader.ReadFloat();
                const bool hideObject = reader.ReadBool();
                const int32_t shaderLOD = reader.ReadInt32();
                const bool useRenderTexture = reader.ReadBool();
                levels.emplace_back("", changeZoom, threshold, hideObject, shaderLOD, useRenderTexture,
                                    config::MapLayerLODConfigFlag::None, 0);
            }
        } catch (const std::exception& error) {
            D::Error("the spline file {0} is damaged: {1}", path, error.what());
            // Reading may fail among the levels, when splines is already full, so both lists are
            // emptied.
            splines.clear();
            levels.clear();
        }
        // The presence of streams decides this, not asyncLoading; Load passes none and so gets
        // false.
        const bool multithreading = streams != nullptr;
        for (const SplineRecord& spline : splines) {
            const int32_t id = mMap->nextCustomObjectID();
            const Ptr<ModelTemplate> modelTemplate =
                mMap->GetOrCreateModelTemplate(multithreading, id, spline.prefabPath, Rect(), false, false);
            // Positions count from the origin: (5, 0, 3) with an origin of (100, 0, 200) stands at
            // (105, 0, 203).
            mLayerData->AddObjectData(
                Ptr<MapObjectData>(New<ModelData>(id, mMap, spline.position + origin, Quaternion::Identity,
                                                  Vector3::One, modelTemplate, true, spline.bounds, true)),
                multithreading);
        }
        if (!levels.empty()) {
            mLayerData->SetLodConfig(New<MapLayerLODConfig>(mMap, std::move(levels)));
        }
    }
    mLayerData->isLoading = false;
    mMap->AddMapLayer(Ptr<MapLayerBase>(this));
}

void SplineLayer::LoadView()
{
    if (!mLayerData) {
        return;
    }
    mLayerView = New<SplineLayerView>(Ptr<MapLayerData>(mLayerData), true);
    mLayerView->SetActive(true);
    mLayerData->TellView(Ref<MapObjectLayerView>(mLayerView.Get()));
    // The map is told last, when the view is active and the data knows it.
    mMap->OnMapLayerLoaded(Ptr<MapLayerBase>(this));
}

} // namespace QEL::Map
