#pragma once

#include "water/Fwd.h"

#include "base/math/Color.h"
#include "base/math/Vector3.h"
#include "base/object/Ptr.h"

#include <cstdint>
#include <vector>

namespace engine {
class Mesh;
}

namespace HVN {

/// Builds the water's surface meshes: the endless sea as square rings around the origin that grow twice as coarse from
/// one chunk to the next, with stitching rings between, and the finite plane as a plain grid; each with a box of walls
/// and a floor beneath it. Vertex colours tell the shader surface (white), box (black) and a finite plane's rim
/// (orange). Not re-entrant: main thread only.
class HV_MeshGenerator
{
public:
    enum class Side
    {
        Down = 0,
        Right = 1,
        Up = 2,
        Left = 3,
        /// A corner cell of a stitching ring, drawn as a plain quad.
        Fringe = 4,
    };

    /// What a generation leaves behind, before it becomes a mesh.
    struct Lists
    {
        std::vector<std::int32_t> triangles;
        std::vector<base::Vector3> vertices;
        std::vector<base::Color> colors;
        std::vector<base::Vector3> normals;
    };

    /// Fewer than 4 quads per start size would never reach the far distance; such a count is taken as 4.
    static base::Ptr<engine::Mesh> GenerateOceanPlane(float startSizeMeters, int quadsPerStartSize,
                                                      float maxSizeMeters);
    static base::Ptr<engine::Mesh> GenerateFinitePlane(int quadsPerStartSize, base::Vector3 scale);

    /// The lists of the last generation, for tests.
    static const Lists& LastLists();

private:
    static float CreateStartChunk(float startSizeMeters, int quadsPerStartSize, bool isFiniteMesh = false);
    static void CreateSimpleChunk(float startSizeMeters, int quadsPerStartSize, bool isFiniteMesh = false);
    static float CreateChunk(int size, float startScale, int count, int& lastCount);
    static void AddRing(int size, float scale, bool isTripple = false, bool isFiniteMesh = false);
    static void CreateQuad(int size, float scale, int x, int y, Side side, bool isTripple, base::Color color);
    static void AddTripplePoint(Side side, int leftBottomIndex, int rightBottomIndex, int rightUpIndex, int leftUpIndex,
                                base::Vector3 position, base::Vector3 offset, base::Color color);
    static void AddBoxUnderwater(int size, float scale, base::Color color);
    static void CreateQuadVertical(int size, float scale, int x, int y, Side side, base::Color color);
    static void CreateQuadBootom(int size, float scale, int x, int y, Side side, base::Color color);
    static void SetBlackBorder(base::Vector3 scale);
    static void AddQuadIndexes(int index1, int index2, int index3, int index4);
    static base::Vector3 ComputeNormal(base::Vector3 position1, base::Vector3 position2, base::Vector3 position3);
    static int AddPoint(base::Vector3 position, base::Color color, base::Vector3 normal = base::Vector3::Up);
    static void Begin(float farDistance, float bottomDistance, base::Vector3 globalScale);
    static base::Ptr<engine::Mesh> BuildMesh();

    static Lists s_Lists;
    static bool IsOutFarDistance;
    static float FarDistance;
    static float BottomDistance;
    static base::Vector3 GlobalScale;
};

} // namespace HVN
