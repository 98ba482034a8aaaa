#pragma once

#include "core/singleton/Singleton.h"
#include "game/Fwd.h"
#include "game/workers/ai/WorkerAI.h"

#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Q7::ScriptGame::Worker {

/// Hands out the worker AIs from one pool per kind and takes them back. It owns every AI, pooled or handed out; a
/// holder uses one between `CreateWorkerAI` and `RecycleWorkerAI`. Main thread only.
class WorkerAIFactory final : public QEL::Singleton<WorkerAIFactory>
{
public:
    static constexpr size_t kInitialCapacity = 10;
    static constexpr size_t kMaxPooled = 10000;

    /// A kept AI of that kind, else a new one; not initialised.
    template <class T>
    Ptr<T> CreateWorkerAI()
    {
        Pool& pool = m_objectPoolDic[std::type_index(typeid(T))];
        Ptr<WorkerAI> ai = Take(pool);
        if (!ai) {
            ai = New<T>();
        }
        m_objReleaseDic.insert_or_assign(ai.Get(), &pool);
        return Ptr<T>(static_cast<T*>(ai.Get()));
    }

    /// Cancels the AI and keeps it for the next use, or destroys it when its pool is full. An AI that is not handed
    /// out, or none, is ignored, so giving one back twice does nothing.
    void RecycleWorkerAI(const Ptr<WorkerAI>& obj);
    /// Forgets the AIs handed out and destroys the kept ones.
    void DeInit();

    /// How many AIs of a kind wait in its pool.
    template <class T>
    size_t PooledCount() const
    {
        const auto found = m_objectPoolDic.find(std::type_index(typeid(T)));
        return found == m_objectPoolDic.end() ? 0 : found->second.Free.size();
    }
    bool IsHandedOut(const WorkerAI* ai) const { return m_objReleaseDic.contains(ai); }

private:
    struct Pool
    {
        std::vector<Ptr<WorkerAI>> Free;
    };

    static Ptr<WorkerAI> Take(Pool& pool);

    std::unordered_map<std::type_index, Pool> m_objectPoolDic;
    std::map<const WorkerAI*, Pool*> m_objReleaseDic;
};

} // namespace Q7::ScriptGame::Worker
