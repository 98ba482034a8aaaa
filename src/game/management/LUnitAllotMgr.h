#pragma once

#include "base/containers/OrderedMap.h"
#include "base/containers/OrderedSet.h"
#include "core/singleton/Singleton.h"
#include "game/Fwd.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace cspb {
class AllWorkersOneClickAssignedNtf;
class DoAllWorkersOneClickAssignedReq;
class GetAllOneClickAssignedWorkersReq;
class WorkerAssignToBuildingReq;
class WorkerAssignedInfo;
class WorkerAssignedNtf;
} // namespace cspb

namespace Q7::ScriptGame {

/// Raised with the units that one allotment notice touched.
struct TEventOnAllotDataChange
{
    OrderedSet<std::int64_t> UnitIds;
};

/// Raised when a new one-key proposal has been stored.
struct TEventOnAllotGlobalPreviewChange
{};

/// The workers allotted to one unit: one list per work type and index.
class AllotData final : public Object
{
public:
    static constexpr std::int32_t WorkTypeIndexToId(std::int32_t workType, std::int32_t index)
    {
        return index + (workType * 100);
    }
    static constexpr std::pair<std::int32_t, std::int32_t> IdToWorkTypeIndex(std::int32_t id)
    {
        return {id / 100, id % 100};
    }

    /// None when there is no such list.
    const std::vector<std::int64_t>* GetAllotListByPara(std::int32_t workerType, std::int32_t index) const;
    /// Clears `workerIds`, then adds every list.
    void GetAllAllotList(std::vector<std::int64_t>& workerIds) const;
    bool AllAllotListContains(std::int64_t workerId) const;
    std::size_t GetAllotCount() const;
    void AddAllotList(std::int32_t workerType, std::int32_t index, std::vector<std::int64_t> workerList);
    void RemoveAllotList(std::int32_t workerType, std::int32_t index);
    void Clear() { m_AllotListGroup.clear(); }

    bool IsWorking = false;

private:
    OrderedMap<std::int32_t, std::vector<std::int64_t>> m_AllotListGroup;
};

/// The server's allotment of workers to the city's units, mirrored, and the requests that change it. The client never
/// decides an allotment: it asks, and the answer arrives as a `WorkerAssignedNtf`. Main thread only.
///
///     LUnitAllotMgr::I().RequestAllotByBuild(hut->Id, workers);   // the hut's complete new list
///     const std::size_t builders = LUnitAllotMgr::I().GetAllotNum(hut->Id);
class LUnitAllotMgr final : public Singleton<LUnitAllotMgr>
{
public:
    /// Stores the online state, then follows the changes.
    void Init(const Ptr<cspb::WorkerAssignedNtf>& ntf);
    void DeInit();

    /// `workerIds` is the building's complete new list: a worker left out is taken off.
    void RequestAllotByBuild(std::int64_t buildId, std::span<const std::int64_t> workerIds);
    void RequestGlobalOneKeyAllotPreview();
    /// Carries out the last proposal; empty when none arrived since `Init`.
    void RequestGlobalOneKeyAllot();

    bool GetUnitIsWorking(std::int64_t unitId) const;
    void GetAllotListByDeltaPara(std::int64_t unitId, std::int32_t workType, std::int32_t index,
                                 std::vector<std::int64_t>& workerIds) const;
    void GetAllotListByUnitId(std::int64_t unitId, std::vector<std::int64_t>& workerIds) const;
    bool AllotListContainsWorkerId(std::int64_t unitId, std::int64_t workerId) const;
    std::size_t GetAllotNum(std::int64_t unitId) const;
    /// Units whose lists were all taken off stay listed.
    void GetAllAllotUnitIdList(std::vector<std::int64_t>& list) const;
    void GetAllotListPreviewByUnitId(std::int64_t unitId, std::vector<std::int64_t>& workerIds) const;
    /// The player's building of that type with room and the most workers; 0 when none has room.
    std::int64_t GetBuildIdByAllotLessBuildType(std::int32_t buildTypeId) const;

private:
    /// The unit and the index under which an info is kept; none for an exploration without an explore hut.
    static std::optional<std::pair<std::int64_t, std::int32_t>> ResolveData(const cspb::WorkerAssignedInfo& info);
    void AddData(std::int64_t unit, std::int32_t index, const cspb::WorkerAssignedInfo& info);
    void OnAllotDataChange(const cspb::WorkerAssignedNtf& ntf);
    void OnOneKeyAllotGlobalPreviewData(const cspb::AllWorkersOneClickAssignedNtf& ntf);
    const AllotData* Find(std::int64_t unitId) const;

    OrderedMap<std::int64_t, Ptr<AllotData>> m_AllotData;
    OrderedMap<std::int64_t, Ptr<AllotData>> m_AllotPreviewData;
    Ptr<cspb::WorkerAssignToBuildingReq> m_AllotReq;
    Ptr<cspb::GetAllOneClickAssignedWorkersReq> m_OneKeyAllotGlobalPreviewReq;
    Ptr<cspb::DoAllWorkersOneClickAssignedReq> m_OneKeyAllotGlobalReq;
};

} // namespace Q7::ScriptGame
