#pragma once

#include "game/city/entity/CityEntityMgr.h"
#include "game/city/worker/LCityWorker.h"

#include <cstdint>
#include <type_traits>

namespace Q7::ScriptGame::City {

/// One of a worker's models, for a holder that reads it in every frame: it is looked up through the worker once, and
/// again only after the registry or any worker's models have changed, so that a frame reads the model alone and not
/// the registry and the worker on the way. `Model` is `Worker::WorkerActionModel` or `Worker::WorkerJobModel`. It
/// observes only; the worker owns the model, and the registry the worker. Main thread only.
template <class Model>
class WorkerModelHandle
{
public:
    WorkerModelHandle() = default;
    explicit WorkerModelHandle(int64_t workerId) : m_WorkerId(workerId) {}

    void Reset(int64_t workerId)
    {
        m_WorkerId = workerId;
        m_Model = nullptr;
        m_Seen = 0;
    }

    /// The model, or null while the registry has no such worker or the worker has none.
    Model* Get()
    {
        // Both counts only grow, and the registry's starts at one, so their sum tells any change of either.
        const uint64_t seen = CityEntityMgr::I().Changes() + LCityWorker::ModelChanges();
        if (seen != m_Seen) {
            const Ptr<LCityWorker> worker = CityEntityMgr::I().OneLCityEntity<LCityWorker>(m_WorkerId);
            m_Model = worker ? ModelOf(*worker) : nullptr;
            m_Seen = seen;
        }
        return m_Model;
    }

private:
    static Model* ModelOf(const LCityWorker& worker)
    {
        if constexpr (std::is_same_v<Model, Worker::WorkerActionModel>) {
            return worker.WorkerActionModel.Get();
        } else {
            static_assert(std::is_same_v<Model, Worker::WorkerJobModel>, "a worker has an action and a job model");
            return worker.WorkerJobModel.Get();
        }
    }

    int64_t m_WorkerId = 0;
    Model* m_Model = nullptr;
    uint64_t m_Seen = 0;
};

} // namespace Q7::ScriptGame::City
