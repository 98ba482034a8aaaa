/*
 * Recolours a graphic when its node is selected or deselected. `Start` adds both handlers to the
 * node's listener, so the graphic keeps its own colour until the first such event.
 */
#include "ui/utility/ColorInferer.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Graphic.h"
#include "ui/pointer/EventTriggerListener.h"

namespace QEL::UI {

void ColorInferer::RegisterType()
{
    Reflect<ColorInferer, Component>("ColorInferer")
        .Field("target", &ColorInferer::target)
        .Field("onSelectColor", &ColorInferer::onSelectColor)
        .Field("deSelectColor", &ColorInferer::deSelectColor)
        .Requires<EventTriggerListener>();
}

void ColorInferer::Start()
{
    const auto listener = GetNode()->GetComponent<EventTriggerListener>();
    // The handlers read `target` and the colours when the event comes, so later changes to them
    // take effect at the next event.
    listener->AddListener(EventTriggerType::Select, this, [this] { target->SetColor(onSelectColor); });
    listener->AddListener(EventTriggerType::Deselect, this, [this] { target->SetColor(deSelectColor); });
}

} // namespace QEL::UI
