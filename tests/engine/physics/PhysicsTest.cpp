/*
 * Checks ray and overlap queries against colliders, then the motion of bodies under gravity,
 * forces and springs. The query tests move nodes and ask again without a step between, so a query
 * has to read the present poses. The body tests let time run and compare positions within a
 * tolerance, since the motion is worked out in steps.
 */
#include "engine/physics/Physics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineTest.h"

#include <cstdint>
#include <vector>

namespace engine {
namespace {

using PhysicsTest = test::EngineTest;

// Puts a component of the given type on a new node. The node has its position before the component
// is added, so a collider or body starts out at its place.
template <class T>
Ref<T> Place(Vector3 position)
{
    const Ref<Node> node = Node::Create("Shape");
    node->SetPosition(position);
    return node->AddComponent<T>();
}

TEST_F(PhysicsTest, ARayFindsCollidersWhereTheyStandNowNearestFirst)
{
    const Ray ray({}, Vector3::Forward);
    const Ref<SphereCollider> sphere = Place<SphereCollider>({0, 0, 10});
    const Ref<BoxCollider> box = Place<BoxCollider>({9, 0, 5});
    Place<BoxCollider>(Vector3::Zero);
    // The box around the ray's start is not reported, and the other one stands aside at x 9. The
    // sphere's near side is at 10 - 0.5.
    EXPECT_EQ(Physics::Raycast(ray).value().Point, Vector3(0, 0, 9.5f));

    box->GetNode()->SetPosition({0, 0, 5});
    box->GetNode()->SetEulerAngles({0, 90, 0});
    // Turned by 90 degrees, the box has its long x side along the ray: 4 units about z 5 reach
    // from 3 to 7, so the near face is at 3.
    box->GetNode()->SetLocalScale({4, 1, 1});
    const std::vector<RaycastHit> hits = Physics::RaycastAll(ray);
    ASSERT_EQ(hits.size(), 2U);
    EXPECT_EQ(hits[0].Point, Vector3(0, 0, 3));
    EXPECT_EQ(hits[0].Normal, Vector3::Back);

    EXPECT_FALSE(Physics::Linecast({}, {0, 0, 2.9f}));
    sphere->GetNode()->SetLayer(31);
    // Layer 31 is the sign bit of the mask, so the mask for it alone is INT32_MIN. The box, on
    // another layer, is passed over though it is nearer.
    EXPECT_TRUE(Physics::Raycast(ray, kInfinity, INT32_MIN).value().Target == sphere);
    box->GetNode()->SetActive(false);
    EXPECT_TRUE(Physics::Raycast(ray).value().Target == sphere);
}

TEST_F(PhysicsTest, AMeshIsHitFromTheFrontAndOverlappedByItsTriangles)
{
    const Ref<MeshCollider> ground = Place<MeshCollider>({0, 1, 0});
    ground->SharedMesh = New<Mesh>();
    // The order of the corners decides which side is the front: this triangle faces up. The node
    // lifts it to y 1, so a ray from y 5 travels 4.
    ground->SharedMesh->SetVertices({{0, 0, 0}, {0, 0, 10}, {10, 0, 0}});
    ground->SharedMesh->SetTriangles({0, 1, 2});

    const RaycastHit hit = Physics::Raycast({{2, 5, 2}, Vector3::Down}).value();
    EXPECT_EQ(hit.Distance, 4);
    EXPECT_EQ(hit.Normal, Vector3::Up);
    // The point (8, 8) lies within the triangle's bounds but beyond its long edge, where x + z is
    // 10.
    EXPECT_FALSE(Physics::Raycast({{8, 5, 8}, Vector3::Down}));
    EXPECT_FALSE(Physics::Raycast({{2, -5, 2}, Vector3::Up}));
    // From (6, 6) to that edge it is (12 - 10) / √2, about 1.41: a radius of 1.5 reaches it, 1.3
    // does not.
    EXPECT_EQ(Physics::OverlapSphere({6, 1, 6}, 1.5f).size(), 1U);
    EXPECT_EQ(Physics::OverlapSphere({6, 1, 6}, 1.3f).size(), 0U);
}

TEST_F(PhysicsTest, AFlatRayHitsTheNearestBoxWhateverItsDepth)
{
    Place<BoxCollider2D>({9, 0, 0});
    const Ref<BoxCollider2D> nearer = Place<BoxCollider2D>({4, 0, 100});
    nearer->Size = {2, 2};
    nearer->Offset = {1, 0};
    // Size and offset make the nearer box span x 4 to 6, and its depth of 100 plays no part. The
    // direction need not have length 1. Below, a reach of 3 ends short of the box.
    EXPECT_EQ(BoxCollider2D::Raycast({}, {3, 0}).value().Point, Vector2(4, 0));
    EXPECT_FALSE(BoxCollider2D::Raycast({}, {0, 1}));
    EXPECT_FALSE(BoxCollider2D::Raycast({}, {1, 0}, 3));
}

TEST_F(PhysicsTest, ABodyFallsAndAForceOffCentreTurnsIt)
{
    const Ref<RigidBody> body = Place<RigidBody>({});
    RunFor(1);
    // Half of 9.8 times one second squared is 4.9; the tolerance leaves room for motion in steps.
    EXPECT_NEAR(body->GetNode()->Position().y, -4.9f, 0.25f);

    // An upward force one unit to the right of the centre turns the body about z, which lifts its
    // right axis.
    body->AddForceAtPosition({0, 10, 0}, body->WorldCenterOfMass() + Vector3::Right);
    RunFor(0.5);
    EXPECT_GT(body->GetNode()->Right().y, 0.05f);
}

TEST_F(PhysicsTest, AStiffSpringDrawsALightBodyToAKinematicOneAndSettles)
{
    const Ref<RigidBody> dock = Place<RigidBody>({});
    dock->IsKinematic = true;
    const Ref<RigidBody> raft = Place<RigidBody>({8, 0, 0});
    raft->UseGravity = false;
    // So little mass on so strong a spring gives 120 / 0.01 = 12000 units of acceleration per unit
    // of stretch, which a careless integration would let overshoot further at each step.
    raft->Mass = 0.01f;
    const Ref<SpringJoint> joint = raft->GetNode()->AddComponent<SpringJoint>();
    joint->ConnectedBody = dock;
    joint->Spring = 120;
    joint->Anchor = {-1, 0, 0};
    joint->ConnectedAnchor = {2, 0, 0};
    RunFor(3);
    // At rest the two anchors meet: raft x - 1 = 2, hence 3.
    EXPECT_NEAR(raft->GetNode()->Position().x, 3, 0.01f);
    EXPECT_EQ(dock->GetNode()->Position(), Vector3::Zero);

    DestroyImmediate(dock->GetNode());
    RunFor(1);
    // The dock stood at the origin, so its anchor and the point (2, 0, 0) of the world are the
    // same, and the raft keeps its place.
    EXPECT_NEAR(raft->GetNode()->Position().x, 3, 0.05f);
}

TEST_F(PhysicsTest, SettledBodiesSleepUntilAPushAMoveOrALostSpringWakesThem)
{
    const auto body = [](Vector3 position) {
        const Ref<RigidBody> made = Place<RigidBody>(position);
        made->UseGravity = false;
        // Without gravity and with strong drag the motion dies out, so that the bodies can fall
        // asleep within the time given.
        made->Drag = made->AngularDrag = 5;
        return made;
    };
    const Ref<RigidBody> left = body({});
    const Ref<RigidBody> right = body({3, 0, 0});
    const Ref<SpringJoint> joint = right->GetNode()->AddComponent<SpringJoint>();
    joint->ConnectedBody = left;
    joint->Spring = 120;
    joint->Anchor = {-1, 0, 0};
    joint->ConnectedAnchor = {1, 0, 0};
    RunFor(5);
    ASSERT_TRUE(left->IsSleeping() && right->IsSleeping());
    const Vector3 settled = right->GetNode()->Position();
    // The anchors meet one unit from either body, so the centres rest 2 apart.
    EXPECT_NEAR(Vector3::Distance(settled, left->GetNode()->Position()), 2, 0.01f);
    const std::uint32_t pose = right->GetNode()->PoseVersion();
    RunFor(1);
    EXPECT_EQ(right->GetNode()->PoseVersion(), pose) << "a sleeping body's node is left alone";

    // A push wakes the body it acts on, and the spring drags the other along.
    right->AddForce({0, 0, 400});
    Step();
    EXPECT_FALSE(right->IsSleeping());
    RunFor(5);
    EXPECT_GT(left->GetNode()->Position().z, 0.2f);
    ASSERT_TRUE(left->IsSleeping() && right->IsSleeping());

    // So does a move of its node by hand: the spring pulls it back towards the other.
    const Vector3 rested = right->GetNode()->Position();
    right->GetNode()->SetPosition(rested + Vector3(2, 0, 0));
    RunFor(5);
    EXPECT_NEAR(Vector3::Distance(right->GetNode()->Position(), left->GetNode()->Position()), 2, 0.01f);

    // A body held between two points of the world sleeps, and moves again when one of its springs goes.
    const Ref<RigidBody> held = body({0, 10, 0});
    std::vector<Ref<SpringJoint>> sides;
    for (const float x : {-2.0f, 2.0f}) {
        sides.push_back(held->GetNode()->AddComponent<SpringJoint>());
        // No connected body is set, so the anchor is a point of the world. The pulls from x -2 and
        // x 2 cancel out at 0.
        sides.back()->ConnectedAnchor = {x, 10, 0};
    }
    RunFor(3);
    ASSERT_TRUE(held->IsSleeping());
    EXPECT_NEAR(held->GetNode()->Position().x, 0, 0.01f);
    // This is the spring to x 2. The body is asleep, so the loss itself has to wake it, or it
    // would stay at 0.
    DestroyImmediate(sides.back());
    RunFor(5);
    EXPECT_NEAR(held->GetNode()->Position().x, -2, 0.05f) << "the spring that is left draws it to its point";
}

} // namespace
} // namespace engine
