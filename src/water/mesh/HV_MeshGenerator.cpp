/*
 * Builds vertex, index, colour and normal lists for a water surface and the box beneath it, then
 * turns them into a mesh. Both public generators start with Begin, which resets the shared static
 * state, lay square rings of cells centred on the origin, add walls and a floor, and end in
 * BuildMesh. Cell positions come from CellAt, and corners go in through AddPoint, which keeps the
 * lists in step. The ocean path widens its surface chunk by chunk until it passes the far
 * distance; the finite path stretches one unit grid to the requested size.
 */
#include "water/mesh/HV_MeshGenerator.h"

#include "base/math/Scalar.h"
#include "engine/render/Mesh.h"
#include "water/data/HV_Extensions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace HVN {

using base::Color;
using base::Vector3;

// Kept after BuildMesh, so that LastLists can show the result until the next Begin clears it.
HV_MeshGenerator::Lists HV_MeshGenerator::s_Lists;
// Latches once a ring's half-width passes FarDistance; AddRing then drops the rings that follow
// until Begin resets it.
bool HV_MeshGenerator::IsOutFarDistance = false;
float HV_MeshGenerator::FarDistance = 0;
// Depth of the floor; the walls take theirs from FarDistance. The ocean's floor lies at half the
// depth of its walls, a finite plane's at their foot.
float HV_MeshGenerator::BottomDistance = 0;
Vector3 HV_MeshGenerator::GlobalScale = Vector3::One;

namespace {

constexpr Color kSurface{1, 1, 1, 1};
constexpr Color kBorder{1, 0.5f, 0, 1};
constexpr Color kBox{0, 0, 0, 1};

struct Cell
{
    Vector3 Corner;
    float Dx = 0;
    float Dz = 0;
};

// Divides a square of side scale, centred on the origin, into size by size cells and gives the low
// corner and extent of one. With size 4, scale 8 and a global scale of one, cell (0, 0) starts at
// (-4, 0, -4) and measures 2 by 2. The size must not be zero.
Cell CellAt(int size, float scale, int x, int y, Vector3 globalScale)
{
    const float fx = static_cast<float>(x) / static_cast<float>(size);
    const float fy = static_cast<float>(y) / static_cast<float>(size);
    return {{(fx - 0.5f) * globalScale.x * scale, 0, (fy - 0.5f) * globalScale.z * scale},
            globalScale.x * scale / static_cast<float>(size),
            globalScale.z * scale / static_cast<float>(size)};
}

} // namespace

const HV_MeshGenerator::Lists& HV_MeshGenerator::LastLists()
{
    return s_Lists;
}

void HV_MeshGenerator::Begin(float farDistance, float bottomDistance, Vector3 globalScale)
{
    IsOutFarDistance = false;
    FarDistance = farDistance;
    BottomDistance = bottomDistance;
    GlobalScale = globalScale;
    s_Lists.triangles.clear();
    s_Lists.vertices.clear();
    s_Lists.colors.clear();
    s_Lists.normals.clear();
}

base::Ptr<engine::Mesh> HV_MeshGenerator::GenerateOceanPlane(float startSizeMeters, int quadsPerStartSize,
                                                             float maxSizeMeters)
{
    // With fewer than 4, the ring count given to CreateChunk would truncate to 0, current would
    // stop growing and the loop below could not end.
    const int quads = std::max(quadsPerStartSize, 4);
    Begin(maxSizeMeters, maxSizeMeters * 0.5f, Vector3::One);
    float current = CreateStartChunk(startSizeMeters, quads, false);
    int last = quads / 2 + 2;
    // Here current is the width gained beyond half the start size. With a start size of 16, 8
    // quads and a maximum of 20 it goes 4, 16, 40 and stops, as 40 * 0.5 reaches 20; the outer
    // width doubles each time: 12, 24, 48.
    do {
        current += CreateChunk(last + 2, startSizeMeters * 0.5f + current, static_cast<int>(quads * 0.25f), last);
    } while (!(maxSizeMeters <= current * 0.5f));
    // Runs before the box is added, so the box's vertices keep their own normals and black colour.
    HV_Extensions::WeldVertices(s_Lists.vertices, s_Lists.colors, s_Lists.triangles, s_Lists.normals);
    AddBoxUnderwater(last + 2, std::clamp(FarDistance, 1.0f, 1500.0f), kBox);
    return BuildMesh();
}

