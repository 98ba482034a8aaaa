/*
 * Builds the mesh of two chart axes and converts chart values to positions along them. Drawing
 * describes each axis by a `ChartAxis`, and the same three steps turn either one into a line,
 * ticks and an arrow head. The conversion reads the same offset and lengths, so converted points
 * match the drawn axes.
 */
#include "ui/widgets/charts/QELCoordinate.h"

#include "engine/reflect/Reflect.h"
#include "ui/widgets/charts/FlatShapes.h"

namespace QEL::UI {

namespace {

// The tip's distance from the base, in half bases. At 1.73 the slanted sides come out about as
// long as the base.
constexpr float kArrowTipFactor = 1.73f;

} // namespace

struct QELCoordinate::ChartAxis
{
    Vector2 Origin;
    Vector2 Direction;
    float Length = 0;
    int Ticks = 0;
    Color32 Tint;

    /// A point by its distances along the axis and towards the other one.
    Vector2 At(float along, float across) const
    {
        // Swapping the components turns right into up and up into right, so `across` leads into
        // the chart from both axes. This holds for these two directions only. At(30, 5) is the
        // origin plus (30, 5) on x, and plus (5, 30) on y.
        return Origin + Direction * along + Vector2(Direction.y, Direction.x) * across;
    }
};

void QELCoordinate::RegisterType()
{
    Reflect<QELCoordinate, MaskableGraphic>("QELCoordinate")
        .Field("OriginOffset", &QELCoordinate::m_OriginOffset)
        .Field("XLength", &QELCoordinate::m_XLength)
        .Field("YLength", &QELCoordinate::m_YLength)
        .Field("XAxisVal", &QELCoordinate::m_XAxisVal)
        .Field("YAxisVal", &QELCoordinate::m_YAxisVal)
        .Field("XColor", &QELCoordinate::m_XColor)
        .Field("YColor", &QELCoordinate::m_YColor)
        .Field("XCut", &QELCoordinate::m_XCut)
        .Field("YCut", &QELCoordinate::m_YCut)
        .Field("CutLength", &QELCoordinate::m_CutLength)
        .Field("LineRadius", &QELCoordinate::m_lineRadius)
        .Field("ArrowLength", &QELCoordinate::m_ArrowLength);
}

Vector2 QELCoordinate::ConvertLogicPos2RealPos(Vector2 logicPos) const
{
    // Linear on each axis: with a length of 200 and a range of 10 to 50, the value 20 lies at 200
    // * 10 / 40 = 50 from the origin.
    return m_OriginOffset + Vector2(m_XLength * (logicPos.x - m_XAxisVal.x) / (m_XAxisVal.y - m_XAxisVal.x),
                                    m_YLength * (logicPos.y - m_YAxisVal.x) / (m_YAxisVal.y - m_YAxisVal.x));
}

void QELCoordinate::FillMesh(UiVertexBuffer& buffer)
{
    const ChartAxis x{m_OriginOffset, Vector2::Right, m_XLength, m_XCut, m_XColor};
    const ChartAxis y{m_OriginOffset, Vector2::Up, m_YLength, m_YCut, m_YColor};
    for (const auto add : {&QELCoordinate::AddLine, &QELCoordinate::AddTicks, &QELCoordinate::AddArrow}) {
        (this->*add)(buffer, x);
        (this->*add)(buffer, y);
    }
}

void QELCoordinate::AddLine(UiVertexBuffer& buffer, const ChartAxis& axis) const
{
    if (axis.Length > 0) {
        const float width = 2 * m_lineRadius;
        // The band runs from 0 to the full thickness on the chart's side, so the origin lies on
        // its outer edge and not in its middle.
        AddFlatQuad(buffer, {axis.At(0, 0), axis.At(axis.Length, 0), axis.At(axis.Length, width), axis.At(0, width)},
                    axis.Tint);
    }
}

void QELCoordinate::AddTicks(UiVertexBuffer& buffer, const ChartAxis& axis) const
{
    for (int i = 1; i <= axis.Ticks && axis.Length > 0; ++i) {
        // The ticks cut the axis into one part more than their number, and none falls on an end: 4
        // ticks on a length of 100 stand at 20, 40, 60 and 80.
        const float middle = axis.Length / static_cast<float>(axis.Ticks + 1) * static_cast<float>(i);
        const float from = middle - m_lineRadius;
        const float to = middle + m_lineRadius;
        AddFlatQuad(buffer, {axis.At(from, 0), axis.At(to, 0), axis.At(to, m_CutLength), axis.At(from, m_CutLength)},
                    axis.Tint);
    }
}

void QELCoordinate::AddArrow(UiVertexBuffer& buffer, const ChartAxis& axis) const
{
    if (m_ArrowLength > 0) {
        // Centred on the middle of the line, which is `m_lineRadius` away from the axis's edge.
        AddFlatTriangle(buffer,
                        {axis.At(axis.Length, m_lineRadius + m_ArrowLength),
                         axis.At(axis.Length + kArrowTipFactor * m_ArrowLength, m_lineRadius),
                         axis.At(axis.Length, m_lineRadius - m_ArrowLength)},
                        axis.Tint);
    }
}

} // namespace QEL::UI
