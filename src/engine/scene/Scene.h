#pragma once

#include "engine/Fwd.h"
#include "engine/scene/SiblingList.h"

#include <string>

namespace engine {

/// Owns the root nodes that are loaded and unloaded together. Made by `SceneManager`. Main thread.
class Scene final : public Object
{
public:
    explicit Scene(std::string name) : Name(std::move(name)) {}

    const std::string Name;

    /// The live list: copy it before a walk that may change it.
    const SiblingList& Roots() const { return m_Roots; }

private:
    friend class Node;
    friend class SceneManager;

    SiblingList m_Roots;
};

} // namespace engine
