/*
 * Checks how boards are tied by spring joints, one for each pair whichever board is named first,
 * and how breaking a board undoes its ties. Connect puts the joint on its first board and aims it
 * at the body of the second, while the FloatPhysics singleton keeps a record of the pairs. That
 * record outlives a test, which is why the fixture remembers the boards it made.
 */
#include "game/city/building/FloatPhysics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/Destroy.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/CoreTest.h"

#include <gtest/gtest.h>

namespace Q7::ScriptGame::City {
namespace {

class FloatPhysicsTest : public test::CoreTest
{
protected:
    void TearDown() override
    {
        for (const Ref<engine::Node>& board : m_Boards) {
            // Break comes before the destroy, while the node still exists, so that no pair of this
            // test is counted in the next.
            Physics.Break(board);
            engine::DestroyImmediate(board);
        }
        CoreTest::TearDown();
    }

    /// A board of 6 by 6 at (x, z), with a body unless told otherwise.
    Ref<engine::Node> Board(const std::string& name, float x, float z, bool body = true, float mass = 1)
    {
        const Ref<engine::Node> board = engine::Node::Create(name);
        board->SetPosition(Vector3(x, 0, z));
        // Reaches 3 from the centre along x and z, so two boards whose centres are 6 apart share
        // an edge.
        board->AddComponent<engine::BoxCollider>()->Size = Vector3(6, 2, 6);
        if (body) {
            board->AddComponent<engine::RigidBody>()->Mass = mass;
        }
        m_Boards.push_back(board);
        return board;
    }

    static std::vector<Ref<engine::SpringJoint>> Joints(const Ref<engine::Node>& board)
    {
        return board->GetComponents<engine::SpringJoint>();
    }

    FloatPhysics& Physics = FloatPhysics::I();

private:
    std::vector<Ref<engine::Node>> m_Boards;
};

TEST_F(FloatPhysicsTest, ABoardIsTiedToItsNeighbourOnceAtTheMiddleOfTheFacingEdge)
{
    const Ref<engine::Node> west = Board("West", 0, 0, true, 2);
    const Ref<engine::Node> east = Board("East", 6, 0, true, 4);
    Physics.Connect(west, east);
    Physics.Connect(east, west);
    Physics.Connect(west, east);

    // Three calls, in both orders, leave one joint, and it sits on the source of the first call.
    ASSERT_EQ(Joints(west).size(), 1U);
    EXPECT_TRUE(Joints(east).empty());
    const Ref<engine::SpringJoint> joint = Joints(west).front();
    EXPECT_EQ(joint->ConnectedBody, east->GetComponent<engine::RigidBody>());
    EXPECT_EQ(joint->Spring, FloatPhysics::Spring);
    // Masses of 2 and 4 give the lighter board a scale of 2, their ratio, and leave the heavier at
    // 1.
    EXPECT_FLOAT_EQ(joint->MassScale, 2.0F);
    EXPECT_FLOAT_EQ(joint->ConnectedMassScale, 1.0F);
    // Each anchor is relative to its own board. The shared edge lies at x = 3, which is 3 from
    // West at 0 and 3 - 6 = -3 from East at 6.
    EXPECT_LT((joint->Anchor - Vector3(3, 0.5F, 0)).Magnitude(), 1e-4F);
    EXPECT_LT((joint->ConnectedAnchor - Vector3(-3, 0.5F, 0)).Magnitude(), 1e-4F);
    EXPECT_FALSE(west->GetComponent<engine::RigidBody>()->IsKinematic);
    EXPECT_TRUE(Physics.Pairs().Exist(east, west));
    EXPECT_EQ(Physics.JointsTowards(east), 1U);
}

TEST_F(FloatPhysicsTest, BreakingABoardForgetsItsPairsAndDropsTheSpringsThatPullTowardsIt)
{
    const Ref<engine::Node> hall = Board("Hall", 0, 0);
    const Ref<engine::Node> north = Board("North", 0, 6);
    const Ref<engine::Node> south = Board("South", 0, -6);
    // Hall is the target in both ties, so the springs sit on its neighbours and Break has to find
    // them there.
    Physics.Connect(north, hall);
    Physics.Connect(south, hall);
    Physics.Connect(hall, north);
    ASSERT_EQ(Physics.Pairs().Count(), 2U);

    Physics.Break(hall);
    EXPECT_EQ(Physics.Pairs().Count(), 0U);
    EXPECT_EQ(Physics.JointsTowards(hall), 0U);
    // The record is empty at once, but the components are looked at only after a step, which
    // leaves room for a destroy that waits for the end of the frame.
    Step();
    EXPECT_TRUE(Joints(north).empty());
    EXPECT_TRUE(Joints(south).empty());

    // Once forgotten, the two may be tied again.
    Physics.Connect(north, hall);
    EXPECT_EQ(Joints(north).size(), 1U);
}

TEST_F(FloatPhysicsTest, ABoardWithoutBodyIsLoggedAndLeftUntied)
{
    const Ref<engine::Node> hall = Board("Hall", 0, 0);
    const Ref<engine::Node> raft = Board("Raft", 6, 0, false);
    test::ExpectError("Source:Raft connect failed, no rigidbody.");
    Physics.Connect(raft, hall);
    test::ExpectError("Target:Raft connect failed, no rigidbody.");
    Physics.Connect(hall, raft);
    EXPECT_TRUE(Joints(hall).empty());
    // A failed tie must leave no pair behind, since a recorded pair makes Connect pass the two
    // boards over.
    EXPECT_EQ(Physics.Pairs().Count(), 0U);

    // Without a target the body is only freed.
    hall->GetComponent<engine::RigidBody>()->IsKinematic = true;
    Physics.Connect(hall, nullptr);
    EXPECT_FALSE(hall->GetComponent<engine::RigidBody>()->IsKinematic);
    EXPECT_TRUE(Joints(hall).empty());
}

} // namespace
} // namespace Q7::ScriptGame::City
