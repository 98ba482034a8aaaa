/*
 * Answers questions about workers by walking one chain: an id resolves to a city entity, the
 * entity gives its protocol properties and config id, and the config id picks the designer row. A
 * break in the chain yields a neutral value such as 0, an empty string or the unemployed
 * occupation, so a missing worker and one without data can look alike to callers. Lists come from
 * a query over the city's worker entities, and sorting or grouping looks the workers up again by
 * id. The two timeline calls work as a pair, with the worker's listening flag in the city worker
 * model telling them whether it is taken over.
 */
#include "game/workers/WorkerMgr.h"

#include "base/text/Format.h"
#include "config/store/RowOrNone.h"
#include "config/tables/buffs.h"
#include "config/tables/common.h"
#include "config/tables/workers.h"
#include "core/log/D.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "engine/render/Sprite.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/worker/CityWorkerModel.h"
#include "game/city/worker/LCityWorker.h"
#include "game/city/worker/RCityWorker.h"
#include "game/guide/GuideModel.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/management/BuffMgr.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerJobModel.h"
#include "game/workers/command/WorkerJobCommandMgr.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "protocol/messages/city.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptGame::Worker {
namespace {

using City::CityEntityMgr;
using City::LCityWorker;

// The pointer is borrowed from the worker's property wrapper, so use it at once and do not store
// it. It is null when there is no wrapper.
const cspb::CityWorkerProp* PropOf(const LCityWorker& worker)
{
    return worker.WorkerPropWrap ? worker.WorkerPropWrap->CityWorkerProp.Get() : nullptr;
}

// Missing properties or health info give 0, which the sickness checks read as healthy.
int32_t RecoverPeriodOf(const LCityWorker& worker)
{
    const cspb::CityWorkerProp* prop = PropOf(worker);
    return prop && prop->healthInfo ? prop->healthInfo->recoverPeriod : 0;
}

// A worker without a property wrapper counts as not free, so it is not offered for a job.
bool IsFreeWorker(const LCityWorker& worker)
{
    return worker.WorkerPropWrap && worker.WorkerPropWrap->IsFree;
}

// Keeps the order of the input, on which the stable sort by occupation relies for ties. Entries
// must not be null.
std::vector<int64_t> IdsOf(const std::vector<Ptr<LCityWorker>>& workers)
{
    std::vector<int64_t> ids;
    ids.reserve(workers.size());
    for (const Ptr<LCityWorker>& worker : workers) {
        ids.push_back(worker->ID());
    }
    return ids;
}

} // namespace

// Applies no client-unit filter of its own, unlike the lists, so do not take a hit here as proof
// that the worker is listed.
Ptr<LCityWorker> WorkerMgr::GetWorkerEntity(int64_t id) const
{
    return CityEntityMgr::I().OneLCityEntity<LCityWorker>(id);
}

// Null has two causes: no such worker, or a worker without this model. The caller gets a plain
// pointer and no share in its ownership.
WorkerActionModel* WorkerMgr::GetWorkerActionModel(int64_t id) const
{
    const Ptr<LCityWorker> worker = GetWorkerEntity(id);
    return worker ? worker->WorkerActionModel.Get() : nullptr;
}

WorkerJobModel* WorkerMgr::GetWorkerJobModel(int64_t workerId) const
{
    const Ptr<LCityWorker> worker = GetWorkerEntity(workerId);
    return worker ? worker->WorkerJobModel.Get() : nullptr;
}

int32_t WorkerMgr::GetWorkerCfgId(int64_t workerId) const
{
    const Ptr<LCityWorker> worker = GetWorkerEntity(workerId);
    return worker ? worker->CfgID() : 0;
}

// Searches the listed workers one by one. If several share the config id, the first in listing
// order wins.
int64_t WorkerMgr::GetWorkerIdByCfgId(int32_t workerCfgId) const
{
    for (const Ptr<LCityWorker>& worker : GetAllWorker()) {
        if (worker->CfgID() == workerCfgId) {
            return worker->ID();
        }
    }
    return 0;
}

std::vector<Ptr<LCityWorker>> WorkerMgr::GetAllWorker() const
{
    return CityEntityMgr::I().AllLCityWorker([](const LCityWorker& worker) { return !worker.IsClientUnit(); });
}

std::vector<int64_t> WorkerMgr::GetAllWorkerId() const
{
    return IdsOf(GetAllWorker());
}

