#pragma once

#include "core/Fwd.h"
#include "engine/ui/masks/RectMask.h"

namespace QEL::UI {

/// The rectangular mask of the game's windows.
class QELRectMask2D : public RectMask
{};

} // namespace QEL::UI
