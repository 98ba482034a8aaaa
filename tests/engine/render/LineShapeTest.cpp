#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineTest.h"

#include <algorithm>

namespace engine {
namespace {

/// A line of width 2 that turns left at (10, 0, 0) on the ground, seen by a camera from above and behind it.
class LineShapeTest : public test::EngineTest
{
public:
    LineShapeTest()
    {
        Eye->GetNode()->SetPosition({5, 40, -30});
        Eye->GetNode()->SetRotation(Quaternion::Euler(50, 0, 0));
        Line->Positions = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
        Line->StartWidth = 2;
        Line->EndWidth = 2;
    }

    std::vector<Vector3> Vertices() const
    {
        const Mesh* mesh = Line->MeshFor(*Eye);
        return mesh ? mesh->Vertices() : std::vector<Vector3>();
    }

    /// The vertices at the line's half width from the point, strictly within the quarter of the plane that the two
    /// directions span.
    int Around(Vector3 point, Vector3 a, Vector3 b) const
    {
        return static_cast<int>(std::ranges::count_if(Vertices(), [&](Vector3 v) {
            const Vector3 d = v - point;
            return std::abs(d.Magnitude() - 1) < 1e-4f && Vector3::Dot(d, a) > 1e-3f && Vector3::Dot(d, b) > 1e-3f;
        }));
    }

    Ref<Camera> Eye = Node::Create("Eye")->AddComponent<Camera>();
    Ref<LineRenderer> Line = Node::Create("Line")->AddComponent<LineRenderer>();
};

TEST_F(LineShapeTest, ALineAlignedToItsNodeLiesInTheNodesPlaneWhereverTheCameraIs)
{
    const auto flat = [this] {
        return std::ranges::all_of(Vertices(), [](Vector3 v) { return std::abs(v.y) < 1e-5f; });
    };
    EXPECT_FALSE(flat()) << "turned towards the camera, it rises off the ground";
    Line->Alignment = LineAlignment::TransformZ;
    Line->GetNode()->SetRotation(Quaternion::Euler(90, 0, 0));
    for (const Vector3 eye : {Vector3(5, 40, -30), Vector3(-20, 3, 5), Vector3(5, 60, 0.5f)}) {
        Eye->GetNode()->SetPosition(eye);
        EXPECT_TRUE(flat()) << eye.ToString();
    }
}

TEST_F(LineShapeTest, CapAndCornerVerticesRoundTheEndsAndTheOuterSideOfEachCorner)
{
    Line->Alignment = LineAlignment::TransformZ;
    Line->GetNode()->SetRotation(Quaternion::Euler(90, 0, 0));
    // Square: the ends stop at the end points, and the corner is cut across the middle of its turn.
    EXPECT_EQ(Around({0, 0, 0}, Vector3::Left, Vector3::Left), 0);
    EXPECT_EQ(Around({10, 0, 0}, Vector3::Right, Vector3::Back), 1);

    Line->NumCapVertices = 5;
    Line->NumCornerVertices = 4;
    EXPECT_EQ(Around({0, 0, 0}, Vector3::Left, Vector3::Left), 5) << "a half circle behind the start";
    EXPECT_EQ(Around({10, 0, 10}, Vector3::Forward, Vector3::Forward), 5) << "and beyond the end";
    EXPECT_EQ(Around({10, 0, 0}, Vector3::Right, Vector3::Back), 4) << "an arc on the outside of the turn";
    EXPECT_EQ(Around({10, 0, 0}, Vector3::Left, Vector3::Forward), 0) << "nothing on the inside";
    const std::vector<Vector3> vertices = Vertices();
    EXPECT_FLOAT_EQ(std::ranges::min(vertices, {}, &Vector3::x).x, -1);
    EXPECT_FLOAT_EQ(std::ranges::max(vertices, {}, &Vector3::z).z, 11);
}

} // namespace
} // namespace engine
