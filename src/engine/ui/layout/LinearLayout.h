#pragma once

#include "engine/ui/layout/LayoutGroup.h"

namespace engine {

/// Lines its children up along one axis: the base of `HorizontalLayout` and `VerticalLayout`.
class LinearLayout : public LayoutGroup
{
public:
    static void RegisterType();

    float Spacing() const { return m_Spacing; }
    void SetSpacing(float spacing) { SetSetting(m_Spacing, spacing); }
    /// Whether the group sets the children's sizes from their layout elements, or only their places.
    bool Controls(int axis) const { return axis == 0 ? m_ControlWidth : m_ControlHeight; }
    void SetControls(int axis, bool controls) { SetSetting(axis == 0 ? m_ControlWidth : m_ControlHeight, controls); }
    /// Whether every child takes a share of the spare room, except one whose `LayoutElement` says flexible size 0.
    bool Expands(int axis) const { return axis == 0 ? m_ExpandWidth : m_ExpandHeight; }
    void SetExpands(int axis, bool expands) { SetSetting(axis == 0 ? m_ExpandWidth : m_ExpandHeight, expands); }

    void Arrange(int axis) override;

protected:
    explicit LinearLayout(int mainAxis) : m_MainAxis(mainAxis) {}

    LayoutSizes MeasureChildren(int axis) override;

private:
    LayoutSizes SizesOf(const RectTransform& child, int axis) const;
    void ArrangeAlong(int axis);
    void ArrangeAcross(int axis);
    void PlaceInCell(RectTransform& child, int axis, float cellOffset, float cellSize) const;

    int m_MainAxis;
    float m_Spacing = 0;
    bool m_ControlWidth = true;
    bool m_ControlHeight = true;
    bool m_ExpandWidth = false;
    bool m_ExpandHeight = false;
};

/// From left to right.
class HorizontalLayout : public LinearLayout
{
public:
    HorizontalLayout() : LinearLayout(0) {}
};

/// From top to bottom.
class VerticalLayout : public LinearLayout
{
public:
    VerticalLayout() : LinearLayout(1) {}
};

} // namespace engine
