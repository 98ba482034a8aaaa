#pragma once

#include "base/math/Rect.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace QEL::Map {

/// What a quad tree files: an id, bounds on the ground, and a counter that its queries mark.
class IQuadTreeObject
{
public:
    virtual ~IQuadTreeObject() = default;
    virtual int32_t GetEntityID() const = 0;
    virtual Rect GetWorldBounds() const = 0;
    int32_t visibilityValue = 0;
};

/// Whether an object's bounds count as inside a query: both rectangles inclusive.
inline bool IntersectCondition(const Rect& modelWorldBounds, const Rect& bounds)
{
    return modelWorldBounds.XMin() <= bounds.XMax() && modelWorldBounds.XMax() >= bounds.XMin() &&
           modelWorldBounds.YMin() <= bounds.YMax() && modelWorldBounds.YMax() >= bounds.YMin();
}

template <class T>
struct QuadTreeNode
{
    QuadTreeNode(const Rect& bounds, int32_t depth) : bounds(bounds), depth(depth) {}

    bool IsIntersected(const Rect& worldBounds) const { return IntersectCondition(bounds, worldBounds); }

    std::array<std::unique_ptr<QuadTreeNode>, 4> children;
    std::vector<T*> objects;
    Rect bounds;
    int32_t depth = 0;
};

/// Files objects by their bounds in the smallest quadrant that holds them whole, down to a depth. What crosses a
/// quadrant's line stays at the parent; what lies outside the tree's area stays at the root. The tree does not own its
/// objects. Main thread.
template <class T>
class QuadTree
{
public:
    using Check = std::function<bool(const Rect& modelWorldBounds, const Rect& bounds)>;

    QuadTree(float mapMinX, float mapMinZ, float mapMaxX, float mapMaxZ, int32_t maxDepth)
        : mMapMinX(mapMinX),
          mMapMinZ(mapMinZ),
          mMapMaxX(mapMaxX),
          mMapMaxZ(mapMaxZ),
          mMaxDepth(maxDepth),
          mRoot(std::make_unique<QuadTreeNode<T>>(Rect(mapMinX, mapMinZ, mapMaxX - mapMinX, mapMaxZ - mapMinZ), 0))
    {}

    /// An id is filed once; a second object of the same id is ignored.
    void AddObject(T* obj)
    {
        if (!obj || mObjectIDToNode.contains(obj->GetEntityID())) {
            return;
        }
        const Rect b = obj->GetWorldBounds();
        QuadTreeNode<T>* node = mRoot.get();
        while (node->depth != mMaxDepth) {
            const Rect& n = node->bounds;
            const float w = n.width / 2;
            const float h = n.height / 2;
            const std::array<Rect, 4> quadrants = {Rect(n.x, n.y, w, h), Rect(n.x + w, n.y, w, h),
                                                   Rect(n.x, n.y + h, w, h), Rect(n.x + w, n.y + h, w, h)};
            int chosen = -1;
            for (int i = 0; i < 4; ++i) {
                const Rect& q = quadrants[static_cast<size_t>(i)];
                if (q.XMin() <= b.XMin() && q.YMin() <= b.YMin() && q.XMax() >= b.XMax() && q.YMax() >= b.YMax()) {
                    chosen = i;
                    break;
                }
            }
            if (chosen < 0) {
                break;
            }
            std::unique_ptr<QuadTreeNode<T>>& child = node->children[static_cast<size_t>(chosen)];
            if (!child) {
                child = std::make_unique<QuadTreeNode<T>>(quadrants[static_cast<size_t>(chosen)], node->depth + 1);
            }
            node = child.get();
        }
        node->objects.push_back(obj);
        mObjectIDToNode[obj->GetEntityID()] = node;
    }

    /// Appends what `check` finds touching `q` and adds `step` to each one's counter.
    void GetIntersection(const Rect& q, const Check& check, std::vector<T*>& intersections, int32_t step) const
    {
        if (q.XMin() > mMapMaxX || q.XMax() < mMapMinX || q.YMin() > mMapMaxZ || q.YMax() < mMapMinZ) {
            Test(*mRoot, q, check, intersections, step);
            return;
        }
        Visit(*mRoot, q, check, intersections, step);
    }

    size_t objectCount() const { return mObjectIDToNode.size(); }
    /// The depth of the node that holds the id, or -1.
    int32_t DepthOf(int32_t id) const
    {
        const auto found = mObjectIDToNode.find(id);
        return found == mObjectIDToNode.end() ? -1 : found->second->depth;
    }

private:
    static void Test(const QuadTreeNode<T>& node, const Rect& q, const Check& check, std::vector<T*>& intersections,
                     int32_t step)
    {
        for (T* object : node.objects) {
            if (check(object->GetWorldBounds(), q)) {
                intersections.push_back(object);
                object->visibilityValue += step;
            }
        }
    }

    static void Visit(const QuadTreeNode<T>& node, const Rect& q, const Check& check, std::vector<T*>& intersections,
                      int32_t step)
    {
        if (!node.IsIntersected(q)) {
            return;
        }
        for (const std::unique_ptr<QuadTreeNode<T>>& child : node.children) {
            if (child) {
                Visit(*child, q, check, intersections, step);
            }
        }
        Test(node, q, check, intersections, step);
    }

    float mMapMinX;
    float mMapMinZ;
    float mMapMaxX;
    float mMapMaxZ;
    int32_t mMaxDepth;
    std::unique_ptr<QuadTreeNode<T>> mRoot;
    std::unordered_map<int32_t, QuadTreeNode<T>*> mObjectIDToNode;
};

} // namespace QEL::Map