int32_t WorkerMgr::GetAllWorkerNum() const
{
    return static_cast<int32_t>(GetAllWorker().size());
}

// Counts free and assigned workers alike; IsShutDown is the test that also looks at the
// assignment.
int32_t WorkerMgr::GetSickWorkerNum() const
{
    const std::vector<Ptr<LCityWorker>> all = GetAllWorker();
    return static_cast<int32_t>(
        std::ranges::count_if(all, [](const Ptr<LCityWorker>& worker) { return RecoverPeriodOf(*worker) > 0; }));
}

// The sign of the capacity buff is dropped, so -10 and 10 both mean ten places. With 12 workers
// and a capacity of 10 the result is 2; with a capacity of 15 it is -3, so callers that want a
// head count must handle negatives.
int32_t WorkerMgr::GetHomelessWorkerNum() const
{
    const BuffValue capacity = BuffMgr::I().GetBuffValue(XCfg::BuffProperty::I().ResidentialCapacityAdd());
    return GetAllWorkerNum() - static_cast<int32_t>(std::llabs(capacity.Abs));
}

int32_t WorkerMgr::GetFreeWorkerCount() const
{
    return static_cast<int32_t>(GetAllFreeWorker().size());
}

// Builds the whole list of free workers to answer, so keep the result instead of asking again
// inside a loop.
bool WorkerMgr::HasFreeWorker() const
{
    return GetFreeWorkerCount() > 0;
}

// Repeats the client-unit test of GetAllWorker to filter in one pass. The two tests must stay
// alike, or the free workers would no longer be a subset of all workers.
std::vector<Ptr<LCityWorker>> WorkerMgr::GetAllFreeWorker() const
{
    return CityEntityMgr::I().AllLCityWorker(
        [](const LCityWorker& worker) { return !worker.IsClientUnit() && IsFreeWorker(worker); });
}

std::vector<int64_t> WorkerMgr::GetAllFreeWorkerId() const
{
    return IdsOf(GetAllFreeWorker());
}

std::vector<int64_t> WorkerMgr::GetAllFreeWorkerIdOrderByOccupation(int32_t occupation) const
{
    std::vector<int64_t> ids = GetAllFreeWorkerId();
    SortWorkerIdsByMatchOccupation(occupation, ids);
    return ids;
}

std::vector<int64_t> WorkerMgr::GetAllFreeWorkerIdOrderByMatchedBuildType(int32_t buildTypeId) const
{
    return GetAllFreeWorkerIdOrderByOccupation(BuildMgrExtend::I().GetBuildMatchedOccupation(buildTypeId));
}

// Resolves the building to its type, the type to its matched occupation, and then sorts the free
// workers for that occupation.
std::vector<int64_t> WorkerMgr::GetAllFreeWorkerIdOrderByMatchedBuildId(int64_t buildId) const
{
    return GetAllFreeWorkerIdOrderByMatchedBuildType(BuildMgrExtend::I().GetBuildTypeId(buildId));
}

// Each worker gets one number, lowest first, in three bands that must not overlap. If Legendary()
// were 5, a matching worker of quality 5 would rank 0 and one of quality 3 would rank 2; an
// unemployed worker ranks 1000, and another trade at quality 3 ranks 2003. The bands hold as long
// as quality stays far below 1000.
void WorkerMgr::SortWorkerIdsByMatchOccupation(int32_t occupation, std::vector<int64_t>& workerIds) const
{
    constexpr int32_t kUnemployedRank = 1000;
    constexpr int32_t kOtherRank = 2000;
    const int32_t legendary = XCfg::CommonQuality::I().Legendary();
    const int32_t unemployed = XCfg::WokrerOccupation::I().Unemployed();
    std::vector<std::pair<int32_t, int64_t>> ranked;
    ranked.reserve(workerIds.size());
    for (const int64_t id : workerIds) {
        const int32_t own = GetWorkerOccupation(id);
        const int32_t quality = GetWorkerQuality(id);
        // The match is tested before unemployment, so when the wanted occupation is the unemployed
        // one, those workers are ordered by quality and the 1000 band stays empty. A worker
        // without a row reads as unemployed with quality 0.
        const int32_t rank = own == occupation   ? legendary - quality
                             : own == unemployed ? kUnemployedRank
                                                 : quality + kOtherRank;
        ranked.emplace_back(rank, id);
    }
    // Only the rank is compared. Comparing whole pairs would order ties by id and lose the order
    // in which the ids came in.
    std::ranges::stable_sort(ranked, {}, &std::pair<int32_t, int64_t>::first);
    // Writes back over the input, which fits because exactly one pair was made for each id.
    std::ranges::transform(ranked, workerIds.begin(), &std::pair<int32_t, int64_t>::second);
}