base::Ptr<engine::Mesh> HV_MeshGenerator::GenerateFinitePlane(int quadsPerStartSize, Vector3 scale)
{
    Begin(scale.y, scale.y, scale);
    // A start size of 2 gives an outermost ring of scale 1, which GlobalScale stretches to scale.x
    // by scale.z; the box uses scale 1 to meet its edge.
    CreateSimpleChunk(2, quadsPerStartSize, true);
    AddBoxUnderwater(quadsPerStartSize, 1, kBox);
    SetBlackBorder(scale);
    return BuildMesh();
}

// Lays the fine centre, half of startSizeMeters wide, and a stitching ring with cells twice as
// wide. For 16 metres and 8 quads the centre has cells of 1 across 8 metres, the ring 6 cells of 2
// across 12. Returns the width added, here 4.
float HV_MeshGenerator::CreateStartChunk(float startSizeMeters, int quadsPerStartSize, bool isFiniteMesh)
{
    const float a = startSizeMeters / static_cast<float>(quadsPerStartSize);
    CreateSimpleChunk(startSizeMeters, quadsPerStartSize, isFiniteMesh);
    AddRing(quadsPerStartSize / 2 + 2, startSizeMeters * 0.5f + 2 * a, true, isFiniteMesh);
    return 2 * a;
}

// Works from the outside in: each ring has two cells fewer along a side and is narrower by as
// much, so the cell width stays a / 2. With 8 quads the sizes are 8, 6, 4, 2, and the last closes
// the centre.
void HV_MeshGenerator::CreateSimpleChunk(float startSizeMeters, int quadsPerStartSize, bool isFiniteMesh)
{
    const float a = startSizeMeters / static_cast<float>(quadsPerStartSize);
    for (int i = 0; i < quadsPerStartSize / 2; ++i) {
        AddRing(quadsPerStartSize - 2 * i, startSizeMeters * 0.5f - a * static_cast<float>(i), false, isFiniteMesh);
    }
}

// Surrounds a square of width startScale, whose edge has size - 2 cells, with count rings.
// Ordinary rings keep the cell width; the last doubles it, so it adds four old cells to the width
// instead of two. With size 8, startScale 12 and count 2, a ring of 8 cells at scale 16 is
// followed by a stitching ring of 6 at scale 24. The caller sizes the next chunk from lastCount,
// here 6; the width added, 12, is returned.
float HV_MeshGenerator::CreateChunk(int size, float startScale, int count, int& lastCount)
{
    float sum = 0;
    int n = size;
    for (int i = 0; i < count; ++i) {
        const bool stitching = i >= count - 1;
        sum += 1.0f / static_cast<float>(size - 2) * startScale * (stitching ? 4.0f : 2.0f);
        AddRing(stitching ? n / 2 + 1 : n, sum + startScale, stitching, false);
        n += 2;
    }
    lastCount = (size + 2 * count - 2) / 2 + 1;
    return sum;
}

void HV_MeshGenerator::AddRing(int size, float scale, bool isTripple, bool isFiniteMesh)
{
    if (IsOutFarDistance) {
        return;
    }
    // A finite plane's far distance is its depth, which says nothing about how wide it is: it keeps all its rings,
    // where cut at its depth a shallow pond would keep only its outermost ring, a frame around a hole.
    if (!isFiniteMesh && FarDistance < scale * 0.5f) {
        // The ring that crosses the limit is still drawn, so the surface does not end short of
        // FarDistance.
        IsOutFarDistance = true;
    }
    // Each side skips corners already drawn: a ring of size 4 gets 4 + 3 + 3 + 2 = 12 cells, none
    // twice.
    for (int x = 0; x < size; ++x) {
        CreateQuad(size, scale, x, 0, Side::Down, isTripple, kSurface);
    }
    for (int y = 1; y < size; ++y) {
        CreateQuad(size, scale, size - 1, y, Side::Right, isTripple, kSurface);
    }
    for (int x = size - 2; x >= 0; --x) {
        CreateQuad(size, scale, x, size - 1, Side::Up, isTripple, kSurface);
    }
    for (int y = size - 2; y >= 1; --y) {
        CreateQuad(size, scale, 0, y, Side::Left, isTripple, kSurface);
    }
}

