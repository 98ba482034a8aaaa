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
    /// Which binding takes a member: C++ cannot tell a member's access at run time, so the member declares it. Views
    /// are bound with their public members only.
    enum class Access
    {
        Public,
        NonPublic,
    };

    struct Field
    {
        std::string Path;
        bool IsActive;
        Access Visibility;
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
    UIBind(UIBindable* owner, std::string path, bool active = true,
           UIBindable::Access access = UIBindable::Access::Public)
    {
        owner->m_Fields.push_back({std::move(path), active, access, &typeid(T), static_cast<Ref<T>*>(this), &Assign});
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
    UIClick(UIBindable* owner, std::string path, EventTriggerType eventType = EventTriggerType::Click,
            UIBindable::Access access = UIBindable::Access::Public);
    UIClick(const UIClick&) = delete;

    UIClick& operator=(PointerHandler handler);

    const std::string& Path() const { return m_Path; }
    UIBindable::Access Visibility() const { return m_Access; }
    void Listen(const Ref<Node>& root);

private:
    std::string m_Path;
    EventTriggerType m_EventType;
    UIBindable::Access m_Access;
    PointerHandler m_Handler;
};

namespace UIBinder {

/// Fills the fields, then connects the clicks, of the members declared non-public, or with `nonPublic` false of those
/// declared public. What is missing is logged and skipped. Main thread only.
void Bind(UIBindable* target, const Ref<Node>& root, bool nonPublic = true);
/// The fields' pass of `Bind` alone.
void BindObject(UIBindable* target, const Ref<Node>& root, bool nonPublic);
/// The clicks' pass of `Bind` alone.
void BindEvent(UIBindable* target, const Ref<Node>& root, bool nonPublic);

/// Fills the fields, and gives a line for every node, component or listener that the tree lacks.
std::vector<std::string> FindFaults(UIBindable& target, const Ref<Node>& root);

} // namespace UIBinder
} // namespace QEL::UI