// Workers whose config row is missing gather under key 0, the fallback of GetWorkerQuality.
OrderedMap<int32_t, std::vector<int64_t>> WorkerMgr::GetWorkerIdListGroupByQuality() const
{
    OrderedMap<int32_t, std::vector<int64_t>> groups;
    for (const Ptr<LCityWorker>& worker : GetAllWorker()) {
        groups[GetWorkerQuality(worker->ID())].push_back(worker->ID());
    }
    return groups;
}

// The id is reset first, so a failed search leaves 0 and not the caller's old value.
bool WorkerMgr::FindOneFreeWorker(int64_t& id) const
{
    id = 0;
    std::vector<Ptr<LCityWorker>> workers = GetAllWorker();
    // The tutorial's own two workers stay free for it as long as it runs.
    if (Guide::GuideModel::I().HasForceGuide()) {
        // Moves the tutorial's workers behind the others without dropping them: one of them is
        // still returned when nobody else is free. The stable form keeps the listing order within
        // both groups.
        std::ranges::stable_partition(workers,
                                      [this](const Ptr<LCityWorker>& worker) { return !IsFteWorker(worker->ID()); });
    }
    for (const Ptr<LCityWorker>& worker : workers) {
        if (IsFreeWorker(*worker)) {
            id = worker->ID();
            break;
        }
    }
    return id != 0;
}

// Each state argument is read only by the filter type of the same name; the others ignore it. The
// single id is reset on entry, so it is 0 for every list filter and also when the named worker is
// absent.
std::vector<int64_t> WorkerMgr::WorkerFilter(WorkerFilterType filterType, int64_t& singleWorkerId,
                                             WorkerJobState jobState, WorkerEnvState envState,
                                             WorkerActionState actionState, WorkerLifeState lifeState) const
{
    singleWorkerId = 0;
    std::vector<int64_t> ids;
    // Runs the given test over the listed workers and appends the ids that pass. The tests below
    // check the model pointer first, so a worker without that model is left out.
    const auto keep = [&](const auto& test) {
        for (const Ptr<LCityWorker>& worker : GetAllWorker()) {
            if (test(*worker)) {
                ids.push_back(worker->ID());
            }
        }
    };
    switch (filterType) {
    case WorkerFilterType::AllWorkers:
        return GetAllWorkerId();
    case WorkerFilterType::Wendy:
        singleWorkerId = GetWorkerIdByCfgId(XCfg::FteWorkerType::Wendy);
        return {};
    case WorkerFilterType::Hans:
        singleWorkerId = GetWorkerIdByCfgId(XCfg::FteWorkerType::Hans);
        return {};
    case WorkerFilterType::WorkerEnvState:
        // Environment and life states are tested as flags, so a worker may hold others besides.
        // Action and job states are compared for equality, so leaving those at their default
        // selects the workers whose state is None.
        keep([envState](const LCityWorker& worker) {
            return worker.WorkerActionModel && HasFlags(worker.WorkerActionModel->EnvState(), envState);
        });
        break;
    case WorkerFilterType::WorkerLifeState:
        keep([lifeState](const LCityWorker& worker) {
            return worker.WorkerActionModel && HasFlags(worker.WorkerActionModel->LifeState(), lifeState);
        });
        break;
    case WorkerFilterType::WorkerActionState:
        keep([actionState](const LCityWorker& worker) {
            return worker.WorkerActionModel && worker.WorkerActionModel->ActionState() == actionState;
        });
        break;
    case WorkerFilterType::WorkerJobState:
        keep([jobState](const LCityWorker& worker) {
            return worker.WorkerJobModel && worker.WorkerJobModel->JobState() == jobState;
        });
        break;
    }
    return ids;
}

bool WorkerMgr::IsFree(int64_t workerId) const
{
    const Ptr<LCityWorker> worker = GetWorkerEntity(workerId);
    return worker && IsFreeWorker(*worker);
}

int32_t WorkerMgr::GetRecoverPeriod(int64_t workerId) const
{
    const Ptr<LCityWorker> worker = GetWorkerEntity(workerId);
    return worker ? RecoverPeriodOf(*worker) : 0;
}

