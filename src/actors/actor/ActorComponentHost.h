#pragma once

#include "actors/actor/ActorEventHandlers.h"
#include "core/log/D.h"
#include "engine/scene/Node.h"

#include <concepts>
#include <optional>
#include <vector>

namespace Q7::ScriptCore {

/// The typed members of an actor: components on its own node and on its model, and its handler table.
/// `QELActor` derives from it as `ActorComponentHost<QELActor>`, and keeps the two nodes up to date: `m_ActorNode`
/// from the start of a load until `Unload`, `m_GameObject` while a model hangs under it. Each lookup asks the scene
/// afresh. Main thread only.
template <class Actor>
class ActorComponentHost
{
public:
    /// A new `T` on the actor's node; null without node.
    template <class T>
    Ref<T> AddComponent()
    {
        return m_ActorNode ? m_ActorNode->template AddComponent<T>() : Ref<T>();
    }
    /// A new `T` on the model; null without model.
    template <class T>
    Ref<T> AddGameObjectComponent()
    {
        return m_GameObject ? m_GameObject->template AddComponent<T>() : Ref<T>();
    }
    /// On the actor's node itself.
    template <class T>
    Ref<T> GetComponent() const
    {
        return m_ActorNode ? m_ActorNode->template GetComponent<T>() : Ref<T>();
    }
    /// Depth first over the node and its active descendants.
    template <class T>
    Ref<T> GetComponentInChildren() const
    {
        return m_ActorNode ? m_ActorNode->template GetComponentInChildren<T>() : Ref<T>();
    }
    /// None without node; an empty list when nothing matches.
    template <class T>
    std::optional<std::vector<Ref<T>>> GetComponentsInChildren() const
    {
        if (!m_ActorNode) {
            return std::nullopt;
        }
        return m_ActorNode->template GetComponentsInChildren<T>();
    }
    /// On the model itself.
    template <class T>
    Ref<T> GetGameObjectComponent() const
    {
        return m_GameObject ? m_GameObject->template GetComponent<T>() : Ref<T>();
    }
    /// The node's `T`, added when it has none; null without node.
    template <class T>
    Ref<T> CheckComponent()
    {
        const Ref<T> present = GetComponent<T>();
        return present ? present : AddComponent<T>();
    }
    /// The model's `T`, added when it has none; null without model.
    template <class T>
    Ref<T> CheckGameObjectComponent()
    {
        const Ref<T> present = GetGameObjectComponent<T>();
        return present ? present : AddGameObjectComponent<T>();
    }

    /// A handler already registered is kept once, with a warning.
    template <std::derived_from<IActorEventHandler> T>
    void RegisterActorEvent(const Ref<T>& handler)
    {
        if (!m_EventHandlers.Add(handler)) {
            QEL::D::I().Warning("[QELActor] Failed to register actor event");
        }
    }
    template <std::derived_from<IActorEventHandler> T>
    void UnregisterActorEvent(const Ref<T>& handler)
    {
        m_EventHandlers.Remove(handler);
    }

protected:
    /// Calls `executor(handler, actor)` for each handler that is a `T`, in table order.
    template <std::derived_from<IActorEventHandler> T, class Executor>
    void TriggerEvent(Executor&& executor)
    {
        Actor& self = static_cast<Actor&>(*this);
        m_EventHandlers.template Trigger<T>([&](T& handler) { executor(handler, self); });
    }

    Ref<engine::Node> m_ActorNode;
    Ref<engine::Node> m_GameObject;
    ActorEventHandlers m_EventHandlers;
};

} // namespace Q7::ScriptCore
