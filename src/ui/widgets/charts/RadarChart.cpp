/*
 * Draws a radar chart as slices between neighbouring axes, with spokes on top. Each slice stacks
 * its background, its outline and then the values, so the values cover the other two. All points
 * come from `GetPoint`, whose angles depend on the number of values, so changing that number moves
 * the axes. The setters mark the graphic dirty to have it rebuilt.
 */
#include "ui/widgets/charts/RadarChart.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/widgets/charts/FlatShapes.h"

#include <cmath>

namespace QEL::UI {

void RadarChart::RegisterType()
{
    Reflect<RadarChart, MaskableGraphic>("RadarChart")
        .Field("Values", &RadarChart::values)
        .Field("AngleOffset", &RadarChart::angleOffset)
        .Field("FillType", &RadarChart::fillType)
        .Field("IsFill", &RadarChart::isFill)
        .Field("FillPercent", &RadarChart::fillPercent)
        .Field("LineWidth", &RadarChart::lineWidth)
        .Field("ShowBackground", &RadarChart::showBackground)
        .Field("BackgroundColor", &RadarChart::backgroundColor)
        .Field("ShowOutline", &RadarChart::showOutline)
        .Field("ShowSplitLine", &RadarChart::showSplitLine)
        .Field("SplitLineColor", &RadarChart::splitLineColor)
        .Field("SplitLineWidth", &RadarChart::splitLineWidth)
        .Field("SplitLineLength", &RadarChart::splitLineLength);
}

void RadarChart::SetValue(float v0, float v1, float v2, float v3, float v4)
{
    values = {Clamp01(v0), Clamp01(v1), Clamp01(v2), Clamp01(v3), Clamp01(v4)};
    SetAllDirty();
}

void RadarChart::SetValueByIndex(int index, float value)
{
    // An index that is out of range throws here, before anything is marked dirty.
    values.at(index) = value;
    SetAllDirty();
}

Vector2 RadarChart::GetPoint(Vector2 size, int axis) const
{
    // Five values put the axes 72 degrees apart: with an offset of 90, axis 0 points up and axis 1
    // lies at 162 degrees.
    const float radians =
        (angleOffset + 360 / static_cast<float>(values.size()) * static_cast<float>(axis)) * kDegToRad;
    return {size.x * std::cos(radians), size.y * std::sin(radians)};
}

void RadarChart::FillMesh(UiVertexBuffer& buffer)
{
    // A spoke comes after both slices that it borders, so the first one comes last.
    for (int axis = 0; axis < std::ssize(values); ++axis) {
        AddSlice(buffer, axis);
        if (axis != 0) {
            AddSpoke(buffer, axis);
        }
    }
    // Three values give slice 0, slice 1, spoke 1, slice 2, spoke 2, spoke 0. Without values there
    // is no axis to compute.
    if (!values.empty()) {
        AddSpoke(buffer, 0);
    }
}

void RadarChart::AddSlice(UiVertexBuffer& buffer, int axis) const
{
    // The last axis wraps round to axis 0, which closes the chart.
    const int next = (axis + 1) % static_cast<int>(values.size());
    if (showBackground) {
        // Two corners share the centre, so this quad is a triangle.
        AddFlatQuad(buffer, {EndOf(axis), Vector2::Zero, Vector2::Zero, EndOf(next)}, backgroundColor, GetDefaultUV());
    }
    if (showOutline) {
        AddFlatLine(buffer, EndOf(axis), EndOf(next), splitLineWidth, splitLineColor, GetDefaultUV());
    }
    const Vector2 from = EndOf(axis) * values[axis];
    const Vector2 to = EndOf(next) * values[next];
    if (fillType == FillType::Line) {
        AddFlatLine(buffer, from, to, lineWidth, GetColor(), GetDefaultUV());
    } else {
        // At 0 the inner corners meet in the centre. At 0.8, a value of 0.5 gives a ring from 0.4
        // to 0.5 of the radius.
        const float inner = isFill ? 0 : fillPercent;
        AddFlatQuad(buffer, {from, from * inner, to * inner, to}, GetColor(), GetDefaultUV());
    }
}

void RadarChart::AddSpoke(UiVertexBuffer& buffer, int axis) const
{
    if (showSplitLine) {
        AddFlatLine(buffer, Vector2::Zero, EndOf(axis) * splitLineLength, splitLineWidth, splitLineColor,
                    GetDefaultUV());
    }
}

Vector2 RadarChart::EndOf(int axis) const
{
    // Half the size serves as the two radii: in a 200 by 100 rectangle, 0 degrees ends at (100, 0)
    // and 90 degrees at (0, 50).
    return GetPoint(GetRectTransform().Size() / 2, axis);
}

} // namespace QEL::UI