void HV_MeshGenerator::CreateQuad(int size, float scale, int x, int y, Side side, bool isTripple, Color color)
{
    const Cell cell = CellAt(size, scale, x, y, GlobalScale);
    const Vector3 p = cell.Corner;
    const int i1 = AddPoint(p, color);
    const int i2 = AddPoint(p + Vector3(cell.Dx, 0, 0), color);
    const int i3 = AddPoint(p + Vector3(0, 0, cell.Dz), color);
    const int i4 = AddPoint(p + Vector3(cell.Dx, 0, cell.Dz), color);
    if (!isTripple) {
        AddQuadIndexes(i1, i2, i3, i4);
        return;
    }
    // On a ring these two values occur at the four corners alone. A corner cell meets the finer
    // ring inside at a single point, so it needs no extra vertex.
    const int diagonal = std::abs(x - y);
    if (diagonal == size - 1 || diagonal == 0) {
        side = Side::Fringe;
    }
    AddTripplePoint(side, i1, i2, i3, i4, p, {cell.Dx, GlobalScale.y * scale / static_cast<float>(size), cell.Dz},
                    color);
}

// Splits a stitching cell into three triangles around a fifth vertex, halfway along the edge that
// faces inward. The finer ring has a vertex there too; without a match, cracks could open when the
// shader moves vertices. For Down, the low-z side, that edge lies at position.z + offset.z.
void HV_MeshGenerator::AddTripplePoint(Side side, int leftBottomIndex, int rightBottomIndex, int rightUpIndex,
                                       int leftUpIndex, Vector3 position, Vector3 offset, Color color)
{
    // The parameters follow the order in which CreateQuad makes the corners: i1, i2, i3, i4.
    const int i1 = leftBottomIndex;
    const int i2 = rightBottomIndex;
    const int i3 = rightUpIndex;
    const int i4 = leftUpIndex;
    const auto triangle = [](int a, int b, int c) { s_Lists.triangles.insert(s_Lists.triangles.end(), {a, b, c}); };
    int i5 = 0;
    switch (side) {
    case Side::Down:
        i5 = AddPoint(position + Vector3(offset.x / 2, 0, offset.z), color);
        triangle(i3, i5, i1), triangle(i1, i5, i2), triangle(i5, i4, i2);
        break;
    case Side::Right:
        i5 = AddPoint(position + Vector3(0, 0, offset.z / 2), color);
        triangle(i3, i4, i5), triangle(i1, i5, i2), triangle(i5, i4, i2);
        break;
    case Side::Up:
        i5 = AddPoint(position + Vector3(offset.x / 2, 0, 0), color);
        triangle(i3, i4, i5), triangle(i3, i5, i1), triangle(i5, i4, i2);
        break;
    case Side::Left:
        i5 = AddPoint(position + Vector3(offset.x, 0, offset.z / 2), color);
        triangle(i3, i4, i5), triangle(i1, i5, i2), triangle(i3, i5, i1);
        break;
    case Side::Fringe:
        AddQuadIndexes(i1, i2, i3, i4);
        break;
    }
}

void HV_MeshGenerator::AddBoxUnderwater(int size, float scale, Color color)
{
    const int n = size - 1;
    // Unlike in AddRing, each side runs its full length, because a corner cell carries a piece of
    // two walls.
    for (const bool floor : {false, true}) {
        const auto quad = floor ? &CreateQuadBootom : &CreateQuadVertical;
        for (int x = 0; x <= n; ++x) {
            quad(size, scale, x, 0, Side::Down, color);
        }
        for (int y = 0; y <= n; ++y) {
            quad(size, scale, n, y, Side::Right, color);
        }
        for (int x = n; x >= 0; --x) {
            quad(size, scale, x, n, Side::Up, color);
        }
        for (int y = n; y >= 0; --y) {
            quad(size, scale, 0, y, Side::Left, color);
        }
    }
}

// The corner order differs by side so that the normal of a, b, c points out of the box: -z for
// Down, +x for Right. The swapped order in the AddQuadIndexes call makes the winding face outward
// as well.
void HV_MeshGenerator::CreateQuadVertical(int size, float scale, int x, int y, Side side, Color color)
{
    const Cell cell = CellAt(size, scale, x, y, GlobalScale);
    const Vector3 p = cell.Corner;
    const float f = FarDistance;
    const float dx = cell.Dx;
    const float dz = cell.Dz;
    Vector3 a, b, c, d;
    switch (side) {
    case Side::Down:
        a = p, b = p + Vector3(dx, 0, 0), c = p + Vector3(0, -f, 0), d = p + Vector3(dx, -f, 0);
        break;
    case Side::Right:
        a = p + Vector3(dx, -f, 0), b = p + Vector3(dx, 0, 0), c = p + Vector3(dx, -f, dz), d = p + Vector3(dx, 0, dz);
        break;
    case Side::Up:
        a = p + Vector3(0, -f, dz), b = p + Vector3(dx, -f, dz), c = p + Vector3(0, 0, dz), d = p + Vector3(dx, 0, dz);
        break;
    default:
        a = p, b = p + Vector3(0, -f, 0), c = p + Vector3(0, 0, dz), d = p + Vector3(0, -f, dz);
        break;
    }
    const Vector3 normal = ComputeNormal(a, b, c);
    const int ia = AddPoint(a, color, normal);
    const int ib = AddPoint(b, color, normal);
    const int ic = AddPoint(c, color, normal);
    const int id = AddPoint(d, color, normal);
    AddQuadIndexes(ib, ia, id, ic);
}

