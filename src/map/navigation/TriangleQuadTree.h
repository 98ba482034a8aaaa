#pragma once

#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "map/geometry/GeometricAlgorithm.h"
#include "map/navigation/Coord.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace QEL::Map {

/// Point and circle tests against a set of triangles on the ground.
class ITriangleQuadTree
{
public:
    virtual ~ITriangleQuadTree() = default;
    virtual void OnDestroy() = 0;
    /// Whether a triangle contains the point.
    virtual bool IsTriangleIntersectedWithPoint(float x, float z) const = 0;
    /// Whether a triangle meets the circle.
    virtual bool IsTriangleIntersectedWithCircle(float centerX, float centerZ, float radius) const = 0;
};

/// A quad tree over a range of the triangles of an indexed mesh. A triangle sits at the deepest node whose quarter
/// holds all three of its vertices, and never deeper than the maximum depth; triangles that straddle a border stay
/// higher up. Built once, then read from any number of threads.
///
/// `Vertex` is the type of the mesh's vertices: world points, or fixed-point `Geo::Coord`; `T` the index type.
template <class T, class Vertex>
class TriangleQuadTreeBase : public ITriangleQuadTree
{
public:
    struct Triangle
    {
        T v0;
        T v1;
        T v2;
    };

    /// Builds over the triangles at indices[startIndex] to indices[endIndex], three indices each; an incomplete last
    /// triangle and triangles naming a vertex beyond the table are left out. The root covers `startOffset` to
    /// `startOffset` + `mapSize`. `addVertex` and `indexByteCount` do not change the tree.
    void Create(std::string name, Vector2 startOffset, Vector2 mapSize,
                std::shared_ptr<const std::vector<Vertex>> vertices, std::span<const T> indices, int startIndex,
                int endIndex, int maxDepth, bool addVertex = false, int indexByteCount = sizeof(T))
    {
        (void)addVertex;
        (void)indexByteCount;
        Reset();
        mName = std::move(name);
        mMaxDepth = maxDepth;
        mStartIndex = startIndex;
        mEndIndex = endIndex;
        mVertices = std::move(vertices);
        mRootNode = std::make_unique<Node>();
        mRootNode->bounds = Rect(startOffset.x, startOffset.y, mapSize.x, mapSize.y);
        if (!mVertices || mVertices->empty() || startIndex < 0) {
            return;
        }
        const int64_t count = (static_cast<int64_t>(endIndex) - startIndex + 1) / 3;
        for (int64_t k = 0; k < count; ++k) {
            const auto i = static_cast<size_t>(startIndex + 3 * k);
            if (i + 2 >= indices.size()) {
                break;
            }
            const Triangle t{indices[i], indices[i + 1], indices[i + 2]};
            if (IsValidIndex(t.v0) && IsValidIndex(t.v1) && IsValidIndex(t.v2)) {
                AddTriangle(*mRootNode, t);
            }
        }
    }

    void Reset()
    {
        mRootNode.reset();
        mMaxDepth = 0;
    }

    void OnDestroy() override {}

    bool IsTriangleIntersectedWithPoint(float x, float z) const override
    {
        return mRootNode && PointQuery(*mRootNode, x, z);
    }

    bool IsTriangleIntersectedWithCircle(float centerX, float centerZ, float radius) const override
    {
        return mRootNode && CircleQuery(*mRootNode, centerX, centerZ, radius);
    }

    Vector2 GetVertex(size_t i) const
    {
        if constexpr (std::is_same_v<Vertex, Geo::Coord>) {
            return (*mVertices)[i].ToVector2();
        } else {
            return (*mVertices)[i];
        }
    }
    size_t GetVertexCount() const { return mVertices ? mVertices->size() : 0; }
    const std::string& name() const { return mName; }

private:
    struct Node
    {
        Rect bounds;
        int depth = 0;
        std::array<std::unique_ptr<Node>, 4> children;
        std::vector<Triangle> triangles;
    };

