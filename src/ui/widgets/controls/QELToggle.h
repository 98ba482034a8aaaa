#pragma once

#include "core/Fwd.h"
#include "engine/ui/controls/Toggle.h"

namespace QEL::UI {

/// The toggle of the game's windows.
class QELToggle : public Toggle
{};

} // namespace QEL::UI
