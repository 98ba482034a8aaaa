#pragma once

#include "core/Fwd.h"
#include "engine/ui/controls/Scrollbar.h"

namespace QEL::UI {

/// The scroll bar of the game's windows.
class QELScrollBar : public Scrollbar
{};

} // namespace QEL::UI
