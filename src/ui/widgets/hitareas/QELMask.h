#pragma once

#include "core/Fwd.h"
#include "engine/ui/masks/StencilMask.h"

namespace QEL::UI {

/// The shaped mask of the game's windows.
class QELMask : public StencilMask
{};

} // namespace QEL::UI
