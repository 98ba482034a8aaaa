/*
 * Checks the helpers that intersect a camera's view with a plane, the component that keeps their
 * result up to date, and the outline that the territory editor draws. The fixture owns one camera
 * on a node, and each camera test turns or moves that node before it asks for results. The outline
 * test works on a singleton instead, so it has to put that object back at its end.
 */
#include "map/view/CameraTools.h"
#include "core/app/GameConfig.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "map/lines/TerritoryEditorLine.h"
#include "map/view/CameraView.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

/// A camera 10 units above the ground.
class CameraTool : public test::CoreTest
{
public:
    CameraTool()
    {
        Eye = Node::Create("Eye");
        Eye->SetPosition({0, 10, 0});
        Lens = Eye->AddComponent<Camera>();
    }

    Ref<Node> Eye;
    Ref<Camera> Lens;
};

TEST_F(CameraTool, ACameraLookingDownSeesTheGroundAndOneAtTheHorizonOnlyItsLowerHalf)
{
    Eye->SetEulerAngles({90, 0, 0});
    CameraTools::Corners corners;
    // The 7s mark slots that the call has not written, which the second half of the test relies
    // on.
    corners.fill({7, 7, 7});
    ASSERT_TRUE(CameraTools::GetPlaneCorners(Vector3::Up, Vector3::Zero, *Lens, corners));
    EXPECT_NEAR(corners[4].x, 0, 1e-4);
    EXPECT_NEAR(corners[4].z, 0, 1e-4);
    for (const Vector3& corner : corners) {
        EXPECT_NEAR(corner.y, 0, 1e-4);
    }
    EXPECT_LT(corners[0].x, corners[1].x);

    Eye->SetEulerAngles({0, 0, 0});
    corners.fill({7, 7, 7});
    EXPECT_FALSE(CameraTools::GetPlaneCorners(Vector3::Up, Vector3::Zero, *Lens, corners));
    EXPECT_NEAR(corners[0].y, 0, 1e-4);
    EXPECT_NEAR(corners[1].y, 0, 1e-4);
    // The third ray misses the ground: its slot is zeroed and the call gives up, so the fourth
    // still holds its fill value.
    EXPECT_EQ(corners[2], Vector3::Zero);
    EXPECT_EQ(corners[3], Vector3(7, 7, 7));
}

TEST_F(CameraTool, APointBehindTheCameraIsNotInViewAndAParallelRayMeetsNothing)
{
    Eye->SetEulerAngles({0, 0, 0});
    EXPECT_TRUE(CameraTools::IsInCameraView({0, 10, 20}, *Lens));
    EXPECT_FALSE(CameraTools::IsInCameraView({0, 10, -20}, *Lens));
    // The camera's own position counts as out of view, since it is not in front of the lens.
    EXPECT_FALSE(CameraTools::IsInCameraView({0, 10, 0}, *Lens));

    Vector3 hit(1, 1, 1);
    EXPECT_FALSE(CameraTools::GetRayPlaneIntersection(Vector3::Up, Vector3::Zero, Ray({0, 5, 0}, {1, 0, 0}), hit));
    // A miss resets the output, here from (1, 1, 1) to zero.
    EXPECT_EQ(hit, Vector3::Zero);
    EXPECT_TRUE(CameraTools::GetRayPlaneIntersection(Vector3::Up, Vector3::Zero, Ray({0, 5, 0}, {0, -2, 1}), hit));
    // From height 5, falling 2 for each unit of z, the ray needs 5 / 2 = 2.5 units.
    EXPECT_NEAR(hit.z, 2.5f, 1e-4);
}

TEST_F(CameraTool, AViewFollowsItsCameraOnceItMoves)
{
    Eye->SetEulerAngles({90, 0, 0});
    const Ref<CameraView> view = Eye->AddComponent<CameraView>();
    Step();
    EXPECT_NEAR(view->corners()[4].x, 0, 1e-4);
    Eye->SetPosition({30, 10, 0});
    Step();
    EXPECT_NEAR(view->corners()[4].x, 30, 1e-4);
}

TEST_F(CameraTool, TheEditorOutlineIsOneObjectRebuiltOnEachCall)
{
    TerritoryEditorLine& outline = TerritoryEditorLine::GetInstance();
    const Ptr<Material> material = New<Material>();
    material->SetColor("_Color", Color::White);
    Resources->Add(GameConfig::MapResOther + "Territory/Material/territory_line_active.mat", material);

    outline.DrawEditorLine({0, 0, 20, 10}, Color::White, Color::White);
    // Without a parent node nothing is made, even though the material can be loaded.
    EXPECT_FALSE(outline.editorGameObject());

    outline.SetEditorParent(Node::Create("Editor"));
    outline.DrawEditorLine({0, 0, 20, 10}, Color(0, 1, 0, 1), Color(0, 0, 1, 1), 4, 3);
    const Ref<Node> line = outline.editorGameObject();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Parent(), outline.editorGameObjectParent);
    const Ptr<Mesh> first = line->GetComponent<MeshRenderer>()->SharedMesh();
    EXPECT_EQ(first->VertexCount(), 100);
    EXPECT_EQ(first->Triangles().size(), 108u);
    EXPECT_FLOAT_EQ(first->Uvs(0)[1].x, 0.24f + 3.6f);
    EXPECT_EQ(material->GetColor("_Color"), Color(0, 1, 0, 1));
    // Only the colours that the material has are set.
    EXPECT_FALSE(material->HasProperty("_Color2"));

    outline.DrawEditorLine({0, 0, 30, 30}, Color::White, Color::White);
    EXPECT_EQ(outline.editorGameObject(), line);
    EXPECT_NE(line->GetComponent<MeshRenderer>()->SharedMesh(), first);

    outline.DeleteDrawEditorLine();
    // A Ref tests false once its node is destroyed, so this proves that the object itself is gone.
    EXPECT_FALSE(line);
    // The singleton outlives the test, so a fresh value drops the parent and the other state set
    // above.
    outline = TerritoryEditorLine();
}

} // namespace
} // namespace QEL::Map