void HV_MeshGenerator::CreateQuadBootom(int size, float scale, int x, int y, Side side, Color color)
{
    const Cell cell = CellAt(size, scale, x, y, GlobalScale);
    const Vector3 p = cell.Corner;
    const float b = -BottomDistance;
    // A Down cell stretches to the opposite edge, so that side alone covers the floor: from p.z =
    // -4 its strip runs to 4.
    const float farZ = side == Side::Down ? -p.z : p.z + cell.Dz;
    const Vector3 first(p.x, b, p.z);
    const Vector3 second(p.x + cell.Dx, b, p.z);
    const Vector3 third(p.x, b, farZ);
    const Vector3 fourth(p.x + cell.Dx, b, farZ);
    const Vector3 normal = ComputeNormal(first, second, third);
    const int i1 = AddPoint(first, color, normal);
    const int i2 = AddPoint(second, color, normal);
    const int i3 = AddPoint(third, color, normal);
    const int i4 = AddPoint(fourth, color, normal);
    AddQuadIndexes(i2, i1, i4, i3);
}

// Recolours by position, so it must run after the box is added. The depth test comes last and wins
// over the rim. Wall tops lie at y 0 on the outer edge and become rim; as each wall triangle has
// such a corner, WaterMeshRenderer counts a finite plane's walls as surface, not box.
void HV_MeshGenerator::SetBlackBorder(Vector3 scale)
{
    for (std::size_t i = 0; i < s_Lists.vertices.size(); ++i) {
        const Vector3& v = s_Lists.vertices[i];
        if (std::abs(v.x) > scale.x * 0.5f - 0.05f) {
            s_Lists.colors[i] = kBorder;
        }
        if (std::abs(v.z) > scale.z * 0.5f - 0.05f) {
            s_Lists.colors[i] = kBorder;
        }
        if (v.y < -0.1f) {
            s_Lists.colors[i] = kBox;
        }
    }
}

void HV_MeshGenerator::AddQuadIndexes(int index1, int index2, int index3, int index4)
{
    s_Lists.triangles.insert(s_Lists.triangles.end(), {index1, index3, index2, index2, index3, index4});
}

Vector3 HV_MeshGenerator::ComputeNormal(Vector3 position1, Vector3 position2, Vector3 position3)
{
    const Vector3 cross = Vector3::Cross(position1 - position2, position1 - position3);
    const float length = cross.Magnitude();
    // A degenerate quad, such as a wall of zero height, gets a zero normal instead of a division
    // by zero.
    return length > 0.00001f ? cross / length : Vector3::Zero;
}

// Appends to all three vertex lists together, so that one index is valid in each, and returns that
// index.
int HV_MeshGenerator::AddPoint(Vector3 position, Color color, Vector3 normal)
{
    s_Lists.vertices.push_back(position);
    s_Lists.colors.push_back(color);
    s_Lists.normals.push_back(normal);
    return static_cast<int>(s_Lists.vertices.size()) - 1;
}

// The mesh widens its indices to 32 bits by itself once the vertices need it, and its bounds follow the vertices; the
// rings already come in the order in which they are drawn, so the vertices are not reordered.
base::Ptr<engine::Mesh> HV_MeshGenerator::BuildMesh()
{
    const auto mesh = New<engine::Mesh>();
    mesh->SetVertices(s_Lists.vertices);
    std::vector<base::Color32> colors(s_Lists.colors.size());
    std::ranges::transform(s_Lists.colors, colors.begin(), [](const Color& color) { return base::Color32(color); });
    mesh->SetColors(std::move(colors));
    mesh->SetNormals(s_Lists.normals);
    mesh->SetTriangles({s_Lists.triangles.begin(), s_Lists.triangles.end()});
    return mesh;
}

} // namespace HVN
