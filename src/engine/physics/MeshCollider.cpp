/*
 * Tests spheres and rays against a mesh triangle by triangle, in world space, after a cheap test
 * against the mesh's bounds. Corners are transformed anew for each query, so a moved node needs no
 * update, but the cost grows with the triangle count. The surface is hollow: a sphere wholly
 * inside a closed mesh touches nothing.
 */
#include "engine/physics/MeshCollider.h"

#include "base/math/Plane.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

float SqrDistanceToSegment(Vector3 point, Vector3 from, Vector3 to)
{
    const Vector3 along = to - from;
    // Where the point projects onto the segment, as a share of its length. From (0, 0, 0) to (4,
    // 0, 0), the point (1, 2, 0) gives 4 / 16 = 0.25, so the nearest spot is (1, 0, 0) and the
    // result 4.
    const float share = InverseLerp(0, along.SqrMagnitude(), Vector3::Dot(point - from, along));
    return (from + along * share - point).SqrMagnitude();
}

struct Triangle
{
    Vector3 A;
    Vector3 B;
    Vector3 C;

    /// Whether the point lies over or under the triangle. Edges count, with a little slack, so no ray slips between
    /// two.
    bool Covers(Vector3 point) const
    {
        const Vector3 area = Vector3::Cross(B - A, C - A);
        const auto inside = [&](Vector3 from, Vector3 to) {
            // Both sides grow with the square of the area, so the slack is relative to the
            // triangle's size. The strict comparison makes a triangle without area cover nothing.
            return Vector3::Dot(Vector3::Cross(to - from, point - from), area) > -1e-5f * area.SqrMagnitude();
        };
        return inside(A, B) && inside(B, C) && inside(C, A);
    }

    /// Scaled first, because a small triangle's cross product would normalise to zero.
    Plane Surface() const { return {Vector3::Cross((B - A).Normalized(), (C - A).Normalized()), A}; }

    float SqrDistance(Vector3 point) const
    {
        // Above or below the face the plane is nearest; elsewhere an edge is.
        if (Covers(point)) {
            return (Surface().ClosestPoint(point) - point).SqrMagnitude();
        }
        return std::min(
            {SqrDistanceToSegment(point, A, B), SqrDistanceToSegment(point, B, C), SqrDistanceToSegment(point, C, A)});
    }
};

template <class Visit>
void ForEachTriangle(const Mesh& mesh, const Matrix4x4& toWorld, Visit visit)
{
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        const std::vector<std::uint32_t>& indices = mesh.Triangles(subMesh);
        const auto corner = [&](std::size_t i) { return toWorld.MultiplyPoint3x4(mesh.Vertices().at(indices[i])); };
        // Skips an incomplete last triple. Adding 2 to the index, rather than subtracting from the
        // unsigned size, keeps an empty list from wrapping round.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            visit(Triangle{corner(i), corner(i + 1), corner(i + 2)});
        }
    }
}

} // namespace

Bounds MeshCollider::WorldBounds() const
{
    return (SharedMesh ? SharedMesh->LocalBounds() : Bounds()).Transformed(GetNode()->LocalToWorld());
}

bool MeshCollider::OverlapsSphere(Vector3 center, float radius) const
{
    const float reach = radius * radius;
    bool overlaps = false;
    if (SharedMesh && WorldBounds().SqrDistance(center) <= reach) {
        ForEachTriangle(*SharedMesh, GetNode()->LocalToWorld(), [&](const Triangle& triangle) {
            // The walk cannot stop early, but after a first overlap the distance is no longer
            // computed.
            overlaps = overlaps || triangle.SqrDistance(center) <= reach;
        });
    }
    return overlaps;
}

std::optional<Collider::Contact> MeshCollider::Intersect(const Ray& ray) const
{
    if (!SharedMesh || !WorldBounds().IntersectRay(ray)) {
        return std::nullopt;
    }
    std::optional<Contact> nearest;
    ForEachTriangle(*SharedMesh, GetNode()->LocalToWorld(), [&](const Triangle& triangle) {
        const Plane surface = triangle.Surface();
        // The origin must be on the side that the normal points to, so back faces let the ray
        // through.
        const std::optional<float> distance = surface.GetSide(ray.origin) ? surface.Raycast(ray) : std::nullopt;
        if (distance && (!nearest || *distance < nearest->Distance) && triangle.Covers(ray.GetPoint(*distance))) {
            nearest = {*distance, surface.normal};
        }
    });
    return nearest;
}

} // namespace engine