bool WorkerMgr::IsSick(int64_t workerId) const
{
    return GetRecoverPeriod(workerId) > 0;
}

// Being sick is not enough: a sick worker that is free is not shut down. An unknown id gives
// false, because its recover period is 0.
bool WorkerMgr::IsShutDown(int64_t workerId) const
{
    return GetRecoverPeriod(workerId) >= 1 && !IsFree(workerId);
}

bool WorkerMgr::IsFteWorker(int64_t id) const
{
    const int32_t cfgId = GetWorkerCfgId(id);
    return cfgId == XCfg::FteWorkerType::Wendy || cfgId == XCfg::FteWorkerType::Hans;
}

// Returns a key to be translated, not text to show. It is empty when the worker, its properties or
// the name row is missing.
std::string WorkerMgr::GetWorkerName(int64_t workerId) const
{
    const Ptr<LCityWorker> worker = GetWorkerEntity(workerId);
    const cspb::CityWorkerProp* prop = worker ? PropOf(*worker) : nullptr;
    if (prop == nullptr) {
        return {};
    }
    const Ptr<XCfg::WorkerName> name = ConfigUtil::GetWorkerNameRow(prop->nameCfgID);
    return name ? name->Lc_name.Id : std::string();
}

Ptr<engine::Sprite> WorkerMgr::GetWorkerHeadIcon(int64_t workerId) const
{
    const Ptr<LCityWorker> worker = GetWorkerEntity(workerId);
    const cspb::CityWorkerProp* prop = worker ? PropOf(*worker) : nullptr;
    // A missing worker falls back to picture id 0 and goes through the same table check, so it
    // normally ends in the logged error as well.
    const int32_t imageCfgId = prop ? prop->imageCfgID : 0;
    XCfg::WorkerImage::Container& images = XCfg::WorkerImage::I();
    if (!images.Contains(imageCfgId)) {
        D::Error("Worker img cfg Id: {0} not exist.Please check.", imageCfgId);
        return nullptr;
    }
    const std::string path = QEL::ToDisplayKeyAssetPath(images.Get(imageCfgId)->HeadDisplaykey);
    // An empty asset path gives null without a log entry, unlike the missing row above.
    return path.empty() ? nullptr : QEL::ResourceMgr::LoadResource<engine::Sprite>(path);
}

// The fallback is the unemployed occupation and not 0, so a worker without a row lands in the
// middle band of the occupation sort.
int32_t WorkerMgr::GetWorkerOccupation(int64_t workerId) const
{
    const Ptr<XCfg::Worker> row = Cfg::RowOrNone<XCfg::Worker>(GetWorkerCfgId(workerId));
    return row ? row->Occupation : XCfg::WokrerOccupation::I().Unemployed();
}

int32_t WorkerMgr::GetWorkerQuality(int64_t workerId) const
{
    const Ptr<XCfg::Worker> row = Cfg::RowOrNone<XCfg::Worker>(GetWorkerCfgId(workerId));
    return row ? row->Quality : 0;
}

// Only the buff's first property is read. The row's value type decides whether the percentage or
// the absolute amount comes back, so the caller must know the type to interpret the number.
float WorkerMgr::GetWorkerBuffValue(int32_t buffId, int64_t workerId) const
{
    const Ptr<XCfg::Buff> row = BuffMgr::I().BuffCfg(buffId);
    if (!row || row->Properties.empty()) {
        return 0;
    }
    const BuffValue value = BuffMgr::I().GetWorkerBuffValue(row->Properties.front(), workerId);
    return row->ValueType == XCfg::BuffValueType::I().Pct() ? value.Pct : static_cast<float>(value.Abs);
}

std::string WorkerMgr::GetWorkerBuffFormatValue(int32_t buffId, int64_t workerId) const
{
    const Ptr<XCfg::Buff> row = BuffMgr::I().BuffCfg(buffId);
    if (!row || row->Properties.empty()) {
        return {};
    }
    return BuffUtils::GetWorkerBuffFormatValue(buffId, row->Properties.front(), workerId);
}

// Both outputs are cleared before the row is looked up, so an early return leaves no old values.
// The slots follow the row's order: a first buff worth 0 does not move the second one forward.
void WorkerMgr::GetWorkerBuffValues(int64_t workerId, float& first, float& second) const
{
    first = 0;
    second = 0;
    const Ptr<XCfg::Worker> row = Cfg::RowOrNone<XCfg::Worker>(GetWorkerCfgId(workerId));
    if (!row) {
        return;
    }
    if (!row->Buffs.empty()) {
        first = GetWorkerBuffValue(row->Buffs[0].Id, workerId);
    }
    if (row->Buffs.size() > 1) {
        second = GetWorkerBuffValue(row->Buffs[1].Id, workerId);
    }
}

