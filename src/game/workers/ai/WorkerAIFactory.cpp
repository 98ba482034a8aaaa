/*
 * Moves worker AIs between the free list of their kind and their users. `m_objReleaseDic`
 * remembers the pool of each AI handed out, so `RecycleWorkerAI` needs no type to find the way
 * back.
 */
#include "game/workers/ai/WorkerAIFactory.h"

#include <algorithm>

namespace Q7::ScriptGame::Worker {

Ptr<WorkerAI> WorkerAIFactory::Take(Pool& pool)
{
    // Null tells `CreateWorkerAI` to make a new AI.
    if (pool.Free.empty()) {
        pool.Free.reserve(kInitialCapacity);
        return nullptr;
    }
    Ptr<WorkerAI> ai = pool.Free.back();
    pool.Free.pop_back();
    return ai;
}

void WorkerAIFactory::RecycleWorkerAI(const Ptr<WorkerAI>& obj)
{
    if (!obj) {
        return;
    }
    const auto found = m_objReleaseDic.find(obj.Get());
    if (found == m_objReleaseDic.end()) {
        return;
    }
    Pool& pool = *found->second;
    // Erased before `Cancel`, so a nested recycle of the same AI finds no entry and stops.
    m_objReleaseDic.erase(found);
    obj->Cancel();
    if (pool.Free.size() >= kMaxPooled || std::ranges::find(pool.Free, obj) != pool.Free.end()) {
        obj->DeInit();
        return;
    }
    pool.Free.push_back(obj);
}

void WorkerAIFactory::DeInit()
{
    m_objReleaseDic.clear();
    // Taken out first: a DeInit may reach the factory.
    auto pools = std::move(m_objectPoolDic);
    m_objectPoolDic.clear();
    for (auto& [kind, pool] : pools) {
        for (const Ptr<WorkerAI>& ai : pool.Free) {
            ai->DeInit();
        }
    }
}

} // namespace Q7::ScriptGame::Worker
