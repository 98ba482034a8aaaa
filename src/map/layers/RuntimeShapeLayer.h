#pragma once

#include "base/math/Color.h"
#include "map/data/LayerData.h"
#include "map/layers/MapLayerOf.h"
#include "map/layers/MapObjectData.h"
#include "map/layers/MapObjectLayerData.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
} // namespace engine

namespace QEL::Map {

class BigMesh;
class PropertyDatas;

/// A named, typed area of the map, which game code finds by a position. Its world bounds are what the hit tests use.
class ShapeData : public ModelData
{
public:
    ShapeData(int32_t id, const Ref<Map>& map, Vector3 position, const Rect& worldBounds, std::string name, Color color,
              Ptr<PropertyDatas> properties, int32_t customID, int32_t customType, bool addToObjectList);

    const std::string& name() const { return mName; }
    int32_t customID() const { return mCustomID; }
    int32_t customType() const { return mCustomType; }
    Color color() const { return mColor; }
    const Ptr<PropertyDatas>& properties() const { return mProperties; }

protected:
    Color mColor;
    std::string mName;
    Ptr<PropertyDatas> mProperties;
    int32_t mCustomID = 0;
    int32_t mCustomType = 0;
    int32_t mGameObjectSiblingIndex = -1;
};

/// A circle, found anywhere in its bounding square.
class CircleShapeData final : public ShapeData
{
public:
    CircleShapeData(int32_t id, const Ref<Map>& map, Vector3 center, float radius, std::string name, Color color,
                    Ptr<PropertyDatas> properties, int32_t customID, int32_t customType, bool addToObjectList);

    float radius() const { return mRadius; }

private:
    float mRadius = 0;
};

/// A rectangle along the axes, `size` being its extent in x and z.
class RectangleShapeData final : public ShapeData
{
public:
    RectangleShapeData(int32_t id, const Ref<Map>& map, Vector3 center, Vector2 size, std::string name, Color color,
                       Ptr<PropertyDatas> properties, int32_t customID, int32_t customType, bool addToObjectList);

private:
    Vector2 mSize;
};

/// A polygon of world vertices, found within their bounds.
class PolygonShapeData final : public ShapeData
{
public:
    PolygonShapeData(int32_t id, const Ref<Map>& map, Vector3 position, std::vector<Vector3> vertices, std::string name,
                     Color color, Ptr<PropertyDatas> properties, int32_t customID, int32_t customType,
                     bool addToObjectList);

private:
    std::vector<Vector3> mGlobalVertices;
};

/// The shapes of a shape layer in its quad tree, and the combined mesh built of them offline. Queries reuse one
/// result list. Main thread.
class ShapeLayerData final : public QuadTreeObjectLayerData
{
public:
    ShapeLayerData(const MapLayerDataHeader& header, const Ref<Map>& map, std::vector<int32_t> bindingIDs,
                   config::CombinedShapeMeshInfo combinedShapeMeshInfo);

    void AddRuntimeShape(const Ptr<ShapeData>& shape, bool multithreading);
    /// 0 when no shape lies there.
    int32_t GetHitShapeCustomID(Vector3 pos);
    /// Empty when no shape lies there.
    std::optional<std::string> GetHitShapeName(Vector3 pos);
    /// Every shape whose bounds meet the rectangle, in the list that every query reuses.
    const std::vector<ModelData*>& GetHitShapeData(float minX, float minZ, float maxX, float maxZ);
    config::CombinedShapeMeshInfo& combinedShapeMeshInfo() { return mCombinedShapeMeshInfo; }
    void ClearMeshData();

private:
    ShapeData* FirstHit(Vector3 pos);

    std::vector<ModelData*> mIntersections;
    config::CombinedShapeMeshInfo mCombinedShapeMeshInfo;
};

/// The combined shape mesh, hidden, with a mask texture of a texel per shape. Main thread.
class RuntimeShapeLayerView final : public MapLayerView
{
public:
    struct View
    {
        View(const std::vector<Vector3>& vertices, const std::vector<int32_t>& indices, const std::vector<Vector3>& uvs,
             int32_t shapeCount, const Ref<Node>& parent);
        void OnDestroy();

        std::unique_ptr<BigMesh> mesh;
        Ptr<Texture2D> maskTexture;
    };

    RuntimeShapeLayerView(const Ptr<ShapeLayerData>& layerData, bool asyncLoading);
    ~RuntimeShapeLayerView() override;

    void OnDestroy() override;
    void SetZoom(float, bool) override {}
    void ReloadVisibleViews() override {}
    const View* view() const { return mView.get(); }

private:
    std::unique_ptr<View> mView;
};

/// Named areas of the map that game code asks about by position. Never culled, one level. Main thread.
class RuntimeShapeLayer final : public MapLayerOf<ShapeLayerData, RuntimeShapeLayerView>
{
public:
    using MapLayerOf::MapLayerOf;
    static void RegisterType();

    void Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
              bool asyncLoading) override;
    void LoadData(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                  bool asyncLoading, const std::shared_ptr<const MapStreams>& streams) override;
    void LoadView() override;
    bool UpdateViewport(const Rect& /*newViewport*/, float /*newCameraZoom*/) override { return false; }

    int32_t GetHitShapeCustomID(Vector3 pos) const;
    std::optional<std::string> GetHitShapeName(Vector3 pos) const;

    int32_t horizontalTileCount() const override { return 1; }
    int32_t verticalTileCount() const override { return 1; }
};

} // namespace QEL::Map