void WorkerMgr::GetWorkerBuffFormatValues(int64_t workerId, std::string& first, std::string& second) const
{
    first.clear();
    second.clear();
    const Ptr<XCfg::Worker> row = Cfg::RowOrNone<XCfg::Worker>(GetWorkerCfgId(workerId));
    if (!row) {
        return;
    }
    if (!row->Buffs.empty()) {
        first = GetWorkerBuffFormatValue(row->Buffs[0].Id, workerId);
    }
    if (row->Buffs.size() > 1) {
        second = GetWorkerBuffFormatValue(row->Buffs[1].Id, workerId);
    }
}

// The list is not cleared, which lets the overload below collect several workers into it. With 4
// and 7 in the list, a worker with buffs 7 and 9 adds only 9.
void WorkerMgr::GetWorkerBuffIdList(int64_t workerId, std::vector<int32_t>& buffIdList) const
{
    const Ptr<XCfg::Worker> row = Cfg::RowOrNone<XCfg::Worker>(GetWorkerCfgId(workerId));
    if (!row) {
        return;
    }
    for (const XCfg::BuffArgs& buff : row->Buffs) {
        if (std::ranges::find(buffIdList, buff.Id) == buffIdList.end()) {
            buffIdList.push_back(buff.Id);
        }
    }
}

void WorkerMgr::GetWorkerBuffIdList(const std::vector<int64_t>& workerIds, std::vector<int32_t>& buffIdList) const
{
    for (const int64_t id : workerIds) {
        GetWorkerBuffIdList(id, buffIdList);
    }
}

// Listening is closed before the running command is cancelled, so the cancel happens on a worker
// that already takes no new commands. The job is freed last, and skipped when the worker has no
// job model.
void WorkerMgr::TakeOverWorker(int64_t id) const
{
    City::CityWorkerModel::I().CloseWorkerListenCmd(id);
    WorkerJobCommandMgr::I().CommandCancel(id);
    if (WorkerJobModel* job = GetWorkerJobModel(id)) {
        job->Free();
    }
}

// Only reopens listening. The command and job dropped by TakeOverWorker are not restored here.
void WorkerMgr::FreeWorker(int64_t id) const
{
    City::CityWorkerModel::I().OpenWorkerListenCmd(id);
}

void WorkerMgr::TheTimelineTakeOverWorker(int32_t workerCfgId) const
{
    const int64_t id = GetWorkerIdByCfgId(workerCfgId);
    // A worker that has stopped listening counts as taken over already, so a repeated call changes
    // nothing.
    if (id == 0 || !City::CityWorkerModel::I().GetWorkerIsListenCmd(id)) {
        return;
    }
    TakeOverWorker(id);
    if (const Ptr<City::RCityWorker> figure = CityEntityMgr::I().OneRCityEntity<City::RCityWorker>(id)) {
        figure->SetActive(false);
    }
}

// Acts only on a worker that is not listening, the reverse of the check in
// TheTimelineTakeOverWorker, so a release without a take-over does not move the worker.
void WorkerMgr::TheTimeLineFreeWorker(int32_t workerCfgId, base::Vector3 position, base::Quaternion rotation) const
{
    const int64_t id = GetWorkerIdByCfgId(workerCfgId);
    if (id == 0 || City::CityWorkerModel::I().GetWorkerIsListenCmd(id)) {
        return;
    }
    if (WorkerActionModel* body = GetWorkerActionModel(id)) {
        // The height is dropped to put the worker on the ground: (3, 2, 5) becomes (3, 0, 5). The
        // second point lies ahead of it in the direction of the rotation and gives the facing.
        const base::Vector3 ground(position.x, 0, position.z);
        body->FlashTo(ground, ground + rotation * base::Vector3::Forward, true);
    }
    // The worker is placed before it is released and shown, so it neither takes commands at its
    // old place nor appears there first.
    FreeWorker(id);
    if (const Ptr<City::RCityWorker> figure = CityEntityMgr::I().OneRCityEntity<City::RCityWorker>(id)) {
        figure->SetActive(true);
    }
}

} // namespace Q7::ScriptGame::Worker