    bool IsValidIndex(T index) const { return index >= 0 && static_cast<size_t>(index) < mVertices->size(); }

    static bool Holds(const Rect& quarter, Vector2 p)
    {
        return quarter.x <= p.x && p.x < quarter.x + quarter.width && quarter.y <= p.y &&
               p.y < quarter.y + quarter.height;
    }

    static Rect Quarter(const Rect& bounds, int slot)
    {
        const float w = bounds.width / 2;
        const float h = bounds.height / 2;
        return Rect(bounds.x + (slot % 2 == 1 ? w : 0), bounds.y + (slot >= 2 ? h : 0), w, h);
    }

    void AddTriangle(Node& root, const Triangle& t)
    {
        const Vector2 a = GetVertex(static_cast<size_t>(t.v0));
        const Vector2 b = GetVertex(static_cast<size_t>(t.v1));
        const Vector2 c = GetVertex(static_cast<size_t>(t.v2));
        Node* node = &root;
        while (node->depth < mMaxDepth) {
            int slot = 0;
            while (slot < 4) {
                const Rect quarter = Quarter(node->bounds, slot);
                if (Holds(quarter, a) && Holds(quarter, b) && Holds(quarter, c)) {
                    break;
                }
                ++slot;
            }
            if (slot == 4) {
                break;
            }
            std::unique_ptr<Node>& child = node->children[static_cast<size_t>(slot)];
            if (!child) {
                child = std::make_unique<Node>();
                child->bounds = Quarter(node->bounds, slot);
                child->depth = node->depth + 1;
            }
            node = child.get();
        }
        node->triangles.push_back(t);
    }

    bool PointQuery(const Node& node, float x, float z) const
    {
        const Rect& r = node.bounds;
        if (x < r.x || z < r.y || x > r.x + r.width || z > r.y + r.height) {
            return false;
        }
        for (const Triangle& t : node.triangles) {
            if (GeometricAlgorithm::PointInTriangle({x, z}, GetVertex(static_cast<size_t>(t.v0)),
                                                    GetVertex(static_cast<size_t>(t.v1)),
                                                    GetVertex(static_cast<size_t>(t.v2)))) {
                return true;
            }
        }
        for (const auto& child : node.children) {
            if (child && PointQuery(*child, x, z)) {
                return true;
            }
        }
        return false;
    }

    bool CircleQuery(const Node& node, float x, float z, float radius) const
    {
        const Rect& r = node.bounds;
        if (x + radius < r.x || z + radius < r.y || x - radius > r.x + r.width || z - radius > r.y + r.height) {
            return false;
        }
        for (const Triangle& t : node.triangles) {
            std::array<Vector2, 3> corners{GetVertex(static_cast<size_t>(t.v0)), GetVertex(static_cast<size_t>(t.v1)),
                                           GetVertex(static_cast<size_t>(t.v2))};
            // The circle test takes the inner side of counter-clockwise corners; meshes come in either winding.
            const Vector2 ab = corners[1] - corners[0];
            const Vector2 ac = corners[2] - corners[0];
            if (ab.x * ac.y - ab.y * ac.x < 0) {
                std::swap(corners[1], corners[2]);
            }
            if (GeometricAlgorithm::TriangleCircleIntersection2D(x, z, radius, corners)) {
                return true;
            }
        }
        for (const auto& child : node.children) {
            if (child && CircleQuery(*child, x, z, radius)) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<Node> mRootNode;
    int mMaxDepth = 0;
    int mStartIndex = 0;
    int mEndIndex = 0;
    std::string mName;
    std::shared_ptr<const std::vector<Vertex>> mVertices;
};

/// Over world-unit vertices.
template <class T>
using TriangleQuadTree = TriangleQuadTreeBase<T, Vector2>;
/// Over fixed-point vertices.
template <class T>
using TriangleQuadTreeCoord = TriangleQuadTreeBase<T, Geo::Coord>;

} // namespace QEL::Map
