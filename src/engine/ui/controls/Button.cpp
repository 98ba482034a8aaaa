#include "engine/ui/controls/Button.h"

#include "engine/reflect/Reflect.h"

namespace engine {

void Button::RegisterType()
{
    auto type = Reflect<Button, Selectable>("Button");
    ReflectEvent(type, "OnClick", &Button::OnClick);
}

void Button::OnPointerClick(PointerData& data)
{
    if (Accepts(data)) {
        OnClick();
    }
}

void Button::OnSubmit(EventData& /*data*/)
{
    if (AcceptsInput()) {
        OnClick();
    }
}

} // namespace engine
