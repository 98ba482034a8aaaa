#pragma once

#include "base/object/CallbackList.h"
#include "engine/trees/TaskStatus.h"
#include "engine/trees/TreeValue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {

class TreeAsset;
class TreeNode;

/// One run-time copy of a `TreeAsset`, with fresh nodes and variables. It advances only when its holder ticks it, and
/// may be disabled or let go of from inside its own tick. Main thread only.
class BehaviourTree : public Object
{
public:
    explicit BehaviourTree(const TreeAsset& asset);

    const std::string& Name() const { return m_Name; }

    /// Converts to the declared type; an undeclared name becomes a new variable.
    void SetVariable(const std::string& name, const TreeValue& value);
    /// Empty for an unknown name.
    TreeValue GetVariable(const std::string& name) const;

    /// Makes the status Running without running a node; the next tick starts at the root.
    void Enable();
    /// Aborts the running nodes, innermost first. Inside the tree's own tick, that happens as the tick returns.
    void Disable();
    /// False again once the root has ended.
    bool IsEnabled() const { return m_Status == TaskStatus::Running; }
    TaskStatus Status() const { return m_Status; }

    void Tick();

    /// Events carry an enumeration and an id, and reach their handlers inside `SendEvent`.
    template <class Enum>
    void RegisterEvent(const std::string& name, Action<Enum, std::int64_t> handler)
    {
        m_Events[name].Add(handler.Owner(),
                           [handler](const TreeValue& code, std::int64_t id) { handler(code.As<Enum>(), id); });
    }
    void UnregisterEvent(const std::string& name, const Object* owner);
    void SendEvent(const std::string& name, const TreeValue& code, std::int64_t id);

private:
    const std::shared_ptr<TreeValue>& VariableNamed(const std::string& name);
    /// Runs node hooks, and then the abort that one of them may have asked for.
    template <class Step>
    void RunHooks(Step step);

    std::string m_Name;
    Ptr<TreeNode> m_Root;
    std::map<std::string, std::shared_ptr<TreeValue>> m_Variables;
    std::map<std::string, CallbackList<const TreeValue&, std::int64_t>> m_Events;
    TaskStatus m_Status = TaskStatus::Inactive;
    bool m_Awake = false;
    bool m_InHooks = false;
    bool m_AbortPending = false;
};

} // namespace engine
