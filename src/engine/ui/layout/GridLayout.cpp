/*
 * Arranges children in equal cells, filling each row before starting the next. Measuring reports
 * the room for the whole grid, and arranging then turns each child's index into a column or a row.
 * Both derive the column count from the inner width, so widths have to be placed before heights
 * are measured.
 */
#include "engine/ui/layout/GridLayout.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/rect/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {

int RowsFor(int childCount, int columns)
{
    // Rounds up, so a part-filled row counts: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    return (childCount + columns - 1) / columns;
}

} // namespace

void GridLayout::RegisterType()
{
    Reflect<GridLayout, LayoutGroup>("GridLayout")
        .Field("CellSize", &GridLayout::m_CellSize)
        .Field("Spacing", &GridLayout::m_Spacing)
        .Field("Columns", &GridLayout::m_Columns);
}

void GridLayout::Arrange(int axis)
{
    const std::vector<Ref<RectTransform>> children = Children();
    const int count = static_cast<int>(children.size());
    const int columns = ColumnsFor(count);
    const float start = StartOffset(axis, Span(axis, axis == 0 ? columns : RowsFor(count, columns)));
    int index = 0;
    for (const Ref<RectTransform>& child : children) {
        const auto cell = static_cast<float>(axis == 0 ? index % columns : index / columns);
        PlaceChild(*child, axis, start + cell * (m_CellSize[axis] + m_Spacing[axis]), m_CellSize[axis]);
        ++index;
    }
}

LayoutSizes GridLayout::MeasureChildren(int axis)
{
    const int count = static_cast<int>(Children().size());
    // With a free column count the width can shrink to one cell and prefers all the children in
    // one row.
    if (axis == 0 && m_Columns <= 0) {
        return {Span(0, std::min(count, 1)), Span(0, count), 0};
    }
    const int columns = ColumnsFor(count);
    const float size = Span(axis, axis == 0 ? columns : RowsFor(count, columns));
    return {size, size, 0};
}

int GridLayout::ColumnsFor(int childCount) const
{
    // The slack keeps a column that fits exactly from being lost to float rounding. With cells of
    // 100 and gaps of 10, a width of 320 gives 330 / 110 = 3.
    constexpr float kRoundingSlack = 0.001f;
    const int fitting = FloorToInt((InnerSize(0) + m_Spacing.x + kRoundingSlack) / (m_CellSize.x + m_Spacing.x));
    // At least one column, even without children, since the callers divide by the result.
    return std::max(1, std::min(m_Columns > 0 ? m_Columns : fitting, childCount));
}

float GridLayout::Span(int axis, int cells) const
{
    return cells > 0 ? static_cast<float>(cells) * (m_CellSize[axis] + m_Spacing[axis]) - m_Spacing[axis] : 0;
}

} // namespace engine
