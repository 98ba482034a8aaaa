#pragma once

#include "engine/scene/Node.h"
#include "ui/Fwd.h"
#include "ui/pointer/EventTriggerType.h"
#include "ui/pointer/PointerHandler.h"

#include <string>
#include <typeinfo>
#include <vector>

namespace QEL::UI {

class UIClick;

/// The base of a class with `UIBind` and `UIClick` members. They enter themselves here as they are constructed, so
/// that declaring one is all it takes.
class UIBindable
{
public:
    struct Field
    {
        std::string Path;
        bool IsActive;
        /// Node, or the class of a component.
        const std::type_info* Kind;
        void* Target;
        /// Returns whether the node is, or has, something of that kind.
        bool (*Assign)(void* target, const Ref<Node>& node);
    };

    UIBindable() = default;
    UIBindable(const UIBindable&) = delete;
    UIBindable& operator=(const UIBindable&) = delete;

    const std::vector<Field>& BoundFields() const { return m_Fields; }
    const std::vector<UIClick*>& BoundClicks() const { return m_Clicks; }

protected:
    ~UIBindable() = default;

private:
    template <class T>
    friend class UIBind;
    friend class UIClick;

    std::vector<Field> m_Fields;
    std::vector<UIClick*> m_Clicks;
};

/// A `Ref` that binding fills with the node at a path, or with that node's component. Each part of the path may lie at
/// any depth below the one before; the empty path is the root. Binding also sets the node's activity.
template <class T>
class UIBind : public Ref<T>
{
public:
    UIBind(UIBindable* owner, std::string path, bool active = true)
    {
        owner->m_Fields.push_back({std::move(path), active, &typeid(T), static_cast<Ref<T>*>(this), &Assign});
    }

private:
    static bool Assign(void* target, const Ref<Node>& node)
    {
        Ref<T>& field = *static_cast<Ref<T>*>(target);
        if constexpr (std::is_same_v<T, Node>) {
            field = node;
        } else {
            field = node->GetComponent<T>();
        }
        return static_cast<bool>(field);
    }
};

/// Passes the clicks on the node at a path to the handler that is assigned at that moment, if any. The node needs an
/// `EventTriggerListener`.
class UIClick final : public Object
{
public:
    UIClick(UIBindable* owner, std::string path, EventTriggerType eventType = EventTriggerType::Click);
    UIClick(const UIClick&) = delete;

    UIClick& operator=(PointerHandler handler);

    const std::string& Path() const { return m_Path; }
    void Listen(const Ref<Node>& root);

private:
    std::string m_Path;
    EventTriggerType m_EventType;
    PointerHandler m_Handler;
};

namespace UIBinder {

/// Fills the fields, then connects the clicks. What is missing is logged and skipped. Main thread only.
void Bind(UIBindable* target, const Ref<Node>& root);

/// Fills the fields, and gives a line for every node, component or listener that the tree lacks.
std::vector<std::string> FindFaults(UIBindable& target, const Ref<Node>& root);

} // namespace UIBinder
} // namespace QEL::UI
