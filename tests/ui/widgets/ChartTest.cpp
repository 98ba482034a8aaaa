/*
 * Builds charts from templates and checks the vertices of their meshes against positions worked
 * out by hand. A coordinate system maps logical values to its own lengths, and lines and markers
 * that refer to it follow that mapping. The radar chart is checked alone, through the values it is
 * given.
 */
#include "support/ui/WidgetTest.h"
#include "ui/widgets/charts/CoordinateDecorator.h"
#include "ui/widgets/charts/QELCoordinate.h"
#include "ui/widgets/charts/RadarChart.h"

#include <gmock/gmock.h>

namespace QEL::UI {
namespace {

using ChartTest = test::WidgetTest;

TEST_F(ChartTest, LinesAndMarkersLieOnTheAxes)
{
    Show(R"(
template Sample:
  QELCoordinate: {XLength: 100, YLength: 50, XCut: 4, ArrowLength: 3, XAxisVal: [0, 10], YAxisVal: [0, 5]}
  /Marker: {size: 4, CoordinateDecorator: {LogicPos: [5, 10]}}
  /Line: {QELLineGraph: {LogicPosList: [[0, 0], [4, 3], [4, 3], [8, 3]], Coordinate: .., LineWidth: 5}}
  /Curve: {QELLineGraph: {LogicPosList: [[0, 0], [100, 50]], Bezier: true}})");
    // Two axes and four cuts are quads; the two arrowheads are triangles.
    ASSERT_EQ(MeshAt("").VertexCount(), (2 + 4) * 4 + 2 * 3);
    // Four cuts split 100 into fifths, so the first stands at 20. Vertex 25 belongs to the first
    // arrowhead, 1.73 times ArrowLength beyond the axis end.
    EXPECT_EQ(MeshAt("").Vertex(10).Position, Vector3(21, 5, 0));
    EXPECT_NEAR(MeshAt("").Vertex(25).Position.x, 105.19f, 1e-3);
    // Two segments of two triangles each, and one triangle for the bend between them.
    EXPECT_EQ(MeshAt("Line").Indices().size(), (2u * 2 + 1) * 3) << "the repeated point adds nothing";
    // Point (4, 3) maps to (40, 30), at 10 per unit on both axes. The vertex lies LineWidth, 5,
    // away at right angles to the first segment: (40 - 3, 30 + 4).
    EXPECT_EQ(MeshAt("Line").Vertex(2).Position, Vector3(37, 34, 0));
    EXPECT_EQ(MeshAt("Curve").VertexCount(), 11 * 4);

    const Ref<QELCoordinate> axes = At<QELCoordinate>("");
    // Switching the marker off and on must leave one subscription, not two.
    NodeAt("Marker")->SetActive(false);
    NodeAt("Marker")->SetActive(true);
    EXPECT_EQ(axes->VerticesDirtied.Count(), 1u);
    axes->m_XLength = 200;
    axes->SetVerticesDirty();
    // 5 of 10 along a length of 200 is 100. The y value 10 lies beyond the axis maximum of 5 and
    // is not cut off.
    EXPECT_EQ(NodeAt("Marker")->LocalPosition(), Vector3(100, 100, 0));
}

TEST_F(ChartTest, RadarDrawsASliceAndASpokeForEachValue)
{
    Show("template Sample: {size: 200, RadarChart: {AngleOffset: 90, IsFill: false, ShowOutline: false}}");
    EXPECT_EQ(MeshAt("").VertexCount(), 0);
    // Values are limited to 0 and 1: the 2 reaches the full radius of 100, and the -1 falls on the
    // centre, as vertex 3 shows.
    At<RadarChart>("")->SetValue(2, -1, 1, 1, 1);
    ASSERT_EQ(MeshAt("").VertexCount(), 10 * 4);
    EXPECT_NEAR(MeshAt("").Vertex(0).Position.y, 100, 1e-3);
    EXPECT_NEAR(MeshAt("").Vertex(1).Position.y, 80, 1e-3);
    EXPECT_EQ(MeshAt("").Vertex(3).Position, Vector3::Zero);
    EXPECT_NEAR(MeshAt("").Vertex(37).Position.y, 80, 1e-3);
    // Every quad, slices and spokes alike, spans the whole texture.
    const Vector2 corners[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int vertex = 0; vertex < MeshAt("").VertexCount(); ++vertex) {
        EXPECT_EQ(MeshAt("").Vertex(vertex).Uv, corners[vertex % 4]) << vertex;
    }
}

} // namespace
} // namespace QEL::UI
