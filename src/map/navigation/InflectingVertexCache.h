#pragma once

#include "map/navigation/Coord.h"
#include "map/navigation/Edge.h"

#include <deque>

namespace QEL::Map::Nav {

/// A side of the funnel: the way from the apex to one inflection point of a portal.
struct InflectVertex
{
    Geo::Vector Vec;
    const Geo::Edge* Edge = nullptr;
    /// The portal's place in the portal list.
    int32_t EdgeIdx = 0;
    /// 0 for the portal's first inflection point, else its second.
    int32_t VerIdx = 0;

    Geo::Coord GetVertice() const { return VerIdx == 0 ? Edge->Inflect0 : Edge->Inflect1; }
    void Init(Geo::Coord start, const Geo::Edge& edge, int32_t edgeIdx, int32_t verIdx)
    {
        Edge = &edge;
        EdgeIdx = edgeIdx;
        VerIdx = verIdx;
        Vec = Geo::Vector(start, GetVertice());
    }
};

/// Funnel sides for one context, reused from request to request: what it hands out stays valid until `Clear`.
class InflectingVertexCache
{
public:
    InflectVertex* CreateVertex(Geo::Coord start, const Geo::Edge& edge, int32_t edgeIdx, int32_t verIdx)
    {
        if (mUsed == mVertices.size()) {
            mVertices.emplace_back();
        }
        InflectVertex* vertex = &mVertices[mUsed++];
        vertex->Init(start, edge, edgeIdx, verIdx);
        return vertex;
    }
    void Clear() { mUsed = 0; }
    size_t UsedCount() const { return mUsed; }

private:
    /// A deque keeps its elements in place as it grows.
    std::deque<InflectVertex> mVertices;
    size_t mUsed = 0;
};

} // namespace QEL::Map::Nav
