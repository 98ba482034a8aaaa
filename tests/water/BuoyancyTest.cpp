/*
 * Lets bodies with HV_Buoyancy float, sink and enlist themselves, and checks the geometry helpers
 * that cut a volume into points and thin them out. The fixture makes a WaterSystem and names it in
 * the static HV_Buoyancy::WaterInstance; a test gives it flat height data or none, drops a board
 * and runs the physics. The water and the storm flag are static and shared by the bodies, so
 * TearDown resets both.
 */
#include "engine/RegisterTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineTest.h"
#include "water/buoyancy/FakeBuoyancy.h"
#include "water/buoyancy/HV_Buoyancy.h"
#include "water/buoyancy/HV_WaterDynamicScripts.h"
#include "water/system/WaterSystem.h"

namespace HVN {
namespace {

using base::Vector3;

/// Height data of one frame that stand still at `level` everywhere.
HVN_FFT_BakeHeightData FlatSea(float level)
{
    HVN_FFT_BakeHeightData data;
    data.DomainScale = 20;
    data.SourceWidth = data.SourceHeight = 4;
    data.WaterHeight = level;
    HVN_FFT_BakeHeightData::HeightData frame;
    // The 4 x 4 source needs 16 entries in each of the three lists. The heights are 0 because
    // WaterHeight carries the level.
    frame.PerHeight.assign(16, 0.0f);
    frame.PerNormal.assign(16, Vector3::Up);
    frame.Height8Normal24.assign(16, HVN_FFT_BakeHeightData::PackNormal(Vector3::Up));
    data.DataPerFrame.push_back(std::move(frame));
    return data;
}

/// A closed cube of side 2 around its origin.
base::Ptr<engine::Mesh> Cube()
{
    const auto mesh = New<engine::Mesh>();
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs of x, y and z, so corner 5 is (1, -1, 1). The triangles
        // below come two to a face, and for each (b - a) x (c - a) points out of the cube.
        corners.emplace_back(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    }
    mesh->SetVertices(corners);
    mesh->SetTriangles(
        {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
    return mesh;
}

class BuoyancyTest : public test::EngineTest
{
protected:
    BuoyancyTest()
    {
        engine::RegisterTypes();
        Water = engine::Node::Create("Water")->AddComponent<WaterSystem>();
        HV_Buoyancy::WaterInstance = Water;
    }

    void TearDown() override
    {
        // Static values outlive a test, so they are put back before the base class tears down;
        // otherwise a storm would carry over into the next test.
        HV_Buoyancy::WaterInstance = nullptr;
        HV_Buoyancy::IsStorm = false;
        EngineTest::TearDown();
    }

    /// A board of 2 x 1 x 2 m with its centre at `height`.
    base::Ref<engine::Node> Board(float height)
    {
        const auto board = engine::Node::Create("Board");
        board->SetPosition({0, height, 0});
        board->AddComponent<engine::BoxCollider>()->Size = {2, 1, 2};
        board->AddComponent<engine::RigidBody>();
        board->AddComponent<HV_Buoyancy>()->VolumeSource = HV_Buoyancy::ModelSourceEnum::Collider;
        return board;
    }

    base::Ref<WaterSystem> Water;
};

TEST_F(BuoyancyTest, ABoardFloatsAtTheBakedHeight)
{
    std::vector<float> drafts;
    // Two levels, neither of them 0, show that the board follows the height data: dropped from 3
    // above, it must lie equally deep in both. The first board is destroyed because the second
    // falls at the same place.
    for (const float level : {-0.4f, 1.5f}) {
        Water->SetBakedHeightData(FlatSea(level));
        const auto board = Board(level + 3);
        RunFor(12);
        // It comes to rest lying in the water, its centre within half its height of the surface.
        drafts.push_back(level - board->Position().y);
        EXPECT_LT(std::abs(drafts.back()), 0.5f) << "over water at " << level;
        EXPECT_LT(board->GetComponent<engine::RigidBody>()->Velocity.Magnitude(), 0.05f);
        engine::DestroyImmediate(board);
    }
    EXPECT_NEAR(drafts[0], drafts[1], 0.01f) << "it floats as deep in both";
}

TEST_F(BuoyancyTest, WithoutHeightDataABoardSinks)
{
    Water->SetBakedHeightData(std::nullopt);
    const auto board = Board(0);
    RunFor(2);
    // A second reading tells sinking from floating low: the board must lose another metre.
    const float sunk = board->Position().y;
    EXPECT_LT(sunk, -1);
    RunFor(2);
    EXPECT_LT(board->Position().y, sunk - 1);
}

TEST_F(BuoyancyTest, EnabledBodiesAreListedOnceAndLeaveWhenDisabledOrDestroyed)
{
    const auto first = Board(0);
    const auto second = Board(0);
    const auto listed = [] { return HV_WaterDynamicScripts::GetBuoyancyScripts().size(); };
    EXPECT_EQ(listed(), 2u);
    first->GetComponent<HV_Buoyancy>()->SetEnabled(false);
    first->GetComponent<HV_Buoyancy>()->SetEnabled(true);
    // Enabling again puts the body at the end of the list, behind the second board, and not in
    // twice.
    EXPECT_EQ(HV_WaterDynamicScripts::GetBuoyancyScripts().back().Get(), first->GetComponent<HV_Buoyancy>().Get());
    EXPECT_EQ(listed(), 2u);
    engine::DestroyImmediate(second);
    EXPECT_EQ(listed(), 1u);
    EXPECT_TRUE(HV_WaterDynamicScripts::IsRequiredBuoyancyRendering());
    engine::DestroyImmediate(first);
    EXPECT_FALSE(HV_WaterDynamicScripts::IsRequiredBuoyancyRendering());
}

TEST_F(BuoyancyTest, TheStormTakesItsOwnForces)
{
    Water->SetBakedHeightData(FlatSea(0));
    const auto board = Board(0);
    Step();
    EXPECT_FLOAT_EQ(board->GetComponent<engine::RigidBody>()->Drag, 8);
    HV_Buoyancy::IsStorm = true;
    RunFor(0.1);
    EXPECT_FLOAT_EQ(board->GetComponent<engine::RigidBody>()->Drag, 4);
    EXPECT_FLOAT_EQ(board->GetComponent<engine::RigidBody>()->AngularDrag, 200);
}

TEST_F(BuoyancyTest, ABoxIsCutIntoCellsOnItsBottomFaceWithOneVerticalSlice)
{
    // The box spans 0 to 2 in x, 0 to 4 in y and 2 to 4 in z. One vertical slice puts the points
    // on the bottom, y = 0, not in the middle; with two, the lower cells have their centre at y =
    // 1. z runs fastest, so index 1 is the next cell along z.
    const base::Bounds box{{1, 2, 3}, {2, 4, 2}};
    const std::vector<Vector3> bottom = HV_Buoyancy::SliceBox(box, 2, 1, 2);
    ASSERT_EQ(bottom.size(), 4u);
    EXPECT_EQ(bottom[0], Vector3(0.5f, 0, 2.5f));
    EXPECT_EQ(bottom[3], Vector3(1.5f, 0, 3.5f));
    EXPECT_EQ(HV_Buoyancy::SliceBox(box, 2, 2, 2)[1], Vector3(0.5f, 1, 3.5f));
}

TEST_F(BuoyancyTest, WeldingMergesTheClosestPairsIntoTheirMiddles)
{
    std::vector<Vector3> points = {{0, 0, 0}, {10, 0, 0}, {0.5f, 0, 0}, {10, 0, 2}};
    // Points 0 and 2 are closest, 0.5 apart, and meet at x = 0.25; then the pair at x = 10 meets
    // at z = 1, and the target of 2 is reached. A target of 1 leaves two points as they are.
    HV_Buoyancy::WeldPoints(points, 2);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], Vector3(0.25f, 0, 0));
    EXPECT_EQ(points[1], Vector3(10, 0, 1));
    std::vector<Vector3> two = {{0, 0, 0}, {1, 0, 0}};
    HV_Buoyancy::WeldPoints(two, 1);
    EXPECT_EQ(two.size(), 2u);
}

TEST_F(BuoyancyTest, AConcaveBodyKeepsTheCellsInsideItInItsOwnFrame)
{
    // A cube, off the origin and turned, so that world and local points differ.
    const auto body = engine::Node::Create("Crate");
    body->SetPosition({10, 0, 5});
    body->SetEulerAngles({0, 90, 0});
    const auto mesh = body->AddComponent<engine::MeshCollider>();
    mesh->SharedMesh = Cube();
    body->AddComponent<engine::RigidBody>();
    const auto buoyancy = body->AddComponent<HV_Buoyancy>();
    // The component is off while its settings change, so that enabling it works with all of them.
    // Two cells along each side of 2 give 8 centres at 0.5 either way, while world points would
    // lie around (10, 0, 5).
    buoyancy->SetEnabled(false);
    buoyancy->VolumeSource = HV_Buoyancy::ModelSourceEnum::Collider;
    buoyancy->isConcave = true;
    buoyancy->SetEnabled(true);
    ASSERT_EQ(buoyancy->Voxels().size(), 8u);
    for (const Vector3& voxel : buoyancy->Voxels()) {
        EXPECT_NEAR(std::abs(voxel.x), 0.5f, 0.01f);
        EXPECT_NEAR(std::abs(voxel.y), 0.5f, 0.01f);
        EXPECT_NEAR(std::abs(voxel.z), 0.5f, 0.01f);
    }
}

TEST_F(BuoyancyTest, FakeBuoyancyKeepsThePlaceItWasPutAtWhenFirstEnabled)
{
    const auto parent = engine::Node::Create("Raft");
    parent->SetPosition({5, 0, 5});
    const auto crate = engine::Node::Create("Crate", parent);
    crate->SetLocalPosition({1, 2, 3});
    const auto bob = crate->AddComponent<FakeBuoyancy>();
    bob->UseUpdate = true;
    Step();
    // The place is kept relative to the parent: in the world the crate starts at (6, 2, 8).
    EXPECT_EQ(bob->OriginPos(), Vector3(1, 2, 3));
    EXPECT_NEAR(crate->LocalPosition().x, 1, 1e-4f);
}

TEST_F(BuoyancyTest, ADestroyedWaterIsNoLongerTheOneThatIsNamed)
{
    EXPECT_EQ(WaterSystem::Ins.Get(), Water.Get());
    const auto storm = engine::Node::Create("StormWater")->AddComponent<WaterSystem>();
    EXPECT_EQ(WaterSystem::Ins.Get(), storm.Get());
    engine::DestroyImmediate(storm->GetNode());
    // Ins follows the newest water, and destroying that one does not hand the name back to the
    // first, which still exists.
    EXPECT_FALSE(WaterSystem::Ins);
}

} // namespace
} // namespace HVN
