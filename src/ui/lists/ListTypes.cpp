/*
 * Makes the list and its item components known to reflection; of the fields registered here, only
 * the two durations of LoopItemShrink are exposed.
 */
#include "ui/lists/ListTypes.h"

#include "engine/reflect/Reflect.h"
#include "ui/lists/LoopItemShrink.h"
#include "ui/lists/QELLoopListView.h"

namespace QEL::UI {

void RegisterListTypes()
{
    QELLoopListView::RegisterType();
    Reflect<QELLoopListViewItem, Component>("QELLoopListViewItem");
    Reflect<LoopItemShrink, Component>("LoopItemShrink")
        .Field("ShrinkDuration", &LoopItemShrink::shrinkDuration)
        .Field("ReshrinkDuration", &LoopItemShrink::reshrinkDuration);
}

} // namespace QEL::UI
