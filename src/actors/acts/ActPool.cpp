/*
 * Keeps released acts on stacks and hands them out again, last in, first out. Get pops the stack
 * of the asked kind, or makes an act and records its kind; Release uses that record to find the
 * stack. Kinds are told apart by address, so each must be one lasting object.
 */
#include "actors/acts/ActPool.h"

#include "actors/acts/Act.h"
#include "core/log/D.h"

namespace Q7::ScriptCore {

ActPool::ActPool(Action actionOnGet, Action actionOnRelease)
    : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease))
{}

Ptr<Act> ActPool::Get(const ActKind& type)
{
    Ptr<Act> act = GetFromPoolStack(m_Pool[&type], type);
    if (m_ActionOnGet) {
        m_ActionOnGet(*act);
    }
    return act;
}

Ptr<Act> ActPool::GetFromPoolStack(std::vector<Ptr<Act>>& poolStack, const ActKind& type)
{
    if (!poolStack.empty()) {
        Ptr<Act> act = std::move(poolStack.back());
        poolStack.pop_back();
        return act;
    }
    Ptr<Act> act = type.Create();
    m_KindOf[act.Get()] = &type;
    ++m_CountAll;
    return act;
}

void ActPool::Release(const Ptr<Act>& act)
{
    if (!act) {
        return;
    }
    const auto kind = m_KindOf.find(act.Get());
    if (kind == m_KindOf.end()) {
        // Made before the last `Clear`: let it go.
        return;
    }
    std::vector<Ptr<Act>>& stack = m_Pool[kind->second];
    if (!stack.empty() && stack.back() == act) {
        QEL::D::Error("Internal error. Trying to destroy object that is already released to pool.");
        return;
    }
    stack.push_back(act);
    if (m_ActionOnRelease) {
        m_ActionOnRelease(*act);
    }
}

// Acts still out lose their kind record here, so a later Release drops them. The hooks go too.
void ActPool::Clear()
{
    m_Pool.clear();
    m_KindOf.clear();
    m_ActionOnGet = nullptr;
    m_ActionOnRelease = nullptr;
    m_CountAll = 0;
}

// CountAll does not fall on release: 5 made and 3 waiting means 2 not returned.
int ActPool::CountInactive() const
{
    int count = 0;
    for (const auto& [kind, stack] : m_Pool) {
        count += static_cast<int>(stack.size());
    }
    return count;
}

} // namespace Q7::ScriptCore
