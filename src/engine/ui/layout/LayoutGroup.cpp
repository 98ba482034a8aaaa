/*
 * Supplies what the groups share: choosing the children that take part, adding the padding to
 * their needs, and turning offsets from the top left into anchored positions. Measure stores its
 * result for each axis, and the size getters only read it back, so they are right only after
 * measuring. Subclasses measure the bare children and place them through StartOffset and
 * PlaceChild.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

namespace {

bool IgnoresLayout(const RectTransform& rect)
{
    const LayoutElement* element = LayoutElement::Of(rect);
    return element != nullptr && element->IgnoresLayout();
}

std::vector<float> PaddingAsList(const LayoutGroup& group)
{
    const Insets& padding = group.Padding();
    return {padding.Left, padding.Top, padding.Right, padding.Bottom};
}

/// Content gives one number, horizontal and vertical, or all four.
void SetPaddingFromList(LayoutGroup& group, const std::vector<float>& list)
{
    const std::size_t count = list.size();
    if (count != 1 && count != 2 && count != 4) {
        throw DataError("a padding has one, two or four numbers");
    }
    // The remainders repeat a short list in the order left, top, right, bottom: {8} gives 8
    // everywhere, and {8, 4} gives 8 left and right and 4 at top and bottom.
    group.SetPadding({list[0], list[1 % count], list[2 % count], list[3 % count]});
}

} // namespace

void LayoutGroup::RegisterType()
{
    Reflect<LayoutGroup, UiComponent>("LayoutGroup")
        .Property("Padding", &PaddingAsList, &SetPaddingFromList)
        .Field("Alignment", &LayoutGroup::m_Alignment);
}

void LayoutGroup::Measure(int axis)
{
    LayoutSizes needs = MeasureChildren(axis);
    // Padding adds to the minimum and preferred sizes but not to Flexible, which is a weight and
    // not a length.
    needs.Min += m_Padding.Total(axis);
    needs.Preferred += m_Padding.Total(axis);
    m_Needs.at(static_cast<std::size_t>(axis)) = needs;
}

void LayoutGroup::OnChildrenChanged()
{
    SetDirty();
}

std::vector<Ref<RectTransform>> LayoutGroup::Children() const
{
    std::vector<Ref<RectTransform>> children;
    for (const Ptr<Node>& child : GetNode()->Children()) {
        RectTransform* rect = RectTransform::Of(*child);
        if (rect != nullptr && child->ActiveInHierarchy() && !IgnoresLayout(*rect)) {
            children.emplace_back(rect);
        }
    }
    return children;
}

float LayoutGroup::InnerSize(int axis) const
{
    return GetRectTransform().Size()[axis] - m_Padding.Total(axis);
}

float LayoutGroup::StartOffset(int axis, float contentSize) const
{
    // With an inner size of 300, content of 100 and a share of 0.5, content starts 100 after the
    // padding. Content that is too large makes the difference negative and moves the start back.
    return m_Padding.Leading(axis) + (InnerSize(axis) - contentSize) * LeadingShare(m_Alignment, axis);
}

void LayoutGroup::PlaceChild(RectTransform& child, int axis, float offset, float size)
{
    child.SetAnchors(Vector2::Up, Vector2::Up);
    child.SetSize(axis, size);
    // Only this axis is replaced; the other keeps the place its own pass gave it.
    Vector2 position = child.AnchoredPosition();
    // Offsets grow downwards but anchored positions grow upwards, hence the signs. A height of 40
    // at offset 10 with a pivot of 0.5 gives -10 - 20 = -30.
    position[axis] = axis == 0 ? offset + size * child.Pivot().x : -offset - size * (1 - child.Pivot().y);
    child.SetAnchoredPosition(position);
}

} // namespace engine
