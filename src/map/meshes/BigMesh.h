#pragma once

#include "base/math/Rect.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"
#include "map/geometry/CurveConfig.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Material;
class Mesh;
} // namespace engine

namespace QEL::Map {

/// One mesh of any size: its indices are split into sub-meshes of at most 60000, each drawn with a copy of the
/// material. Main thread.
class BigMesh
{
public:
    static constexpr size_t kIndicesPerSubMesh = 60000;

    BigMesh(const std::string& name, std::vector<Vector3> vertices, const std::vector<int32_t>& indices,
            std::optional<std::vector<Vector2>> uvs, const Ref<Node>& parent, const Ptr<Material>& material);

    void SetActive(bool active);
    const Ptr<Material>& material() const { return mMaterial; }
    const Ptr<Mesh>& mesh() const { return mMesh; }
    const Ref<Node>& root() const { return mRoot; }
    void OnDestroy();

private:
    Ptr<Mesh> mMesh;
    Ref<Node> mRoot;
    Ptr<Material> mMaterial;
};

/// A mesh object and its material that the railway layer makes and destroys. Main thread.
class BigMeshViewer
{
public:
    /// Destroys the material and the object at once.
    void OnDestroy();

    Ref<Node> mMeshObject;
    Ptr<Material> mMaterial;
};

/// How the map camera is held back at the map's border.
class BorderClampConfig final : public CurveConfig
{
public:
    BorderClampConfig()
    {
        mStartTime = 0;
        mStartValue = 15;
        mDeltaTime = 50;
        mDeltaValue = 5;
    }

    float bottomMinOffset = 0;
    float bottomMaxOffset = 0;
    float topMinOffset = 0;
    float topMaxOffset = 0;
    float viewZOffsetMin = 0;
    float viewZOffsetMax = 0;
};

/// Decides whether a model's ground bounds meet the view, for the quad-tree object layers.
using QuadTreeObjectConditionCheck = std::function<bool(const Rect& modelWorldBounds, const Rect& viewBounds)>;

class CheckQuadTreeObjectVisibility
{
public:
    explicit CheckQuadTreeObjectVisibility(QuadTreeObjectConditionCheck checkFunc) : mCheckFunc(std::move(checkFunc)) {}

    bool Check(const Rect& modelWorldBounds, const Rect& viewBounds) const
    {
        return mCheckFunc(modelWorldBounds, viewBounds);
    }

private:
    QuadTreeObjectConditionCheck mCheckFunc;
};

class QuadTreeIntersectionTest
{
public:
    /// Rectangles that only touch meet.
    static bool IntersectCondition(const Rect& modelWorldBounds, const Rect& bounds)
    {
        return !(bounds.XMax() < modelWorldBounds.XMin() || bounds.XMin() > modelWorldBounds.XMax() ||
                 bounds.YMin() > modelWorldBounds.YMax() || bounds.YMax() < modelWorldBounds.YMin());
    }
};

} // namespace QEL::Map
