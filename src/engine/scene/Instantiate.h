#pragma once

#include "engine/scene/Node.h"

#include <concepts>

// Deep copies of a node with its components and children. A copy gets the registered fields and nothing else, so no
// run-time handler; references within the copied tree lead to the copies. An active copy wakes inside the call, once
// it is complete and in its place. A component whose class is not registered is left out. Main thread.

namespace engine {

/// The copy has the original's name and local pose, and goes under `parent` or to the root of the active scene.
Ref<Node> Instantiate(const Ref<Node>& original, const Ref<Node>& parent = nullptr);
/// The same at a given place in the world.
Ref<Node> Instantiate(const Ref<Node>& original, Vector3 position, Quaternion rotation,
                      const Ref<Node>& parent = nullptr);
/// Copies the component's whole node, and returns the component's own copy.
Ref<Component> InstantiateComponent(const Ref<Component>& original, const Ref<Node>& parent);

template <std::derived_from<Component> T>
Ref<T> Instantiate(const Ref<T>& original, const Ref<Node>& parent = nullptr)
{
    return InstantiateComponent(original, parent).template As<T>();
}

/// A copy outside every scene, in which nothing has woken.
Ptr<Node> CopyDetached(const Node& original);

} // namespace engine
