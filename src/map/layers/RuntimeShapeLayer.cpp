/*
 * Turns a shape layer's record into circles, rectangles and polygons kept by their ground bounds,
 * and answers which shape lies at a position. LoadData builds the shapes and adds the layer to the
 * map; LoadView then builds a hidden combined mesh and its mask texture from that data, so it has
 * to come second. Building the view empties the mesh arrays held by the data. Hit queries pass
 * from the layer to its data, test bounds rather than outlines, and share one result list.
 */
#include "map/layers/RuntimeShapeLayer.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "map/core/Map.h"
#include "map/data/ObjectData.h"
#include "map/meshes/BigMesh.h"
#include "map/module/MapModule.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/utils/PropertyData.h"
#include "map/utils/Utils.h"

#include <algorithm>

namespace QEL::Map {
namespace {

/// The ground rectangle around the vertices; an empty one at (0, 0) without any.
Rect BoundsOf(const std::vector<Vector3>& vertices)
{
    if (vertices.empty()) {
        return {};
    }
    // The y of these vectors holds the world z. Both start at the first vertex, not at zero, so a
    // shape far from the origin does not stretch to it. Vertices (2, 5, 3) and (6, 0, 1) give min
    // (2, 1) and max (6, 3).
    Vector2 min(vertices.front().x, vertices.front().z);
    Vector2 max = min;
    for (const Vector3& vertex : vertices) {
        min = Vector2::Min(min, {vertex.x, vertex.z});
        max = Vector2::Max(max, {vertex.x, vertex.z});
    }
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

} // namespace

// ---- Shapes

ShapeData::ShapeData(int32_t id, const Ref<Map>& map, Vector3 position, const Rect& worldBounds, std::string name,
                     Color color, Ptr<PropertyDatas> properties, int32_t customID, int32_t customType,
                     bool addToObjectList)
    : ModelData(id, map, position, Quaternion::Identity, Vector3::One, nullptr, false, Rect(), addToObjectList),
      mColor(color),
      mName(std::move(name)),
      mProperties(properties ? std::move(properties) : New<PropertyDatas>()),
      mCustomID(customID),
      mCustomType(customType)
{
    // The base constructor was handed an empty rectangle, so the real bounds are set here, before
    // the shape can be added to a layer.
    mWorldBounds = worldBounds;
}

// Centre x 10, z 20 and radius 3 give a square from (7, 17) with side 6. The point (7.5, 17.5)
// therefore hits, though it is about 3.5 from the centre.
CircleShapeData::CircleShapeData(int32_t id, const Ref<Map>& map, Vector3 center, float radius, std::string name,
                                 Color color, Ptr<PropertyDatas> properties, int32_t customID, int32_t customType,
                                 bool addToObjectList)
    : ShapeData(id, map, center, Rect(center.x - radius, center.z - radius, 2 * radius, 2 * radius), std::move(name),
                color, std::move(properties), customID, customType, addToObjectList),
      mRadius(radius)
{}

// The y of the size runs along z. Centre x 10, z 20 with size (4, 6) covers x 8 to 12 and z 17 to
// 23.
RectangleShapeData::RectangleShapeData(int32_t id, const Ref<Map>& map, Vector3 center, Vector2 size, std::string name,
                                       Color color, Ptr<PropertyDatas> properties, int32_t customID, int32_t customType,
                                       bool addToObjectList)
    : ShapeData(id, map, center, Rect(center.x - size.x / 2, center.z - size.y / 2, size.x, size.y), std::move(name),
                color, std::move(properties), customID, customType, addToObjectList),
      mSize(size)
{}

// The bounds are taken while the base is constructed, which comes before the member that moves the
// vertices away. The position plays no part in the bounds, since the vertices are already in world
// space.
PolygonShapeData::PolygonShapeData(int32_t id, const Ref<Map>& map, Vector3 position, std::vector<Vector3> vertices,
                                   std::string name, Color color, Ptr<PropertyDatas> properties, int32_t customID,
                                   int32_t customType, bool addToObjectList)
    : ShapeData(id, map, position, BoundsOf(vertices), std::move(name), color, std::move(properties), customID,
                customType, addToObjectList),
      mGlobalVertices(std::move(vertices))
{}

// ---- ShapeLayerData

ShapeLayerData::ShapeLayerData(const MapLayerDataHeader& header, const Ref<Map>& map, std::vector<int32_t> bindingIDs,
                               config::CombinedShapeMeshInfo combinedShapeMeshInfo)
    : QuadTreeObjectLayerData(header, nullptr, map, std::move(bindingIDs), nullptr),
      mCombinedShapeMeshInfo(std::move(combinedShapeMeshInfo))
{}

void ShapeLayerData::AddRuntimeShape(const Ptr<ShapeData>& shape, bool multithreading)
{
    AddObjectData(Ptr<MapObjectData>(shape), multithreading);
}

// The by-position lookups fill the same list, so a caller must copy the result to keep it past any
// of them.
const std::vector<ModelData*>& ShapeLayerData::GetHitShapeData(float minX, float minZ, float maxX, float maxZ)
{
    FindObjectsInRange(minX, minZ, maxX, maxZ, mIntersections);
    return mIntersections;
}

// A point is queried as a range whose two corners coincide. Where shapes overlap, the first in the
// list wins and nothing here ranks them. An object that is not a ShapeData counts as a miss.
ShapeData* ShapeLayerData::FirstHit(Vector3 pos)
{
    const std::vector<ModelData*>& hits = GetHitShapeData(pos.x, pos.z, pos.x, pos.z);
    return hits.empty() ? nullptr : dynamic_cast<ShapeData*>(hits.front());
}

// A shape whose own custom ID is 0 looks like a miss here; GetHitShapeName can tell the two apart.
int32_t ShapeLayerData::GetHitShapeCustomID(Vector3 pos)
{
    const ShapeData* shape = FirstHit(pos);
    return shape ? shape->customID() : 0;
}

// The optional separates a shape with an empty name from no shape at all.
std::optional<std::string> ShapeLayerData::GetHitShapeName(Vector3 pos)
{
    const ShapeData* shape = FirstHit(pos);
    return shape ? std::optional(shape->name()) : std::nullopt;
}

// Frees only the three arrays; the map from custom IDs to mesh indices stays.
void ShapeLayerData::ClearMeshData()
{
    mCombinedShapeMeshInfo.combinedVertices.reset();
    mCombinedShapeMeshInfo.combinedUVs.reset();
    mCombinedShapeMeshInfo.combinedIndices.reset();
}

// ---- RuntimeShapeLayerView

RuntimeShapeLayerView::View::View(const std::vector<Vector3>& vertices, const std::vector<int32_t>& indices,
                                  const std::vector<Vector3>& uvs, int32_t shapeCount, const Ref<Node>& parent)
{
    // Without a configured path the mesh is built with a null material.
    const std::string& path = MapModule::defaultShapeMeshMaterial();
    const Ptr<Material> material = path.empty() ? nullptr : MapModuleResourceMgr::LoadMaterial(path);
    // Only x and y of each UV are used. The mesh takes the UVs only when there is one per vertex:
    // 100 vertices with 99 UVs are built without any.
    std::vector<Vector2> flat;
    for (const Vector3& uv : uvs) {
        flat.emplace_back(uv.x, uv.y);
    }
    mesh = std::make_unique<BigMesh>("Shape Mesh", vertices, indices,
                                     flat.size() == vertices.size() ? std::optional(flat) : std::nullopt, parent,
                                     material);
    mesh->SetActive(false);
    // Each side is raised to at least 1, so a shape count of 0 cannot produce a texture without
    // texels.
    const Vector2Int size = Utils::CalculateSmallestPOTTextureSize(shapeCount);
    maskTexture = New<Texture2D>(std::max(size.x, 1), std::max(size.y, 1), TextureFormat::Rgba32);
    // Point filtering keeps each shape's texel apart; a smoothing filter would blend in the values
    // of neighbouring shapes.
    maskTexture->Filter = FilterMode::Point;
    // Asks the mesh for its material, so the mask goes to the one it really holds, and is skipped
    // when it holds none.
    if (mesh->material()) {
        mesh->material()->SetTexture("_Mask", maskTexture);
    }
}

void RuntimeShapeLayerView::View::OnDestroy()
{
    // The mesh's own teardown has to run before the pointer is cleared, which deletes it. A second
    // call finds null and does nothing.
    if (mesh) {
        mesh->OnDestroy();
    }
    mesh = nullptr;
    maskTexture = nullptr;
}

RuntimeShapeLayerView::RuntimeShapeLayerView(const Ptr<ShapeLayerData>& layerData, bool asyncLoading)
    : MapLayerView(Ptr<MapLayerData>(layerData), asyncLoading)
{
    config::CombinedShapeMeshInfo& info = layerData->combinedShapeMeshInfo();
    // A layer without combined vertices gets no View, so view() returns null; its shapes can still
    // be hit. Missing indices or UVs are passed on as empty lists.
    if (info.combinedVertices && !info.combinedVertices->empty()) {
        mView = std::make_unique<View>(*info.combinedVertices, info.combinedIndices.value_or(std::vector<int32_t>()),
                                       info.combinedUVs.value_or(std::vector<Vector3>()),
                                       static_cast<int32_t>(info.customIDToShapeMeshIndex.size()), mRoot);
    }
    // Must follow the View, which reads these arrays. A second view made from the same data would
    // find no vertices and have no mesh.
    layerData->ClearMeshData();
}

// Defined here because the header only declares BigMesh, and deleting the View needs its full
// type.
RuntimeShapeLayerView::~RuntimeShapeLayerView() = default;

void RuntimeShapeLayerView::OnDestroy()
{
    MapLayerView::OnDestroy();
    if (mView) {
        mView->OnDestroy();
    }
    // From here on view() returns null.
    mView = nullptr;
}

// ---- RuntimeShapeLayer

void RuntimeShapeLayer::RegisterType()
{
    Reflect<RuntimeShapeLayer, MapLayerBase>("RuntimeShapeLayer");
}

void RuntimeShapeLayer::Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                             bool asyncLoading)
{
    // Null streams select the single-threaded insert, and both steps run one after the other
    // within this call.
    LoadData(layerData, setting, asyncLoading, nullptr);
    LoadView();
}

void RuntimeShapeLayer::LoadData(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                                 bool /*asyncLoading*/, const std::shared_ptr<const MapStreams>& streams)
{
    // A record of another type leaves mLayerData null: the layer is not added to the map, and
    // LoadView then does nothing.
    const auto* record = dynamic_cast<const config::ShapeLayerData*>(layerData.Get());
    if (!record) {
        return;
    }
    // The grid is a single tile spanning the layer's whole width and height.
    const MapLayerDataHeader header(record->id(), record->name, 1, 1, record->width, record->height,
                                    config::GridType::Rectangle, LayerOrigin(*record, setting), record->yRotation);
    // The mesh arrays are copied out of the const record, so clearing them later leaves the record
    // whole.
    mLayerData = New<ShapeLayerData>(header, mMap, record->bindingIDs, record->combinedShapeMeshInfo);
    mLayerData->isLoading = true;
    // The presence of streams, not the asyncLoading argument, decides how shapes are inserted.
    const bool multithreading = streams != nullptr;
    for (const Ptr<config::MapObjectData>& object : record->objects) {
        const auto* shape = dynamic_cast<const config::ShapeData*>(object.Get());
        if (!shape) {
            continue;
        }
        // Stays null for a shape that is none of the three kinds below, which is then left out.
        Ptr<ShapeData> made;
        if (const auto* circle = dynamic_cast<const config::CircleShapeData*>(shape)) {
            made = New<CircleShapeData>(shape->id(), mMap, shape->position, circle->radius, shape->name, shape->color,
                                        shape->properties, shape->customID, shape->customType, true);
        } else if (const auto* rectangle = dynamic_cast<const config::RectangleShapeData*>(shape)) {
            made = New<RectangleShapeData>(shape->id(), mMap, shape->position,
                                           Vector2(rectangle->size.x, rectangle->size.y), shape->name, shape->color,
                                           shape->properties, shape->customID, shape->customType, true);
        } else if (const auto* polygon = dynamic_cast<const config::PolygonShapeData*>(shape)) {
            made = New<PolygonShapeData>(shape->id(), mMap, shape->position, polygon->vertices, shape->name,
                                         shape->color, shape->properties, shape->customID, shape->customType, true);
        }
        if (made) {
            mLayerData->AddRuntimeShape(made, multithreading);
        }
    }
    // Reset before the map receives the layer, so the map gets it with all its shapes in place.
    mLayerData->isLoading = false;
    mMap->AddMapLayer(Ptr<MapLayerBase>(this));
}

void RuntimeShapeLayer::LoadView()
{
    if (!mLayerData) {
        return;
    }
    // The view is always created with asyncLoading false, whatever Load was given. It is stored
    // before the map is told that the layer has loaded.
    mLayerView = New<RuntimeShapeLayerView>(mLayerData, false);
    mMap->OnMapLayerLoaded(Ptr<MapLayerBase>(this));
}

int32_t RuntimeShapeLayer::GetHitShapeCustomID(Vector3 pos) const
{
    // Before the data is loaded this answers 0, the same as for a miss.
    return mLayerData ? mLayerData->GetHitShapeCustomID(pos) : 0;
}

std::optional<std::string> RuntimeShapeLayer::GetHitShapeName(Vector3 pos) const
{
    return mLayerData ? mLayerData->GetHitShapeName(pos) : std::nullopt;
}

} // namespace QEL::Map
