#pragma once

#include "core/Fwd.h"
#include "engine/ui/graphics/MaskableGraphic.h"

#include <vector>

namespace QEL::UI {

class QELCoordinate;

/// Draws a line through some points, as a band that lies above it. After changing a field, call `SetVerticesDirty`.
/// Main thread only.
class QELLineGraph : public MaskableGraphic
{
public:
    static void RegisterType();

    /// Values on the axes `m_Coordinate`; without axes, local positions.
    std::vector<Vector2> m_LogicPosList;
    Ref<QELCoordinate> m_Coordinate;
    Color m_LineColor = Color::Black;
    float m_LineWidth = 0;
    bool m_Bezier = false;
    /// The pieces of a curve for each unit, in values, between its ends.
    float m_BezierSmooth = 0.1f;

protected:
    void FillMesh(UiVertexBuffer& buffer) override;

private:
    void AddCurve(UiVertexBuffer& buffer, Vector2 start, Vector2 end) const;
    void AddSegment(UiVertexBuffer& buffer, Vector2 start, Vector2 end) const;
};

} // namespace QEL::UI
