#pragma once

#include "map/navigation/Coord.h"
#include "map/navigation/Edge.h"
#include "map/navigation/InflectingVertexCache.h"
#include "map/navigation/Matrix.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace QEL::Map::Nav {

class PathAlgorithm;

/// Everything one path request writes. A context serves one request at a time: the path finder's main context
/// serves single-threaded requests, and each path-finding thread has a worker context of its own, with a copy of
/// the weight points and an overlay of the graph, so that worker requests write nothing that is shared. Contexts of
/// different threads begin on cache lines of their own, so that their writes do not slow each other down.
struct alignas(64) ThreadContext
{
    ThreadContext();
    ~ThreadContext();

    std::unique_ptr<PathAlgorithm> algorithm;
    /// The portals of the current request.
    std::vector<const Geo::Edge*> tempEdgeBuffer;
    std::vector<int32_t> tempBuffer;
    Geo::Edge startEdge;
    Geo::Edge endEdge;
    /// The point portal at the destination that ends every portal list.
    Geo::Edge tempFinalEdge;
    /// Worker contexts only: the weight points of the virtual nodes 0 and 1, where the request's points are; the
    /// search keeps the others with its own state of each node.
    std::vector<Geo::Coord> wtCoords;
    /// The path of the current request.
    std::vector<Geo::Coord> tempCoordinates;
    std::array<int32_t, 2> tempOtherIDs{};
    InflectingVertexCache inflectVertexCache;
    /// Worker contexts only.
    std::unique_ptr<MatrixModifier> matrixModifier;
    /// One lock for every context, around the busy mark.
    std::mutex* criticalSection = nullptr;
    /// 0 while the context is free.
    std::atomic<int> threadLock = 0;

    bool IsWorker() const { return matrixModifier != nullptr; }
};

} // namespace QEL::Map::Nav
