#pragma once

#include "engine/ui/rect/UiComponent.h"
#include "ui/Fwd.h"

namespace QEL::UI {

/// Marks an element of a template as one that blocks the map. It only carries the two flags.
class QELMapBlock final : public UiComponent
{
public:
    bool BlockMapClick = true;
    bool BlockMapDrag = true;
};

} // namespace QEL::UI
