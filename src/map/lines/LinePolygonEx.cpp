/*
 * Builds the flat mesh of a ribbon along a ring of ground points. CreateMesh stores the duplicate
 * list, then CreateVertexes walks the ring and adds a down and an up vertex per joint, with two
 * pairs at a duplicate point, and CreateTriangles joins neighbouring pairs into quads. The point
 * counts and the vertex walk both ask IsDuplicatePoint, which reads the stored list, so that list
 * must not change during a build.
 */
#include "map/lines/LinePolygonEx.h"

#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace QEL::Map {
namespace {

constexpr float kMinLength = 0.00001f;

std::vector<Vector2>& CurrentDuplicates()
{
    static std::vector<Vector2> duplicates;
    return duplicates;
}

Vector3 Ground(Vector2 p)
{
    return {p.x, 0, p.y};
}

// Equals the true length only along an axis: from (0, 0) to (3, 4) it gives 7, not 5. The dashes
// are measured with it.
float CityBlock(Vector2 a, Vector2 b)
{
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

} // namespace

void LinePolygonEx::CreateMesh(Mesh& mesh, const std::vector<Vector2>& points, const std::vector<Vector2>& duplicatePos,
                               float width, Color32 /*c*/, int64_t /*lineID*/, float uvStep)
{
    CurrentDuplicates() = duplicatePos;
    // Cleared before the point check, so a ring of fewer than two points leaves an empty mesh.
    mesh.Clear();
    std::vector<Vector2> uvs;
    std::optional<std::vector<Vector3>> vertices = CreateVertexes(points, width, uvStep, uvs);
    if (!vertices) {
        return;
    }
    mesh.SetVertices(std::move(*vertices));
    mesh.SetUvs(0, std::move(uvs));
    // Counts pairs, not vertices: 5 points with 1 duplicate among the inner ones give 6 pairs,
    // hence 12 vertices and 5 quads.
    mesh.SetTriangles(CreateTriangles(GetDuplicateCount(points) + static_cast<int>(points.size())));
    mesh.RecalculateNormals();
}

int LinePolygonEx::GetDuplicateCount(const std::vector<Vector2>& points)
{
    int count = 0;
    // The first and last points are skipped because CreateVertexes gives each a single pair,
    // duplicate or not.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        count += IsDuplicatePoint(points[i]) ? 1 : 0;
    }
    return count;
}

int LinePolygonEx::GetNeedPointsLength(const std::vector<Vector2>& points)
{
    return 2 * (static_cast<int>(points.size()) + GetDuplicateCount(points));
}

bool LinePolygonEx::IsDuplicatePoint(Vector2 point)
{
    const std::vector<Vector2>& duplicates = CurrentDuplicates();
    // The comparison is exact, so a duplicate must carry the very coordinates of its ring point.
    return std::any_of(duplicates.begin(), duplicates.end(),
                       [point](Vector2 d) { return d.x == point.x && d.y == point.y; });
}

LinePolygonEx::WrapPoints LinePolygonEx::CalculateWrapPoints(Vector2 p0, Vector2 p1, float width)
{
    const Vector2 toNext = p1 - p0;
    const float length = toNext.Magnitude();
    const Vector2 d = length <= kMinLength ? Vector2::Zero : toNext / length;
    // From (0, 0) to (10, 0) with width 1, down is (0, 0, 0) and up is (0, 0, 2). A segment of no
    // length puts both on the same spot.
    return {Ground(p0), Ground(p0) + Vector3(-d.y, 0, d.x) * (2 * width)};
}

LinePolygonEx::MediumPoints LinePolygonEx::CalculateMediumPoint(Vector3 p1Down, Vector3 p1Up, Vector3 p2Down,
                                                                Vector3 p2Up, float /*width*/)
{
    // The sum of the offsets of the segments before and after the joint.
    Vector3 p6 = (p1Up - p1Down) + (p2Up - p2Down);
    p6.y = 0;
    return {{p2Down.x, 0, p2Down.z}, p6};
}

