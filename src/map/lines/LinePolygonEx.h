#pragma once

#include "base/math/Color.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class Mesh;
} // namespace engine

namespace QEL::Map {

/// Turns a closed ring of ground points (its last point equal to its first) into a flat ribbon that runs from the
/// ring to a parallel line 2 × width to its left, with texture coordinates for dashes `uvStep` long. A point of the
/// duplicate list gets two pairs of vertices, which square its corner. Main thread only: the duplicate list of the
/// mesh being built is kept for the call.
class LinePolygonEx
{
public:
    enum class RotateEnum : int32_t
    {
        None = 0,
        Clockwise90 = 1,
        Anticlockwise90 = 2,
    };

    /// A down vertex on the ring and an up vertex to its left.
    struct WrapPoints
    {
        Vector3 down;
        Vector3 up;
    };

    static void CreateMesh(Mesh& mesh, const std::vector<Vector2>& points, const std::vector<Vector2>& duplicatePos,
                           float width, Color32 c, int64_t lineID, float uvStep = 0);

    static int GetDuplicateCount(const std::vector<Vector2>& points);
    static int GetNeedPointsLength(const std::vector<Vector2>& points);
    static bool IsDuplicatePoint(Vector2 point);

    /// None for fewer than two points.
    /// The joint on the ring, and the direction of its up vertex.
    struct MediumPoints
    {
        Vector3 p5;
        Vector3 p6;
    };

    static std::optional<std::vector<Vector3>> CreateVertexes(const std::vector<Vector2>& points, float width,
                                                              float uvStep, std::vector<Vector2>& uvs);
    static std::vector<uint32_t> CreateTriangles(int pointCount);
    static WrapPoints CalculateWrapPoints(Vector2 p0, Vector2 p1, float width);
    static MediumPoints CalculateMediumPoint(Vector3 p1Down, Vector3 p1Up, Vector3 p2Down, Vector3 p2Up, float width);
    static Vector3 VectorNormalizedAndRightRotate(Vector3 vector, Vector3 addVector, float width, RotateEnum rotate);
};

} // namespace QEL::Map
