#pragma once

#include "engine/Fwd.h"

#include <deque>
#include <string>

namespace engine {

/// Owns the root nodes that are loaded and unloaded together. Made by `SceneManager`. Main thread.
class Scene final : public Object
{
public:
    explicit Scene(std::string name) : Name(std::move(name)) {}

    const std::string Name;

    /// The live list: copy it before a walk that may change it.
    const std::deque<Ptr<Node>>& Roots() const { return m_Roots; }

private:
    friend class Node;
    friend class SceneManager;

    /// A teardown takes the roots from the front, which a deque gives up without moving the rest.
    std::deque<Ptr<Node>> m_Roots;
};

} // namespace engine
