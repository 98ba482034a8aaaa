#pragma once

#include "map/navigation/Coord.h"
#include "map/navigation/TriangleTypeSetting.h"

#include <span>

namespace QEL::Map::Geo {

struct Triangle;

/// A node of the path finder's graph: a triangle edge shared by two triangles, or a point (a virtual edge at the
/// source or destination of a request, and the final portal). Plain data; the mesh owns its edges.
struct Edge
{
    /// Where the search last placed the edge; the midpoint at first.
    Coord WtCoord;
    Coord Vertice0;
    Coord Vertice1;
    int32_t mAdjacentTriangle0 = -1;
    int32_t mAdjacentTriangle1 = -1;
    /// The ends pulled toward each other by the mesh's inflection distance: the corners that a path may turn at.
    Coord Inflect0;
    Coord Inflect1;

    bool IsVirtualEdge() const { return Vertice0 == Vertice1; }
    /// False when a triangle on either side has a type whose setting is not walkable. A type without a setting, and
    /// an edge without triangles, are walkable.
    bool IsWalkable(std::span<const Nav::TriangleTypeSlot> setting, std::span<const Triangle> triangles) const;
    void SetAdjacentTriangles(int32_t first, int32_t second)
    {
        mAdjacentTriangle0 = first;
        mAdjacentTriangle1 = second;
    }
    void AddAdjacentTriangle(const Triangle& t);
    /// Makes the edge the single point `point`.
    void SetPoint(Coord point) { WtCoord = Vertice0 = Vertice1 = Inflect0 = Inflect1 = point; }
};

} // namespace QEL::Map::Geo
