#pragma once

#include "core/Fwd.h"
#include "engine/scene/Component.h"

#include <string>

namespace QEL::UI {

/// Marks an image that has to be translated. It does nothing in the game.
class ImageIndex : public Component
{
public:
    std::string LocalizationIndex;
};

} // namespace QEL::UI
