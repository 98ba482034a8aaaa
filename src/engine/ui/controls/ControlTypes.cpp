#include "engine/ui/controls/ControlTypes.h"

#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/CaretGraphic.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Scrollbar.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayout.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LinearLayout.h"
#include "engine/ui/scroll/ScrollRect.h"
#include "engine/ui/text/Shadow.h"
#include "engine/ui/text/Text.h"

namespace engine {

void RegisterControlTypes()
{
    Text::RegisterType();
    Shadow::RegisterType();

    LayoutElement::RegisterType();
    LayoutGroup::RegisterType();
    LinearLayout::RegisterType();
    GridLayout::RegisterType();
    ContentSizeFitter::RegisterType();

    TemplateCall::RegisterType();
    Selectable::RegisterType();
    Button::RegisterType();
    Toggle::RegisterType();
    ToggleGroup::RegisterType();
    TrackControl::RegisterType();
    Slider::RegisterType();
    Scrollbar::RegisterType();
    Dropdown::RegisterType();
    InputField::RegisterType();
    CaretGraphic::RegisterType();
    ScrollRect::RegisterType();
}

} // namespace engine
