#pragma once

#include "actors/acts/ActData.h"
#include "base/object/Ptr.h"

#include <functional>
#include <map>
#include <vector>

namespace Q7::ScriptCore {

class Act;

/// Recycled acts, one stack per kind. Main thread only.
class ActPool
{
public:
    using Action = std::function<void(Act&)>;

    ActPool(Action actionOnGet = {}, Action actionOnRelease = {});

    /// The act of that kind released last, or a new one.
    Ptr<Act> Get(const ActKind& type);
    /// Releasing the same act twice in a row is a logged error, and it is not kept twice.
    void Release(const Ptr<Act>& act);
    void Clear();

    /// Acts made by the pool, and those that wait in it.
    int CountAll() const { return m_CountAll; }
    int CountInactive() const;

private:
    Ptr<Act> GetFromPoolStack(std::vector<Ptr<Act>>& poolStack, const ActKind& type);

    std::map<const ActKind*, std::vector<Ptr<Act>>> m_Pool;
    std::map<const Act*, const ActKind*> m_KindOf;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
    int m_CountAll = 0;
};

} // namespace Q7::ScriptCore
