/*
 * Settles one size for a node out of several elements that may disagree. Each of the three sizes
 * is decided separately, so they can come from different elements.
 */
#include "engine/ui/layout/LayoutSizes.h"

#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/UiComponent.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

float Decide(const RectTransform& rect, int axis, float (ILayoutElement::*sizeOf)(int))
{
    float decided = 0;
    int priority = std::numeric_limits<int>::min();
    for (UiComponent* component : rect.EnabledComponents()) {
        auto* element = dynamic_cast<ILayoutElement*>(component);
        if (element == nullptr || element->LayoutPriority() < priority) {
            continue;
        }
        // An unset size leaves the priority as it was, so a lower element can still decide.
        // Priority 1 unset and priority 0 with 80 give 80; two equals with 80 and 120 give 120.
        if (const float size = (element->*sizeOf)(axis); size >= 0) {
            decided = element->LayoutPriority() > priority ? size : std::max(decided, size);
            priority = element->LayoutPriority();
        }
    }
    return decided;
}

} // namespace

LayoutSizes LayoutSizes::Of(const RectTransform& rect, int axis)
{
    const float min = Decide(rect, axis, &ILayoutElement::MinSize);
    return {min, std::max(min, Decide(rect, axis, &ILayoutElement::PreferredSize)),
            Decide(rect, axis, &ILayoutElement::FlexibleSize)};
}

} // namespace engine
