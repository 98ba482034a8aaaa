/*
 * Reduces an arrangement to a vector index and a sign, from which all conversions follow. From top
 * to bottom the sign is -1, so a y of -30 lies 30 along the list.
 */
#include "ui/lists/ListAxis.h"

#include "engine/ui/rect/RectTransform.h"

#include <algorithm>

namespace QEL::UI {

using enum ListItemArrangeType;

ListAxis::ListAxis(ListItemArrangeType arrangement)
    : m_Index(arrangement == TopToBottom || arrangement == BottomToTop ? 1 : 0),
      m_Sign(arrangement == BottomToTop || arrangement == LeftToRight ? 1.0f : -1.0f)
{}

Vector2 ListAxis::Point(float along, float across) const
{
    return IsVertical() ? Vector2(across, m_Sign * along) : Vector2(m_Sign * along, across);
}

ListSpan ListAxis::Span(Vector2 corner, Vector2 oppositeCorner) const
{
    // A negative sign swaps the order of the corners, hence the sorting.
    const auto [start, end] = std::minmax({Along(corner), Along(oppositeCorner)});
    return {start, end};
}

float ListAxis::Fraction(Vector2 pivot) const
{
    // From top to bottom, a pivot y of 1 is the top edge and gives 0.
    return m_Sign > 0 ? pivot[m_Index] : 1 - pivot[m_Index];
}

void ListAxis::PivotAtStart(RectTransform& rect) const
{
    rect.SetPivot(AtStart(rect.Pivot()));
}

void ListAxis::AnchorAtStart(RectTransform& rect) const
{
    rect.SetAnchors(AtStart(rect.AnchorMin()), AtStart(rect.AnchorMax()));
    PivotAtStart(rect);
}

Vector2 ListAxis::AtStart(Vector2 fractions) const
{
    // The component across the list stays as it was.
    fractions[m_Index] = m_Sign > 0 ? 0 : 1;
    return fractions;
}

} // namespace QEL::UI
