#pragma once

#include "base/math/Rect.h"
#include "base/text/EnumNames.h"
#include "core/Fwd.h"

namespace engine {
class RectTransform;
} // namespace engine

namespace QEL::UI {

enum class ListItemArrangeType
{
    TopToBottom = 0,
    BottomToTop = 1,
    LeftToRight = 2,
    RightToLeft = 3,
};
ENUM_NAMES(ListItemArrangeType, TopToBottom, BottomToTop, LeftToRight, RightToLeft)

/// A stretch along a list. Both values grow from the list's start towards its end.
struct ListSpan
{
    float Length() const { return End - Start; }

    float Start = 0;
    float End = 0;
};

/// Turns the four arrangements into one: a coordinate that grows from the start of the list towards its end.
class ListAxis
{
public:
    explicit ListAxis(ListItemArrangeType arrangement);

    /// 0 for x, 1 for y.
    int Index() const { return m_Index; }
    bool IsVertical() const { return m_Index == 1; }
    /// 1 where the list runs the way of its axis, else -1.
    float Sign() const { return m_Sign; }

    float Along(Vector2 point) const { return m_Sign * point[m_Index]; }
    Vector2 Point(float along, float across = 0) const;
    ListSpan Span(Vector2 corner, Vector2 oppositeCorner) const;
    /// A pivot as a share of the length, counted from the start.
    float Fraction(Vector2 pivot) const;

    /// Puts the pivot on the edge at which the list starts.
    void PivotAtStart(RectTransform& rect) const;
    /// Puts the pivot and both anchors there.
    void AnchorAtStart(RectTransform& rect) const;

private:
    Vector2 AtStart(Vector2 fractions) const;

    int m_Index;
    float m_Sign;
};

} // namespace QEL::UI
