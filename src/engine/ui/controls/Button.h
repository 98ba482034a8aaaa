#pragma once

#include "engine/ui/controls/ControlEvent.h"
#include "engine/ui/controls/Selectable.h"

namespace engine {

/// Raises `OnClick` when it is tapped, or submitted while selected.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler
{
public:
    static void RegisterType();

    void OnPointerClick(PointerData& data) override;
    void OnSubmit(EventData& data) override;

    ControlEvent<> OnClick;
};

} // namespace engine
