#pragma once

#include "engine/scene/Component.h"
#include "map/Fwd.h"

namespace QEL::Map {

/// Marks the single child of an asset as the asset's own shadow mesh.
class MeshInstanceShadow final : public Component
{};

} // namespace QEL::Map
