/*
 * Checks how map objects are gathered into instanced draws and how large shapes are cut into
 * sub-meshes. MeshGroupConfigData decides which group an asset belongs to, a MeshGroup holds the
 * transforms of its instances in two sets of limited size and draws them, and a BigMesh splits a
 * long index list. The tests work on these classes directly, without loading a map, and end with
 * the rectangle test of the quad tree.
 */
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/Node.h"
#include "map/layers/IMapObjectData.h"
#include "map/meshes/BigMesh.h"
#include "map/meshes/MeshGroup.h"
#include "map/meshes/MeshInstanceShadow.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

// The id doubles as the x position, so the object with the id 5 covers x from 5 to 6.
struct Decoration : IMapObjectData
{
    int32_t GetEntityID() const override { return Id; }
    Rect GetWorldBounds() const override { return {static_cast<float>(Id), 0, 1, 1}; }
    int32_t Id = 0;
};

using MapMeshes = test::CoreTest;

TEST_F(MapMeshes, AGroupSpillsIntoItsSecondSetAndRefusesPastBoth)
{
    // Sized once and declared before the group, because the group is given pointers into this
    // vector: growing it later would move the objects.
    std::vector<Decoration> objects(2047);
    MeshGroup group({}, false);
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i].Id = static_cast<int32_t>(i + 1);
        const bool added = group.Add(&objects[i], Matrix4x4::Translate({static_cast<float>(i), 0, 0}));
        // Two sets of 1023 take 2046 instances, so the last object, with i = 2046, is refused.
        EXPECT_EQ(added, i < 2046) << i;
    }
    EXPECT_EQ(group.sets()[0].transforms().size(), 1023u);
    EXPECT_EQ(group.sets()[1].transforms().size(), 1023u);
    EXPECT_EQ(group.sets()[1].objects().front()->GetEntityID(), 1024);

    EXPECT_TRUE(group.Remove(5));
    // The last entry of the set fills the gap. Id 5 sat at index 4, and id 1023 moves there
    // together with its own transform, x = 1022; the order within a set is therefore not kept.
    EXPECT_EQ(group.sets()[0].objects()[4]->GetEntityID(), 1023);
    EXPECT_EQ(group.sets()[0].transforms()[4], Matrix4x4::Translate({1022, 0, 0}));
    EXPECT_FALSE(group.Remove(5));
    // Without culling, a cull that sees nothing changes nothing that is drawn.
    const std::array<Plane, 6> away = {Plane(Vector3::Up, -1000), Plane(Vector3::Up, -1000), Plane(Vector3::Up, -1000),
                                       Plane(Vector3::Up, -1000), Plane(Vector3::Up, -1000), Plane(Vector3::Up, -1000)};
    group.Cull(away);
    // Still 1022, so removal doesn't pull an instance over from the second set either.
    EXPECT_EQ(group.sets()[0].transforms().size(), 1022u);
    MeshGroup culled({}, true);
    culled.Add(&objects[0], Matrix4x4::Identity);
    // The planes keep what lies at y = 1000 or higher; an instance at the origin gives 0 - 1000
    // and is left out.
    culled.Cull(away);
    EXPECT_TRUE(culled.sets()[0].transforms().empty());
}

TEST_F(MapMeshes, AGroupDrawsItsInstancesWithItsOwnShadowFlag)
{
    Decoration rock;
    rock.Id = 1;
    for (const bool castShadow : {true, false}) {
        MeshGroup group({.mesh = New<Mesh>(), .material = New<Material>(), .layer = 4, .castShadow = castShadow},
                        false);
        group.Add(&rock, Matrix4x4::Identity);
        group.Draw();
        ASSERT_EQ(RenderScene::I().InstancedDraws().size(), 1u);
        const InstancedDraw& draw = RenderScene::I().InstancedDraws().front();
        EXPECT_EQ(draw.Layer, 4);
        EXPECT_EQ(draw.Shadows, castShadow ? ShadowCastingMode::On : ShadowCastingMode::Off);
        // Ends the frame so that its draws are cleared; otherwise the second round would find two.
        Step();
    }
}

