/*
 * Checks how a rectangle's anchors, pivot, offsets, size and positions follow from one another,
 * with world results worked out by hand. Each test places nodes under `Root` with `AddRect`, whose
 * area is x, y, width and height, changes one of them and reads the others back. No test steps a
 * frame, so every value must be right as soon as it is written.
 */
#include "support/engine/UiTest.h"

namespace engine {
namespace {

using RectTransformTest = test::UiTest;

TEST_F(RectTransformTest, EveryWayOfPlacingIsConsistentAtOnce)
{
    const Ref<Node> panel = AddRect(Root, "Panel", {100, 200, 400, 300});
    const Ref<Node> bar = AddRect(panel, "Bar", {});
    RectTransform& rect = RectOf(bar);
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0, 1});
    // The anchors span the panel's top edge, from (100, 500) to (500, 500). The offsets count from
    // its two ends: the lower left corner is (100 + 10, 500 - 60) = (110, 440) and the upper right
    // (500 - 30, 500 - 20) = (470, 480), which gives 360 by 40.
    rect.SetOffsetMin({10, -60});
    rect.SetOffsetMax({-30, -20});

    EXPECT_EQ(rect.LocalRect(), Rect(0, -40, 360, 40));
    EXPECT_EQ(rect.SizeDelta(), Vector2(-40, 40));
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(10, -20));
    // Local positions count from the parent's pivot, here the panel's centre at (300, 350), so the
    // bar's upper left corner (110, 480) reads as (-190, 130).
    EXPECT_EQ(bar->LocalPosition(), Vector3(-190, 130, 0));
    EXPECT_THAT(rect.WorldCorners(), testing::ElementsAre(Vector3(110, 440, 0), Vector3(110, 480, 0),
                                                          Vector3(470, 480, 0), Vector3(470, 440, 0)));

    bar->SetLocalPosition({-200, 150, 0});
    EXPECT_EQ(rect.AnchoredPosition(), Vector2::Zero);

    // The width becomes 100 while the anchors stay 400 apart, so the size delta is 100 - 400 =
    // -300.
    rect.SetSize(0, 100);
    EXPECT_EQ(rect.SizeDelta(), Vector2(-300, 40));
    EXPECT_EQ(rect.AnchorMax(), Vector2(1, 1));
}

TEST_F(RectTransformTest, AResizeReachesEveryDescendantEvenAnInactiveOne)
{
    const Ref<Node> panel = AddRect(Root, "Panel", {0, 0, 400, 300});
    const Ref<Node> body = AddRect(panel, "Body", {});
    RectOf(body).Stretch();
    const Ref<Node> badge = AddRect(body, "Badge", {-10, -10, 20, 20});
    // The offsets of -10 to 10 now count from the body's upper right corner, which puts the
    // badge's centre on that corner.
    RectOf(badge).SetAnchors(Vector2::One, Vector2::One);
    body->SetActive(false);

    RectOf(panel).SetOffsetMax({600, 100});

    EXPECT_EQ(RectOf(body).Size(), Vector2(600, 100));
    EXPECT_EQ(badge->Position(), Vector3(600, 100, 0));
}

TEST_F(RectTransformTest, APivotWriteKeepsTheAnchoredPositionAndTinyStepsAreStored)
{
    RectTransform& rect = RectOf(AddRect(Root, "Item", {0, 0, 100, 100}));
    // The anchored position stays at the old centre (50, 50), so the lower left corner, now the
    // pivot, moves there.
    rect.SetPivot(Vector2::Zero);
    EXPECT_EQ(rect.WorldCorners()[0], Vector3(50, 50, 0));

    // A setter that skips nearly equal values would drop the second write and leave 1e-7.
    rect.SetAnchoredPosition({0, 1e-7f});
    rect.SetAnchoredPosition({0, 0});
    EXPECT_EQ(rect.AnchoredPosition().y, 0.0f);
    rect.SetAnchoredPosition({0, 0.1f});
    // Moving the parent's pivot changes the child's local position. The exact comparison fails if
    // the anchored position is worked out again from that with rounding.
    RectOf(Root).SetPivot({0.3f, 0.7f});
    EXPECT_EQ(rect.AnchoredPosition().y, 0.1f);
}

TEST_F(RectTransformTest, ReparentingKeepsEitherTheAnchoredOrTheWorldPosition)
{
    const Ref<Node> panel = AddRect(Root, "Panel", {300, 300, 200, 200});
    const Ref<Node> local = AddRect(Root, "Local", {10, 10, 20, 20});
    const Ref<Node> world = AddRect(Root, "World", {10, 10, 20, 20});

    local->SetParent(panel, false);
    world->SetParent(panel, true);

    EXPECT_EQ(local->Position(), Vector3(320, 320, 0));
    EXPECT_EQ(world->Position(), Vector3(20, 20, 0));
    EXPECT_EQ(RectOf(world).AnchoredPosition(), Vector2(-280, -280));
}

TEST_F(RectTransformTest, ScreenPointsFollowRotationAndScale)
{
    const Ref<Node> node = AddRect(Root, "Card", {100, 180, 200, 40});
    node->SetLocalEulerAngles({0, 0, 90});
    // A z scale of 0 leaves the node's matrix without an inverse, yet the point must still be
    // found in the plane.
    node->SetLocalScale({2, 2, 0});

    // The point lies 180 above the centre (200, 200). Turned back by 90 degrees and halved, that
    // is (90, 0), within the half width of 100. The later point, 90 to the right, becomes (0,
    // -45), outside the half height of 20.
    const std::optional<Vector2> local = RectOf(node).ScreenToLocal({200, 380});
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 90, 1e-3);
    EXPECT_NEAR(local->y, 0, 1e-3);
    EXPECT_TRUE(RectOf(node).ContainsScreenPoint({200, 380}));
    EXPECT_FALSE(RectOf(node).ContainsScreenPoint({290, 200}));
}

} // namespace
} // namespace engine
