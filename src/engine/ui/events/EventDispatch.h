#pragma once

#include "base/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/ui/events/EventHandlers.h"

#include <type_traits>
#include <vector>

// An event is named by its handler method: `ExecuteUpward(node, &IDragHandler::OnDrag, data)`.

namespace engine {

/// The enabled components of a node that implement a handler interface. None for an inactive or destroyed node.
template <class Handler>
std::vector<Ref<Component>> HandlersOn(const Ref<Node>& node)
{
    std::vector<Ref<Component>> handlers;
    if (node) {
        for (const Ptr<Component>& component : node->Components()) {
            if (component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component.Get())) {
                handlers.emplace_back(component);
            }
        }
    }
    return handlers;
}

/// The nearest of a node and its ancestors that has an enabled handler.
template <class Handler>
Ref<Node> FindHandler(Ref<Node> node)
{
    while (node && HandlersOn<Handler>(node).empty()) {
        node = node->Parent();
    }
    return node;
}

/// Sends an event to every enabled handler of one node, and tells whether there was any. What a handler throws is
/// logged, and the others still run.
template <class Handler, class Data>
bool ExecuteOn(const Ref<Node>& node, void (Handler::*event)(Data&), std::type_identity_t<Data>& data)
{
    const std::vector<Ref<Component>> handlers = HandlersOn<Handler>(node);
    for (const Ref<Component>& component : handlers) {
        if (Handler* const handler = dynamic_cast<Handler*>(component.Get())) {
            Guarded([&] { (handler->*event)(data); });
        }
    }
    return !handlers.empty();
}

/// Sends an event to the nearest of a node and its ancestors that handles it, and returns that node.
template <class Handler, class Data>
Ref<Node> ExecuteUpward(const Ref<Node>& node, void (Handler::*event)(Data&), std::type_identity_t<Data>& data)
{
    Ref<Node> receiver = FindHandler<Handler>(node);
    ExecuteOn(receiver, event, data);
    return receiver;
}

} // namespace engine
