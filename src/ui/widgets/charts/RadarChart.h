#pragma once

#include "base/text/EnumNames.h"
#include "core/Fwd.h"
#include "engine/ui/graphics/MaskableGraphic.h"

#include <array>
#include <vector>

namespace QEL::UI {

/// Draws values on axes that are spread evenly round its pivot; a value of 1 reaches the edge of the rectangle.
/// Main thread only.
class RadarChart : public MaskableGraphic
{
public:
    enum class FillType
    {
        Fill,
        Line,
    };

    static void RegisterType();

    /// Makes it a chart of five axes. The values are clamped to 0..1.
    void SetValue(float v0, float v1, float v2, float v3, float v4);
    /// Not clamped. Throws std::out_of_range for an axis that is not there.
    void SetValueByIndex(int index, float value);
    /// The texture coordinates of every quad of the chart, in the order of its corners.
    static std::array<Vector2, 4> GetDefaultUV()
    {
        return {Vector2(0, 0), Vector2(0, 1), Vector2(1, 0), Vector2(1, 1)};
    }
    /// The end of an axis, on an ellipse with these radii.
    Vector2 GetPoint(Vector2 size, int axis) const;

    std::vector<float> values;
    /// The direction of axis 0, in degrees anticlockwise from the right.
    float angleOffset = 0;
    FillType fillType = FillType::Fill;
    /// Whether a fill reaches the centre, or is a ring from `fillPercent` of each value outwards.
    bool isFill = true;
    float fillPercent = 0.8f;
    float lineWidth = 1;
    bool showBackground = false;
    Color backgroundColor = Color::Black;
    bool showOutline = true;
    bool showSplitLine = true;
    /// Of the outline and the spokes. A spoke's length is a share of the radius.
    Color splitLineColor = Color::White;
    float splitLineWidth = 0.5f;
    float splitLineLength = 0.8f;

protected:
    void FillMesh(UiVertexBuffer& buffer) override;

private:
    void AddSlice(UiVertexBuffer& buffer, int axis) const;
    void AddSpoke(UiVertexBuffer& buffer, int axis) const;
    Vector2 EndOf(int axis) const;
};

ENUM_NAMES(RadarChart::FillType, Fill, Line)

} // namespace QEL::UI
