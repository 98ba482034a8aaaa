#pragma once

#include "engine/text/TextAnchor.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/layout/Insets.h"
#include "engine/ui/layout/LayoutController.h"
#include "engine/ui/layout/LayoutSizes.h"

#include <array>
#include <vector>

namespace engine {

/// Base of the components that arrange the children of their node, and ask layout for the room that those need.
/// Places are counted from the top left corner, to which the children are anchored. Main thread only.
class LayoutGroup : public LayoutController, public ILayoutElement
{
public:
    static void RegisterType();

    const Insets& Padding() const { return m_Padding; }
    void SetPadding(const Insets& padding) { SetSetting(m_Padding, padding); }
    TextAnchor Alignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor alignment) { SetSetting(m_Alignment, alignment); }

    bool ArrangesChildren() const final { return true; }
    void Measure(int axis) final;
    float MinSize(int axis) final { return Needs(axis).Min; }
    float PreferredSize(int axis) final { return Needs(axis).Preferred; }
    float FlexibleSize(int axis) final { return Needs(axis).Flexible; }

protected:
    void OnChildrenChanged() override;

    /// What the children need together, without the padding.
    virtual LayoutSizes MeasureChildren(int axis) = 0;

    /// The result of the last measuring, with the padding.
    const LayoutSizes& Needs(int axis) const { return m_Needs.at(static_cast<std::size_t>(axis)); }
    /// The active children that do not ignore layout, in order.
    std::vector<Ref<RectTransform>> Children() const;
    /// The size of the rectangle within the padding.
    float InnerSize(int axis) const;
    /// Where content of the given size starts, after padding and alignment.
    float StartOffset(int axis, float contentSize) const;
    static void PlaceChild(RectTransform& child, int axis, float offset, float size);

private:
    Insets m_Padding;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    std::array<LayoutSizes, 2> m_Needs;
};

} // namespace engine
