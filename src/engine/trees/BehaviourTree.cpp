/*
 * Turns a tree asset into a running copy and drives it from its root. The constructor clones the
 * nodes and ties their shared fields to the tree's variables, so both are ready before the first
 * Enable wakes the nodes. Waking, ticking and aborting all pass through RunHooks, which puts off
 * an abort that a hook asks for until the hooks have returned.
 */
#include "engine/trees/BehaviourTree.h"

#include "engine/reflect/Clone.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/trees/Shared.h"
#include "engine/trees/TreeAsset.h"
#include "engine/trees/TreeNode.h"
#include "engine/trees/TreeWalk.h"

#include <utility>

namespace engine {

BehaviourTree::BehaviourTree(const TreeAsset& asset) : m_Name(asset.Name), m_Root(Clone(*asset.Root))
{
    // Stored directly rather than through Assign, so the declared value sets the type to which
    // later writes convert.
    for (const auto& [name, value] : asset.Variables) {
        *VariableNamed(name) = TreeValue::FromData(value);
    }
    const TreeParts parts = WalkTree(*m_Root);
    for (TreeNode* node : parts.Nodes) {
        node->m_Tree = this;
        if (node->FriendlyName.empty()) {
            node->FriendlyName = TypeRegistry::Get(typeid(*node)).Name;
        }
    }
    for (SharedField* field : parts.Fields) {
        if (!field->Variable.empty()) {
            // Fields that name the same variable share one box, so a write through one is read by
            // the others.
            field->Binding = VariableNamed(field->Variable);
        }
    }
}

void BehaviourTree::SetVariable(const std::string& name, const TreeValue& value)
{
    VariableNamed(name)->Assign(value);
}

TreeValue BehaviourTree::GetVariable(const std::string& name) const
{
    const auto found = m_Variables.find(name);
    return found != m_Variables.end() ? *found->second : TreeValue();
}

const std::shared_ptr<TreeValue>& BehaviourTree::VariableNamed(const std::string& name)
{
    std::shared_ptr<TreeValue>& variable = m_Variables[name];
    if (!variable) {
        variable = std::make_shared<TreeValue>();
    }
    return variable;
}

template <class Step>
void BehaviourTree::RunHooks(Step step)
{
    // A call from inside a hook stops here: a nested Tick does nothing, and a nested Disable
    // leaves its flag to the loop below.
    if (std::exchange(m_InHooks, true)) {
        return;
    }
    step();
    // The flag is cleared before End, so an OnEnd that enables and disables the tree again causes
    // another pass.
    while (std::exchange(m_AbortPending, false)) {
        m_Root->End(TaskStatus::Failure);
    }
    m_InHooks = false;
}

void BehaviourTree::Enable()
{
    m_Status = TaskStatus::Running;
    if (!std::exchange(m_Awake, true)) {
        RunHooks([this] { m_Root->Wake(); });
    }
}

void BehaviourTree::Disable()
{
    if (IsEnabled()) {
        m_Status = TaskStatus::Inactive;
        // Set before RunHooks, whose step is empty here: outside any hook the abort happens at
        // once.
        m_AbortPending = true;
        RunHooks([] {});
    }
}

void BehaviourTree::Tick()
{
    RunHooks([this] {
        const TaskStatus result = m_Root->Tick();
        // When an OnStart or OnUpdate has disabled the tree, the root answers Running, so the
        // Inactive that Disable set is kept.
        if (result != TaskStatus::Running) {
            m_Status = result;
        }
    });
}

void BehaviourTree::UnregisterEvent(const std::string& name, const Object* owner)
{
    m_Events[name].RemoveAll(owner);
}

void BehaviourTree::SendEvent(const std::string& name, const TreeValue& code, std::int64_t id)
{
    m_Events[name].Invoke(code, id);
}

} // namespace engine
