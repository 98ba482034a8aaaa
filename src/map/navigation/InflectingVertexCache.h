#pragma once

#include "map/navigation/Coord.h"
#include "map/navigation/Edge.h"

#include <memory>
#include <vector>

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

/// Funnel sides for one context, reused from request to request: what it hands out stays valid until `Clear`. They lie
/// in blocks that never move, handed out in order, so that a request's sides lie side by side.
class InflectingVertexCache
{
public:
    InflectVertex* CreateVertex(Geo::Coord start, const Geo::Edge& edge, int32_t edgeIdx, int32_t verIdx)
    {
        if (mNext == mEnd) [[unlikely]] {
            NextBlock();
        }
        InflectVertex* vertex = mNext++;
        ++mUsed;
        vertex->Init(start, edge, edgeIdx, verIdx);
        return vertex;
    }
    void Clear()
    {
        mUsed = 0;
        mBlock = 0;
        mNext = mBlocks.empty() ? nullptr : mBlocks.front().get();
        mEnd = mNext == nullptr ? nullptr : mNext + kBlock;
    }
    size_t UsedCount() const { return mUsed; }

private:
    static constexpr size_t kBlock = 256;

    void NextBlock()
    {
        if (mNext != nullptr) {
            ++mBlock;
        }
        if (mBlock == mBlocks.size()) {
            mBlocks.push_back(std::make_unique<InflectVertex[]>(kBlock));
        }
        mNext = mBlocks[mBlock].get();
        mEnd = mNext + kBlock;
    }

    std::vector<std::unique_ptr<InflectVertex[]>> mBlocks;
    size_t mBlock = 0;
    InflectVertex* mNext = nullptr;
    InflectVertex* mEnd = nullptr;
    size_t mUsed = 0;
};

} // namespace QEL::Map::Nav
