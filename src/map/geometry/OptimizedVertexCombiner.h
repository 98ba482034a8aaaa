#pragma once

#include "base/math/Vector2.h"
#include "map/Fwd.h"
#include "map/utils/Compare.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace QEL::Map {

/// Gives each 2D vertex one index: a vertex within the distance error of an earlier one on both axes takes that one's
/// index. The tolerant comparison is no strict order, so the vertices are kept sorted in a vector and searched by
/// halving, as a balanced tree would search them. One thread at a time.
class OptimizedVertexCombiner
{
public:
    explicit OptimizedVertexCombiner(float distanceError) : mCompare(distanceError) {}

    int32_t AddVertex(Vector2 pos);
    /// In the order in which they were first added.
    const std::vector<Vector2>& GetVertices() const { return mCombinedVertices; }

private:
    CompareVector2 mCompare;
    std::vector<Vector2> mCombinedVertices;
    /// Sorted by `mCompare`: each vertex with its index.
    std::vector<std::pair<Vector2, int32_t>> mVertexIndexMap;
};

} // namespace QEL::Map
