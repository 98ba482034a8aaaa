/*
 * Sets the node's size on each axis to the minimum or preferred size that its own layout elements
 * ask for, leaving an unconstrained axis as it is.
 */
#include "engine/ui/layout/ContentSizeFitter.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/layout/LayoutSizes.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

void ContentSizeFitter::RegisterType()
{
    ReflectEnum<FitMode>("FitMode", {{"Unconstrained", FitMode::Unconstrained},
                                     {"MinSize", FitMode::MinSize},
                                     {"PreferredSize", FitMode::PreferredSize}});
    Reflect<ContentSizeFitter, UiComponent>("ContentSizeFitter")
        .Field("Horizontal", &ContentSizeFitter::m_Horizontal)
        .Field("Vertical", &ContentSizeFitter::m_Vertical);
}

void ContentSizeFitter::Arrange(int axis)
{
    if (Fit(axis) == FitMode::Unconstrained) {
        return;
    }
    RectTransform& rect = GetRectTransform();
    // Combines what the node's elements report now, so a pass has them measure this axis before it
    // calls here.
    const LayoutSizes sizes = LayoutSizes::Of(rect, axis);
    rect.SetSize(axis, Fit(axis) == FitMode::MinSize ? sizes.Min : sizes.Preferred);
}

} // namespace engine
