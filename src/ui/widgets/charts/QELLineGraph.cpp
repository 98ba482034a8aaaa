/*
 * Builds a chart line out of one quad for each straight piece. Neighbouring points are joined by a
 * segment or by a curve cut into segments, and each segment is converted to axis positions only
 * when it is added. The joints are filled last, from the order in which the quads lie in the
 * buffer.
 */
#include "ui/widgets/charts/QELLineGraph.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/graphics/UiVertexBuffer.h"
#include "ui/widgets/charts/FlatShapes.h"
#include "ui/widgets/charts/QELCoordinate.h"

namespace QEL::UI {

namespace {

/// Closes the gap between each segment's outer edge and the next one's.
void FillJoints(UiVertexBuffer& buffer)
{
    // Counts on four vertices for each segment, in the order of `AddSegment`, and nothing else in
    // the buffer. Vertex 2 is the outer end of one segment, 4 and 7 are the inner and outer start
    // of the next. Fewer than two segments give no joint.
    for (int first = 0; first + 8 <= buffer.VertexCount(); first += 4) {
        buffer.AddTriangle(first + 2, first + 4, first + 7);
    }
}

} // namespace

void QELLineGraph::RegisterType()
{
    Reflect<QELLineGraph, MaskableGraphic>("QELLineGraph")
        .Field("LogicPosList", &QELLineGraph::m_LogicPosList)
        .Field("Coordinate", &QELLineGraph::m_Coordinate)
        .Field("LineColor", &QELLineGraph::m_LineColor)
        .Field("LineWidth", &QELLineGraph::m_LineWidth)
        .Field("Bezier", &QELLineGraph::m_Bezier)
        .Field("BezierSmooth", &QELLineGraph::m_BezierSmooth);
}

void QELLineGraph::FillMesh(UiVertexBuffer& buffer)
{
    for (std::size_t i = 1; i < m_LogicPosList.size(); ++i) {
        const Vector2 start = m_LogicPosList[i - 1];
        const Vector2 end = m_LogicPosList[i];
        // On a level or upright pair the control point would lie on the line itself, so the curve
        // would be straight anyway.
        if (m_Bezier && start.x != end.x && start.y != end.y) {
            AddCurve(buffer, start, end);
        } else {
            AddSegment(buffer, start, end);
        }
    }
    FillJoints(buffer);
}

void QELLineGraph::AddCurve(UiVertexBuffer& buffer, Vector2 start, Vector2 end) const
{
    const Vector2 control = start + Vector2::Scale(end - start, {0.5f, 0.25f});
    // Measured in values, before the axes scale them: a distance of 50 at 0.1 gives 5 pieces.
    // Below 2 the loop is skipped and one straight segment remains.
    const int pieces = FloorToInt(Vector2::Distance(start, end) * m_BezierSmooth);
    Vector2 last = start;
    for (int i = 1; i < pieces; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(pieces);
        const Vector2 point = Vector2::Lerp(Vector2::Lerp(start, control, t), Vector2::Lerp(control, end, t), t);
        AddSegment(buffer, std::exchange(last, point), point);
    }
    AddSegment(buffer, last, end);
}

void QELLineGraph::AddSegment(UiVertexBuffer& buffer, Vector2 start, Vector2 end) const
{
    const Vector2 from = m_Coordinate ? m_Coordinate->ConvertLogicPos2RealPos(start) : start;
    const Vector2 to = m_Coordinate ? m_Coordinate->ConvertLogicPos2RealPos(end) : end;
    // Equal ends have no direction to normalize. Adding no vertices keeps the groups of four
    // intact for `FillJoints`.
    if (from == to) {
        return;
    }
    const Vector2 run = (to - from).Normalized();
    const bool leansLeft = run.x == 0 || run.y / run.x > 0;
    // The run turned by a right angle, with y never negative: (0.6, 0.8) gives (-0.8, 0.6). An
    // upright run puts the band on its left.
    const Vector2 band = Vector2(leansLeft ? -std::abs(run.y) : std::abs(run.y), std::abs(run.x)) * m_LineWidth;
    AddFlatQuad(buffer, {from, to, to + band, from + band}, m_LineColor);
}

} // namespace QEL::UI
