/*
 * Runs four independent components through a scene or direct calls: a lightning bolt drawn through
 * a line renderer, a formation read from a node tree, the measuring of an object's bounds, and a
 * follower on a smoothed path. The bolt and the follower act only when a test steps frames, while
 * the formation and the bounds are answered at once by the call. Expected positions are worked out
 * by hand from the node positions set in the same test.
 */
#include "base/random/Random.h"
#include "engine/loop/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "map/effects/FormationBuilder.h"
#include "map/effects/LightningChain.h"
#include "map/geometry/GameObjectBoundsCalculator.h"
#include "map/geometry/PathFollow.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

using MapComponents = test::CoreTest;

TEST_F(MapComponents, ABoltHasSixteenPointsBeforeItsEndAndFreezesInAPause)
{
    // The points between the ends are displaced at random, so a fixed seed gives the same bolt in
    // each run and keeps the distance check below stable.
    Random::Pin(7);
    const Ref<Node> bolt = Node::Create("Bolt");
    const Ref<LineRenderer> line = bolt->AddComponent<LineRenderer>();
    const Ref<LightningChain> chain = bolt->AddComponent<LightningChain>();
    const Ref<Node> target = Node::Create("Target");
    target->SetPosition({0, 0, 40});
    chain->target = target;
    // The offset moves the aim of the bolt but not its last point: point 15 lies within 8 units of
    // (3, 2, 40), while the closing point 16 is (0, 2, 40), the target raised by yOffset alone.
    chain->targetOffset = {3, 0, 0};
    chain->yOffset = 2;
    Step();
    ASSERT_EQ(line->Positions.size(), 17u);
    EXPECT_EQ(line->Positions.front(), Vector3(0, 2, 0));
    EXPECT_EQ(line->Positions.back(), Vector3(0, 2, 40));
    EXPECT_LT((line->Positions[15] - Vector3(3, 2, 40)).Magnitude(), 8);

    Time::SetTimeScale(0);
    const std::vector<Vector3> frozen = line->Positions;
    Step();
    EXPECT_EQ(line->Positions, frozen);
    Time::SetTimeScale(1);

    // With the target node gone the bolt falls back to targetPosition, and at a displacement of
    // 0.5 it is not divided, so only its two ends remain, both raised by 2.
    DestroyImmediate(target);
    chain->targetPosition = {0, 0, 10};
    chain->displacement = 0.5f;
    Step();
    EXPECT_THAT(line->Positions, testing::ElementsAre(Vector3(0, 2, 0), Vector3(0, 2, 10)));
}

TEST_F(MapComponents, AFormationIsReadFromTheChildrenOfItsNode)
{
    const Ref<Node> root = Node::Create("Wedge");
    const Ref<Node> front = Node::Create("Front", root);
    front->SetLocalPosition({0, 0, 5});
    Node::Create("A", front)->SetLocalPosition({1, 0, 0});
    Node::Create("B", front)->SetLocalPosition({-1, 0, 0});
    // A child without children of its own still makes a slot, with an empty list of units.
    Node::Create("Back", root);
    const Ptr<Formation> formation = root->AddComponent<FormationBuilder>()->GenerateFormation();
    EXPECT_EQ(formation->Name, "Wedge");
    ASSERT_EQ(formation->slots.size(), 2u);
    EXPECT_EQ(formation->slots[0].name, "Front");
    EXPECT_EQ(formation->slots[0].position, Vector3(0, 0, 5));
    EXPECT_THAT(formation->slots[0].unitPositions, testing::ElementsAre(Vector3(1, 0, 0), Vector3(-1, 0, 0)));
    EXPECT_TRUE(formation->slots[1].unitPositions.empty());
}

TEST_F(MapComponents, AnObjectWithNothingToMeasureHasDefaultBounds)
{
    const Ref<Node> empty = Node::Create("Empty");
    const auto measured = GameObjectBoundsCalculator::CalculateBounds(empty, false);
    EXPECT_TRUE(measured.isDefaultBounds);
    EXPECT_EQ(measured.bounds.Size(), Vector3::One * 10000);
    EXPECT_TRUE(GameObjectBoundsCalculator::CalculateBounds(nullptr, false).isDefaultBounds);
    // Measuring bounds takes a null object silently and gives the default, but measuring a
    // rectangle logs an error first, so the expectation is set between the two calls.
    test::ExpectError("invalid obj");
    EXPECT_EQ(GameObjectBoundsCalculator::CalculateRect(nullptr, false), Rect());
}

TEST_F(MapComponents, AFollowerRoundsTheCornerAndStopsAtTheLastWaypoint)
{
    const Ref<Node> boat = Node::Create("Boat");
    const Ref<PathFollow> follow = boat->AddComponent<PathFollow>();
    follow->wayPoints = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    follow->GenerateSmoothPath();
    EXPECT_EQ(follow->mSmoothWaypoints.front(), Vector3(0, 0, 0));
    // The curve begins 2 units before the corner at (10, 0, 0).
    EXPECT_EQ(follow->mSmoothWaypoints[1], Vector3(8, 0, 0));
    EXPECT_EQ(follow->mSmoothWaypoints.back(), Vector3(10, 0, 10));
    EXPECT_GT(follow->mSmoothWaypoints.size(), 4u);
    follow->Move();
    RunFor(1);
    EXPECT_NEAR(boat->Position().x, 4, 0.01);
    // About 4 units were covered in the first second, and the route without rounding is 20 units
    // long, so ten more seconds are ample to reach the end.
    RunFor(10);
    EXPECT_FALSE(follow->IsMoving());
    EXPECT_EQ(boat->Position(), Vector3(10, 0, 10));
}

} // namespace
} // namespace QEL::Map
