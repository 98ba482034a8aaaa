#pragma once

#include "base/math/Vector2.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace engine {

/// Puts its children into cells of one size, row after row.
class GridLayout : public LayoutGroup
{
public:
    static void RegisterType();

    Vector2 CellSize() const { return m_CellSize; }
    void SetCellSize(Vector2 size) { SetSetting(m_CellSize, size); }
    Vector2 Spacing() const { return m_Spacing; }
    void SetSpacing(Vector2 spacing) { SetSetting(m_Spacing, spacing); }
    /// Cells in a row; with 0, as many as fit.
    int Columns() const { return m_Columns; }
    void SetColumns(int columns) { SetSetting(m_Columns, columns); }

    void Arrange(int axis) override;

protected:
    LayoutSizes MeasureChildren(int axis) override;

private:
    int ColumnsFor(int childCount) const;
    /// The size of so many cells with the gaps between them.
    float Span(int axis, int cells) const;

    Vector2 m_CellSize{100, 100};
    Vector2 m_Spacing;
    int m_Columns = 0;
};

} // namespace engine
