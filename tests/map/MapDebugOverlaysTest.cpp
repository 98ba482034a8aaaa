/*
 * Checks the geometry behind the map's debugging overlays, as numbers and without drawing
 * anything. Line strips, polygons and boxes are components that turn the vertices or bounds they
 * are given into world points. The rectangle debugger keeps its last anchor and compares it with
 * the next one, so its cases form a chain whose order matters. The field-of-view control only
 * passes a height on to a shared configuration, which limits the answer.
 */
#include "engine/scene/Node.h"
#include "map/editor/DrawBounds.h"
#include "map/editor/DrawLineStrip.h"
#include "map/editor/FOVControl.h"
#include "map/editor/RectangleMoveDebugger.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

using MapDebugOverlays = test::CoreTest;

TEST_F(MapDebugOverlays, StripsArePairsOfPointsAndPolygonsCloseOnTheirFirstPoint)
{
    const Ref<Node> node = Node::Create("Overlay");
    const Ref<DrawLineStrip> strip = node->AddComponent<DrawLineStrip>();
    // A flat point (x, y) becomes (x, 0, y) on the ground. Three points make two segments, so the
    // middle one is listed twice, as the end of the first and the start of the second.
    strip->SetVertices(std::vector<Vector2>{{1, 2}, {3, 4}, {5, 6}});
    EXPECT_THAT(strip->lines(),
                testing::ElementsAre(Vector3(1, 0, 2), Vector3(3, 0, 4), Vector3(3, 0, 4), Vector3(5, 0, 6)));
    strip->SetVertices(std::vector<Vector3>{{1, 1, 1}});
    EXPECT_TRUE(strip->lines().empty());

    const Ref<DrawPolygon> polygon = node->AddComponent<DrawPolygon>();
    polygon->SetVertices(std::vector<Vector2>{{1, 2}, {3, 4}, {5, 6}});
    EXPECT_THAT(polygon->polygon(),
                testing::ElementsAre(Vector3(1, 0, 2), Vector3(3, 0, 4), Vector3(5, 0, 6), Vector3(1, 0, 2)));
    // Closing repeats the first point even when it is the only one, and an empty list gives a
    // single zero point instead of an empty polygon.
    polygon->SetVertices(std::vector<Vector3>{{7, 8, 9}});
    EXPECT_THAT(polygon->polygon(), testing::ElementsAre(Vector3(7, 8, 9), Vector3(7, 8, 9)));
    polygon->SetVertices(std::vector<Vector3>{});
    EXPECT_THAT(polygon->polygon(), testing::ElementsAre(Vector3::Zero));

    // A local box goes with its node.
    node->SetPosition({10, 0, 20});
    const Ref<DrawBounds> box = node->AddComponent<DrawBounds>();
    box->bounds = Bounds({0, 0, 0}, {2, 2, 2});
    EXPECT_EQ(box->OutlinedBounds().center, Vector3::Zero);
    // Bounds count as world space until this is cleared, which is why the node's position had no
    // effect on the check before.
    box->worldSpace = false;
    EXPECT_EQ(box->OutlinedBounds().center, Vector3(10, 0, 20));
}

TEST_F(MapDebugOverlays, AMovingRectangleLeavesAndUncoversAStripOnEachAxisThatChanged)
{
    const Ref<RectangleMoveDebugger> debugger = RectangleMoveDebugger::CreateTestCase({0, 0, 0});
    ASSERT_TRUE(debugger);
    struct Case
    {
        const char* what;
        Vector3 to;
        // Hide strips are what the old rectangle no longer covers, show strips what the new one
        // gains, as x, z, width and depth. A hide strip takes its other axis from the old anchor,
        // a show strip from the new one. From (1, 4) to (2, 1) hideX is {1, 4, 1, 10} and showX is
        // {11, 1, 1, 10}, so on a diagonal move the two hide strips overlap in a corner.
        Rect hideX;
        Rect showX;
        Rect hideZ;
        Rect showZ;
    };
    // The rectangle is 10 by 10 at its anchor; each case moves on from where the last one left it.
    const Case cases[] = {
        {"east by 3", {3, 0, 0}, {0, 0, 3, 10}, {10, 0, 3, 10}, {}, {}},
        {"west by 2", {1, 0, 0}, {11, 0, 2, 10}, {1, 0, 2, 10}, {}, {}},
        {"north by 4", {1, 0, 4}, {}, {}, {1, 0, 10, 4}, {1, 10, 10, 4}},
        {"south-east", {2, 0, 1}, {1, 4, 1, 10}, {11, 1, 1, 10}, {1, 11, 10, 3}, {2, 1, 10, 3}},
        {"standing still", {2, 0, 1}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        debugger->MoveRectangle(c.to);
        EXPECT_EQ(debugger->hideXRect(), c.hideX) << c.what;
        EXPECT_EQ(debugger->showXRect(), c.showX) << c.what;
        EXPECT_EQ(debugger->hideZRect(), c.hideZ) << c.what;
        EXPECT_EQ(debugger->showZRect(), c.showZ) << c.what;
        EXPECT_EQ(debugger->anchor(), c.to) << c.what;
    }
    // A second test case moves the first.
    EXPECT_EQ(RectangleMoveDebugger::CreateTestCase({5, 0, 5}), debugger);
    EXPECT_EQ(debugger->anchor(), Vector3(5, 0, 5));
    // The debugger outlives a call of CreateTestCase, as the second call showed, so it is let go
    // here and does not reach a later test.
    RectangleMoveDebugger::ResetTestCase();
}

TEST_F(MapDebugOverlays, TheFieldOfViewCurveStaysBetweenTwoAndAHundredAndSeventyDegrees)
{
    const Ptr<FOVConfig> config = New<FOVConfig>();
    // The keys pair a height with an angle. The outer two lie beyond the limits on purpose: -20 is
    // raised to 2 and 400 is lowered to 170, while 60 passes unchanged.
    config->curve = Curve{{{0, -20}, {100, 60}, {200, 400}}};
    EXPECT_FLOAT_EQ(config->GetFOV(0), 2);
    EXPECT_FLOAT_EQ(config->GetFOV(100), 60);
    EXPECT_FLOAT_EQ(config->GetFOV(200), 170);
    const Ref<FOVControl> control = Node::Create("Fov")->AddComponent<FOVControl>();
    EXPECT_FLOAT_EQ(control->GetFOV(100), 15) << "without settings";
    control->config = config;
    EXPECT_FLOAT_EQ(control->GetFOV(100), 60);
}

} // namespace
} // namespace QEL::Map
