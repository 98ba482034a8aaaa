/*
 * Rebuilds the parent's layout within the size-change callback itself.
 */
#include "ui/widgets/controls/QELContentSizeFitter.h"

#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/rect/RectTransform.h"

namespace QEL::UI {

void QELContentSizeFitter::OnRectChanged()
{
    // Without a parent rectangle there is nothing to lay out.
    if (RectTransform* const parent = GetRectTransform().ParentRect()) {
        LayoutRebuilder::RebuildNow(*parent);
    }
}

} // namespace QEL::UI