Vector3 LinePolygonEx::VectorNormalizedAndRightRotate(Vector3 vector, Vector3 addVector, float width, RotateEnum rotate)
{
    const float length = vector.Magnitude();
    // Where the ring doubles straight back, the two offsets cancel out and the up vertex falls on
    // the joint itself instead of dividing by zero.
    const Vector3 n = length <= kMinLength ? Vector3::Zero : vector / length;
    Vector3 r = n;
    if (rotate == RotateEnum::Clockwise90) {
        r = {n.z, 0, -n.x};
    } else if (rotate == RotateEnum::Anticlockwise90) {
        r = {-n.z, 0, n.x};
    }
    return addVector + r * (2 * width);
}

std::optional<std::vector<Vector3>> LinePolygonEx::CreateVertexes(const std::vector<Vector2>& points, float width,
                                                                  float uvStep, std::vector<Vector2>& uvs)
{
    const size_t n = points.size();
    if (n < 2) {
        return std::nullopt;
    }
    std::vector<Vector3> vertices;
    vertices.reserve(static_cast<size_t>(GetNeedPointsLength(points)));
    uvs.clear();
    const bool dashed = uvStep > 0;
    float e = 0;
    if (dashed) {
        // The dashes start from a ground coordinate, y if the first segment runs along y and x
        // otherwise, reduced to 0 up to uvStep. An x of 7 with uvStep 5 leaves 2, so u starts at
        // 0.4; floor makes -3 come out as 2 as well.
        e = std::abs(points[0].x - points[1].x) < 0.001f ? points[0].y : points[0].x;
        e -= std::floor(e / uvStep) * uvStep;
    }
    const auto addPair = [&](Vector3 down, Vector3 up) {
        vertices.push_back(down);
        vertices.push_back(up);
        const float u = dashed ? e / uvStep : 0.1f;
        uvs.emplace_back(u, 0);
        uvs.emplace_back(u, 1);
    };

    const WrapPoints first = CalculateWrapPoints(points[0], points[1], width);
    addPair(first.down, first.up);
    WrapPoints previous = first;
    for (size_t c = 1; c + 1 < n; ++c) {
        const WrapPoints wrap = CalculateWrapPoints(points[c], points[c + 1], width);
        const auto [p5, p6] = CalculateMediumPoint(previous.down, previous.up, wrap.down, wrap.up, width);
        const float step = CityBlock(points[c], points[c - 1]);
        e += step;
        if (!IsDuplicatePoint(points[c])) {
            addPair(p5, VectorNormalizedAndRightRotate(p6, Ground(points[c]), width, RotateEnum::None));
        } else {
            // Both pairs share the joint, and their up vertices point a quarter turn to either
            // side of its direction: (0, 0, 1) gives (-1, 0, 0) here and (1, 0, 0) in the second
            // pair.
            addPair(p5, VectorNormalizedAndRightRotate(p6, Ground(points[c]), width, RotateEnum::Anticlockwise90));
            e += step;
            addPair(p5, VectorNormalizedAndRightRotate(p6, Ground(points[c]), width, RotateEnum::Clockwise90));
        }
        previous = wrap;
    }
    // The ring closes on its first pair.
    e += CityBlock(points[n - 1], points[n - 2]);
    addPair(first.down, first.up);
    return vertices;
}

std::vector<uint32_t> LinePolygonEx::CreateTriangles(int pointCount)
{
    std::vector<uint32_t> triangles;
    for (int j = 0; j + 1 < pointCount; ++j) {
        const auto k = static_cast<uint32_t>(2 * j);
        // Pair j holds vertices 2j and 2j + 1, so j = 1 gives triangles 2, 3, 4 and 4, 3, 5. The
        // same winding throughout keeps the normals on one side.
        triangles.insert(triangles.end(), {k, k + 1, k + 2, k + 2, k + 1, k + 3});
    }
    return triangles;
}

} // namespace QEL::Map
