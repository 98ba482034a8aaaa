#pragma once

#include "core/Fwd.h"
#include "engine/ui/graphics/RawImage.h"

namespace QEL::UI {

/// The raw image of the game's windows.
class QELRawImage : public RawImage
{};

} // namespace QEL::UI
