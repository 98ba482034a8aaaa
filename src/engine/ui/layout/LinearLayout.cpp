/*
 * Lines children up along the main axis and fits each one separately into the room across it.
 * Measuring adds the children up along the main axis and takes the largest across. Arranging reads
 * those stored needs to share out the actual size, so it has to follow measuring on the same axis.
 * Both get the children's sizes from SizesOf, which keeps the totals and the shares in agreement.
 */
#include "engine/ui/layout/LinearLayout.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/rect/RectTransform.h"

#include <algorithm>

namespace engine {

void LinearLayout::RegisterType()
{
    Reflect<LinearLayout, LayoutGroup>("LinearLayout")
        .Field("Spacing", &LinearLayout::m_Spacing)
        .Field("ControlWidth", &LinearLayout::m_ControlWidth)
        .Field("ControlHeight", &LinearLayout::m_ControlHeight)
        .Field("ExpandWidth", &LinearLayout::m_ExpandWidth)
        .Field("ExpandHeight", &LinearLayout::m_ExpandHeight);
    Reflect<HorizontalLayout, LinearLayout>("HorizontalLayout");
    Reflect<VerticalLayout, LinearLayout>("VerticalLayout");
}

void LinearLayout::Arrange(int axis)
{
    if (axis == m_MainAxis) {
        ArrangeAlong(axis);
    } else {
        ArrangeAcross(axis);
    }
}

LayoutSizes LinearLayout::MeasureChildren(int axis)
{
    LayoutSizes total;
    // Stays zero for the first child, so gaps fall only between children: three of 50 with a
    // spacing of 10 need 170.
    float gap = 0;
    for (const Ref<RectTransform>& child : Children()) {
        const LayoutSizes sizes = SizesOf(*child, axis);
        if (axis == m_MainAxis) {
            total = {total.Min + gap + sizes.Min, total.Preferred + gap + sizes.Preferred,
                     total.Flexible + sizes.Flexible};
            gap = m_Spacing;
        } else {
            total = {std::max(total.Min, sizes.Min), std::max(total.Preferred, sizes.Preferred),
                     std::max(total.Flexible, sizes.Flexible)};
        }
    }
    return total;
}

LayoutSizes LinearLayout::SizesOf(const RectTransform& child, int axis) const
{
    // A child whose size the group does not control counts with its present size, as minimum and
    // preferred alike.
    const float own = child.SizeDelta()[axis];
    LayoutSizes sizes = Controls(axis) ? LayoutSizes::Of(child, axis) : LayoutSizes{own, own, 0};
    LayoutElement* element = LayoutElement::Of(child);
    // An unset flexible size is negative and so still expands; only an exact 0 opts out.
    if (Expands(axis) && (element == nullptr || element->FlexibleSize(axis) != 0)) {
        sizes.Flexible = std::max(sizes.Flexible, 1.0f);
    }
    return sizes;
}

void LinearLayout::ArrangeAlong(int axis)
{
    const LayoutSizes needs = Needs(axis);
    // The full size, not the inner one, because the needs already include the padding.
    const float size = GetRectTransform().Size()[axis];
    // Between minimum and preferred, all children grow by the same fraction: needs of 100 and 200
    // in a size of 150 put each child halfway.
    const float towardsPreferred = InverseLerp(needs.Min, needs.Preferred, size);
    const float spare = std::max(size - needs.Preferred, 0.0f);
    // A spare 60 over a flexible total of 3 gives 20 per share, so a child with weight 2 grows by
    // 40.
    const float sparePerShare = needs.Flexible > 0 ? spare / needs.Flexible : 0;

    // Flexible children use up the spare room, which leaves alignment something to shift only when
    // there are none.
    float offset = Padding().Leading(axis) + (needs.Flexible > 0 ? 0 : spare * LeadingShare(Alignment(), axis));
    for (const Ref<RectTransform>& child : Children()) {
        const LayoutSizes sizes = SizesOf(*child, axis);
        const float cellSize = Lerp(sizes.Min, sizes.Preferred, towardsPreferred) + sizes.Flexible * sparePerShare;
        PlaceInCell(*child, axis, offset, cellSize);
        offset += cellSize + m_Spacing;
    }
}

void LinearLayout::ArrangeAcross(int axis)
{
    for (const Ref<RectTransform>& child : Children()) {
        const LayoutSizes sizes = SizesOf(*child, axis);
        // With an inner size of 300, a minimum of 50 and a preferred size of 120, the child gets
        // 120, or 300 if flexible. With only 30 inside it still gets 50 and sticks out.
        const float cellSize = Clamp(InnerSize(axis), sizes.Min, sizes.Flexible > 0 ? kInfinity : sizes.Preferred);
        PlaceInCell(*child, axis, StartOffset(axis, cellSize), cellSize);
    }
}

void LinearLayout::PlaceInCell(RectTransform& child, int axis, float cellOffset, float cellSize) const
{
    const float size = Controls(axis) ? cellSize : child.SizeDelta()[axis];
    // A child that keeps its own size is aligned within its cell: 40 in a cell of 100 with a share
    // of 0.5 moves by 30.
    PlaceChild(child, axis, cellOffset + (cellSize - size) * LeadingShare(Alignment(), axis), size);
}

} // namespace engine
