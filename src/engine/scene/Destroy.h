#pragma once

#include "engine/Fwd.h"

// Destroying what is gone already, or twice, is harmless. Main thread.

namespace engine {

/// Destroys a node with its components and children at the end of the frame, after `delay` seconds of scaled time.
/// Until then it works as before, and a child that is taken out meanwhile is spared.
void Destroy(const Ref<Node>& node, float delay = 0);
void Destroy(const Ref<Component>& component, float delay = 0);

/// Destroys inside the call. The memory stays valid until the end of the frame.
void DestroyImmediate(const Ref<Node>& node);
void DestroyImmediate(const Ref<Component>& component);

namespace detail {

void DestroyDue();
/// Destroys whatever waits for its time, at the end of the engine's run: the next run begins with nothing doomed.
void DestroyAllDoomed();

} // namespace detail
} // namespace engine
