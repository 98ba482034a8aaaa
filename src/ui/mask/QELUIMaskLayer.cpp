/*
 * Keeps the sheet behind its siblings and ties its raycast target to the click flag.
 */
#include "ui/mask/QELUIMaskLayer.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/pointer/EventTriggerListener.h"

namespace QEL::UI {

void QELUIMaskLayer::RegisterType()
{
    // `BlockClick` goes through its setter, so that a value set by reflection also updates
    // `RaycastTarget`; `BlockDrag` has nothing to keep in step.
    Reflect<QELUIMaskLayer, Graphic>("QELUIMaskLayer")
        .Property("BlockClick", &QELUIMaskLayer::BlockClick, &QELUIMaskLayer::SetBlockClick)
        .Field("BlockDrag", &QELUIMaskLayer::BlockDrag)
        .Requires<EventTriggerListener>();
}

void QELUIMaskLayer::SetBlockClick(bool block)
{
    m_BlockClick = block;
    RaycastTarget = block;
}

void QELUIMaskLayer::Start()
{
    GetRectTransform().Stretch();
    GetNode()->SetAsFirstSibling();
}

} // namespace QEL::UI
