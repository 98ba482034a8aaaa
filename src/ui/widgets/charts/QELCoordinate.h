#pragma once

#include "core/Fwd.h"
#include "engine/ui/graphics/MaskableGraphic.h"

namespace QEL::UI {

/// Draws the two axes of a chart, and maps the chart's values to its own space. After changing a field, call
/// `SetVerticesDirty`. Main thread only.
class QELCoordinate : public MaskableGraphic
{
public:
    static void RegisterType();

    /// Values beyond a range lie beyond the axis. Neither range may be empty.
    Vector2 ConvertLogicPos2RealPos(Vector2 logicPos) const;

    Vector2 m_OriginOffset;
    /// An axis without a length is not drawn.
    float m_XLength = 0;
    float m_YLength = 0;
    /// The values at the origin and at the end of each axis.
    Vector2 m_XAxisVal;
    Vector2 m_YAxisVal;
    Color m_XColor = Color::Black;
    Color m_YColor = Color::Black;
    /// The number of ticks on each axis.
    int m_XCut = 0;
    int m_YCut = 0;
    float m_CutLength = 5;
    /// Half the thickness of axes and ticks.
    float m_lineRadius = 1;
    /// Half the base of an arrow head; 0 for none.
    float m_ArrowLength = 0;

protected:
    void FillMesh(UiVertexBuffer& buffer) override;

private:
    struct ChartAxis;

    void AddLine(UiVertexBuffer& buffer, const ChartAxis& axis) const;
    void AddTicks(UiVertexBuffer& buffer, const ChartAxis& axis) const;
    void AddArrow(UiVertexBuffer& buffer, const ChartAxis& axis) const;
};

} // namespace QEL::UI
