#pragma once

#include "engine/assets/NodeTreeAsset.h"

namespace engine {

/// What `SceneLoader` makes a scene from. The children of its root become the scene's roots.
class SceneAsset final : public NodeTreeAsset
{};

} // namespace engine
