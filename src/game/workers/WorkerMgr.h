#pragma once

#include "base/containers/OrderedMap.h"
#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "core/singleton/Singleton.h"
#include "game/Fwd.h"
#include "game/workers/WorkerTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Sprite;
} // namespace engine

namespace Q7::ScriptGame::City {
class LCityWorker;
} // namespace Q7::ScriptGame::City

namespace Q7::ScriptGame::Worker {

class WorkerActionModel;
class WorkerJobModel;

/// The one place through which the game reaches a worker: its entity and models, its designer data, the counts and
/// ordered lists of workers, the tutorial's filters, and the tutorial's take-over. It keeps no state: every answer is
/// read from the city's entities and the tables at the time of the call. The city's own client-made workers are left
/// out of every list and count. Main thread only.
///
///     for (const int64_t id : WorkerMgr::I().GetAllFreeWorkerIdOrderByMatchedBuildId(hutId)) { ... }
class WorkerMgr final : public QEL::Singleton<WorkerMgr>
{
public:
    // ---- One worker by id; none or 0 when there is no such worker.

    Ptr<City::LCityWorker> GetWorkerEntity(int64_t id) const;
    WorkerActionModel* GetWorkerActionModel(int64_t id) const;
    WorkerJobModel* GetWorkerJobModel(int64_t workerId) const;
    int32_t GetWorkerCfgId(int64_t workerId) const;
    int64_t GetWorkerIdByCfgId(int32_t workerCfgId) const;

    // ---- The listed workers, in the city's order.

    std::vector<Ptr<City::LCityWorker>> GetAllWorker() const;
    std::vector<int64_t> GetAllWorkerId() const;
    int32_t GetAllWorkerNum() const;
    int32_t GetSickWorkerNum() const;
    /// All workers minus the residential capacity; negative when there is room to spare.
    int32_t GetHomelessWorkerNum() const;
    int32_t GetFreeWorkerCount() const;
    bool HasFreeWorker() const;
    std::vector<Ptr<City::LCityWorker>> GetAllFreeWorker() const;
    std::vector<int64_t> GetAllFreeWorkerId() const;
    /// The free workers, those who suit the occupation best first.
    std::vector<int64_t> GetAllFreeWorkerIdOrderByOccupation(int32_t occupation) const;
    std::vector<int64_t> GetAllFreeWorkerIdOrderByMatchedBuildType(int32_t buildTypeId) const;
    std::vector<int64_t> GetAllFreeWorkerIdOrderByMatchedBuildId(int64_t buildId) const;
    /// Best first: matching occupation by falling quality, then the unemployed, then the rest by rising quality.
    /// Workers of equal rank keep their order.
    void SortWorkerIdsByMatchOccupation(int32_t occupation, std::vector<int64_t>& workerIds) const;
    /// Groups in order of first appearance, ids in listing order.
    OrderedMap<int32_t, std::vector<int64_t>> GetWorkerIdListGroupByQuality() const;
    /// A free worker; during a forced guide the tutorial's two come last.
    bool FindOneFreeWorker(int64_t& id) const;
    /// A list of ids, or for `Wendy` and `Hans` none and the one id in `singleWorkerId`.
    std::vector<int64_t> WorkerFilter(WorkerFilterType filterType, int64_t& singleWorkerId,
                                      WorkerJobState jobState = WorkerJobState::None,
                                      WorkerEnvState envState = WorkerEnvState::None,
                                      WorkerActionState actionState = WorkerActionState::None,
                                      WorkerLifeState lifeState = WorkerLifeState::None) const;

    // ---- Per worker, for workers that exist.

    bool IsFree(int64_t workerId) const;
    int32_t GetRecoverPeriod(int64_t workerId) const;
    bool IsSick(int64_t workerId) const;
    /// Sick, and keeps its assignment.
    bool IsShutDown(int64_t workerId) const;
    bool IsFteWorker(int64_t id) const;
    /// The text key of its name.
    std::string GetWorkerName(int64_t workerId) const;
    /// None, after an error in the log, when its picture has no row.
    Ptr<engine::Sprite> GetWorkerHeadIcon(int64_t workerId) const;
    int32_t GetWorkerOccupation(int64_t workerId) const;
    /// 0 without a row.
    int32_t GetWorkerQuality(int64_t workerId) const;
    float GetWorkerBuffValue(int32_t buffId, int64_t workerId) const;
    std::string GetWorkerBuffFormatValue(int32_t buffId, int64_t workerId) const;
    /// The first and second buff of the worker's row; 0 or empty for one it lacks.
    void GetWorkerBuffValues(int64_t workerId, float& first, float& second) const;
    void GetWorkerBuffFormatValues(int64_t workerId, std::string& first, std::string& second) const;
    /// Appends the ids of the worker's buffs that the list lacks.
    void GetWorkerBuffIdList(int64_t workerId, std::vector<int32_t>& buffIdList) const;
    void GetWorkerBuffIdList(const std::vector<int64_t>& workerIds, std::vector<int32_t>& buffIdList) const;

    // ---- The tutorial's timelines.

    /// From now on no job command reaches the worker.
    void TakeOverWorker(int64_t id) const;
    void FreeWorker(int64_t id) const;
    /// Takes over a listening worker and hides its figure.
    void TheTimelineTakeOverWorker(int32_t workerCfgId) const;
    /// Places a taken-over worker where the timeline's figure stood, releases it and shows it again.
    void TheTimeLineFreeWorker(int32_t workerCfgId, base::Vector3 position, base::Quaternion rotation) const;
};

} // namespace Q7::ScriptGame::Worker
