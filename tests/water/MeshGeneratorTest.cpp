/*
 * Tests the shape of the generated water meshes through the vertex, colour and triangle lists that
 * the generator keeps from its latest run. Those lists are shared state: a test has to generate
 * first and measure before the next call replaces them. Vertex colours tell the parts apart, white
 * for the open surface and other colours for the box and the rim.
 */
#include "base/math/Bounds.h"
#include "engine/render/Mesh.h"
#include "water/mesh/HV_MeshGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace HVN {
namespace {

using base::Vector3;

struct Extent
{
    // The largest distance from the middle along x or z, not along the diagonal.
    float HalfWidth = 0;
    // Starts at 0, so it stays 0 when no vertex lies below the surface.
    float Lowest = 0;
    int Surface = 0;
};

/// How far the white surface reaches and how deep the black box goes.
Extent Measure()
{
    const HV_MeshGenerator::Lists& lists = HV_MeshGenerator::LastLists();
    Extent extent;
    for (std::size_t i = 0; i < lists.vertices.size(); ++i) {
        const Vector3& v = lists.vertices[i];
        // Red alone would not do, since the rim of a finite plane is (1, 0.5, 0) and has full red
        // as well.
        if (lists.colors[i].r == 1 && lists.colors[i].g == 1) {
            extent.HalfWidth = std::max({extent.HalfWidth, std::abs(v.x), std::abs(v.z)});
            ++extent.Surface;
        }
        extent.Lowest = std::min(extent.Lowest, v.y);
    }
    return extent;
}

TEST(MeshGenerator, TheOceanPlaneGrowsInRingsUntilOneCrossesTheFarDistance)
{
    const auto mesh = HV_MeshGenerator::GenerateOceanPlane(20, 8, 100);
    const Extent extent = Measure();
    // The last ring spans 240 m; the box below it covers 100 m, its walls 100 m deep, its floor at 50.
    EXPECT_FLOAT_EQ(extent.HalfWidth, 120);
    // The last ring reaches 240 / 2 = 120 m, the first to pass the far distance of 100, while the
    // box keeps to the distance itself.
    EXPECT_FLOAT_EQ(extent.Lowest, -100);
    const HV_MeshGenerator::Lists& lists = HV_MeshGenerator::LastLists();
    EXPECT_EQ(lists.triangles.size() % 3, 0u);
    EXPECT_TRUE(std::ranges::all_of(
        lists.triangles, [&](int index) { return index >= 0 && index < static_cast<int>(lists.vertices.size()); }));
    // Welded: no two surface vertices share a position.
    std::vector<Vector3> surface;
    for (std::size_t i = 0; i < lists.vertices.size(); ++i) {
        if (lists.colors[i].r == 1) {
            surface.push_back(lists.vertices[i]);
        }
    }
    // Sorting by x and then z brings equal positions next to each other, so one pass over
    // neighbours finds any duplicate.
    std::ranges::sort(surface, [](Vector3 a, Vector3 b) { return std::tie(a.x, a.z) < std::tie(b.x, b.z); });
    EXPECT_EQ(std::ranges::adjacent_find(surface, [](Vector3 a, Vector3 b) { return a.x == b.x && a.z == b.z; }),
              surface.end());
    EXPECT_EQ(mesh->VertexCount(), static_cast<int>(lists.vertices.size()));
}

TEST(MeshGenerator, TheOceanPlaneOfTheWaterSystemReachesItsFarClip)
{
    // This asks for 44 quads. The upper bound keeps the last ring from overshooting the 600 m by
    // much more than double.
    HV_MeshGenerator::GenerateOceanPlane(80, 4 * 10 + 4, 600);
    const Extent extent = Measure();
    EXPECT_GE(extent.HalfWidth, 600);
    EXPECT_LT(extent.HalfWidth, 1300);
}

// The rings must keep growing even when the quad count is too small to form one, or the generation
// would never reach the far distance and return.
TEST(MeshGenerator, TooFewQuadsStillEnd)
{
    for (const int quads : {0, 1, 3}) {
        HV_MeshGenerator::GenerateOceanPlane(80, quads, 200);
        EXPECT_GE(Measure().HalfWidth, 200) << quads << " quads";
    }
}

TEST(MeshGenerator, AFinitePlaneKeepsAllItsRingsWhateverItsDepth)
{
    // One depth is shallow and one is deep against the 10 by 6 plane, so rings lost because of the
    // depth would show up in either.
    for (const float depth : {0.25f, 3.0f}) {
        HV_MeshGenerator::GenerateFinitePlane(8, {10, depth, 6});
        const HV_MeshGenerator::Lists& lists = HV_MeshGenerator::LastLists();
        int centre = 0;
        int rim = 0;
        for (std::size_t i = 0; i < lists.vertices.size(); ++i) {
            const Vector3& v = lists.vertices[i];
            // Counts vertices in the very middle at surface level, which exist only if the
            // innermost ring was generated.
            centre += std::abs(v.x) < 0.01f && std::abs(v.z) < 0.01f && v.y == 0 ? 1 : 0;
            rim += lists.colors[i] == base::Color(1, 0.5f, 0, 1) ? 1 : 0;
            // The small margin allows for rounding at the bottom, which must not lie deeper than
            // the depth asked for.
            EXPECT_GE(v.y, -depth - 0.001f);
        }
        EXPECT_GT(centre, 0) << "the innermost ring at a depth of " << depth;
        EXPECT_GT(rim, 0);
    }
}

} // namespace
} // namespace HVN
