#pragma once

#include "engine/scene/Component.h"
#include "map/Fwd.h"

namespace QEL::Map {

/// Marks the part of a detail level's object that a cross-fade switches off once the fade is complete.
class HideLastLOD final : public Component
{};

} // namespace QEL::Map