TEST_F(MapMeshes, OnlyAssetsOfOneMeshAndOneMaterialAreGrouped)
{
    const Ptr<Mesh> mesh = New<Mesh>();
    const Ptr<Material> material = New<Material>();
    const auto asset = [&](int subMeshes, int materials) {
        const Ptr<Node> root = New<Node>("Rock");
        const Ref<MeshRenderer> renderer = root->AddComponent<MeshRenderer>();
        // The shared mesh is used just for the single sub-mesh case. Setting two sub-meshes on it
        // would spoil it for the later assets.
        renderer->SetSharedMesh(subMeshes == 1 ? mesh : New<Mesh>());
        renderer->SharedMesh()->SetSubMeshCount(subMeshes);
        renderer->SetSharedMaterials(std::vector<Ptr<Material>>(static_cast<size_t>(materials), material));
        return root;
    };
    MeshGroupConfigData config;
    int32_t group = 0;
    int32_t shadow = 0;
    config.AddOrGetGroup("two meshes", asset(2, 1), group, shadow);
    EXPECT_EQ(group, -1);
    config.AddOrGetGroup("two materials", asset(1, 2), group, shadow);
    EXPECT_EQ(group, -1);

    const Ptr<Node> shaded = asset(1, 1);
    const Ref<Node> child = Node::Create("Shadow", Ref<Node>(shaded));
    child->SetLayer(3);
    child->AddComponent<MeshInstanceShadow>();
    const Ref<MeshRenderer> shadowRenderer = child->AddComponent<MeshRenderer>();
    shadowRenderer->SetSharedMesh(New<Mesh>());
    shadowRenderer->SetSharedMaterial(New<Material>());
    config.AddOrGetGroup("shaded", shaded, group, shadow);
    EXPECT_EQ(group, 0);
    // A child with MeshInstanceShadow gets a group of its own, with the child's layer. The refused
    // assets took no index, so the two groups are 0 and 1.
    EXPECT_EQ(shadow, 1);
    EXPECT_EQ(config.groups[1].layer, 3);
    EXPECT_FALSE(config.groups[1].castShadow);

    const Ptr<Node> again = asset(1, 1);
    again->SetLayer(7);
    config.AddOrGetGroup("same look", again, group, shadow);
    // Neither the new name nor layer 7 makes a new group: the same mesh and material lead back to
    // group 0, which keeps the layer it was made with.
    EXPECT_EQ(group, 0);
    EXPECT_EQ(shadow, -1);
    test::ExpectError("invalid prefab missing");
    config.AddOrGetGroup("missing", nullptr, group, shadow);
    EXPECT_EQ(group, -1);
}

TEST_F(MapMeshes, ABigMeshHasOneSubMeshPerSixtyThousandIndices)
{
    const Ref<Node> parent = Node::Create("Shapes");
    // 120003 indices give sub-meshes of 60000, 60000 and 3. They can all be 0, so one vertex is
    // enough.
    std::vector<int32_t> indices(2 * 60000 + 3, 0);
    BigMesh big("Shape", {Vector3::Zero}, indices, std::nullopt, parent, New<Material>());
    ASSERT_EQ(big.mesh()->SubMeshCount(), 3);
    EXPECT_EQ(big.mesh()->Triangles(2).size(), 3u);
    const auto& materials = big.root()->GetComponent<MeshRenderer>()->SharedMaterials();
    EXPECT_EQ(materials.size(), 3u);
    EXPECT_EQ(materials[0], big.material());
    BigMesh bare("Bare", {}, {}, std::nullopt, parent, nullptr);
    // Even without indices there is one sub-mesh, not none.
    EXPECT_EQ(bare.mesh()->SubMeshCount(), 1);
    EXPECT_FALSE(bare.material());
    big.OnDestroy();
    EXPECT_FALSE(big.root());

    // Edges that touch at x = 10 count as meeting, and so does a rectangle without size that lies
    // inside; a gap of 0.5 doesn't.
    EXPECT_TRUE(QuadTreeIntersectionTest::IntersectCondition({0, 0, 10, 10}, {10, 0, 5, 5}));
    EXPECT_TRUE(QuadTreeIntersectionTest::IntersectCondition({0, 0, 10, 10}, {5, 5, 0, 0}));
    EXPECT_FALSE(QuadTreeIntersectionTest::IntersectCondition({0, 0, 10, 10}, {10.5f, 0, 5, 5}));
}

} // namespace
} // namespace QEL::Map
