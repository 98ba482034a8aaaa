/*
 * Merges vertices by a binary search over a sorted list, storing a new one only when the search
 * meets none that compares equal.
 */
#include "map/geometry/OptimizedVertexCombiner.h"

namespace QEL::Map {

int32_t OptimizedVertexCombiner::AddVertex(Vector2 pos)
{
    size_t low = 0;
    size_t high = mVertexIndexMap.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const int order = mCompare.Compare(mVertexIndexMap[middle].first, pos);
        if (order == 0) {
            return mVertexIndexMap[middle].second;
        }
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    const auto index = static_cast<int32_t>(mCombinedVertices.size());
    mCombinedVertices.push_back(pos);
    // The search ends at the place that keeps the list sorted. Inserting shifts the entries but
    // not the indexes they carry.
    mVertexIndexMap.insert(mVertexIndexMap.begin() + static_cast<std::ptrdiff_t>(low), {pos, index});
    return index;
}

} // namespace QEL::Map
