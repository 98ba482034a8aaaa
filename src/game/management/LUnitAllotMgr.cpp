/*
 * Keeps two maps from unit to worker lists: the allotment in force and the last one-key proposal.
 * Each info from the server first goes through ResolveData, which decides the unit and index it is
 * stored under, and then replaces one list of that unit's AllotData. The queries only read these
 * maps, and an unknown unit reads as idle and without workers. The requests leave the maps alone
 * and reuse message objects that exist from Init until DeInit.
 */
#include "game/management/LUnitAllotMgr.h"

#include "config/tables/buildings.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "game/management/BuildingUtils.h"
#include "game/management/CityQuery.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/city.h"

#include <algorithm>

namespace Q7::ScriptGame {

const std::vector<std::int64_t>* AllotData::GetAllotListByPara(std::int32_t workerType, std::int32_t index) const
{
    // The key packs both numbers, so work type 3 with index 2 is 302. An index has to stay within
    // 0 to 99, or it would run into the keys of another work type. The result points into the map,
    // so do not keep it across a change of the lists.
    return m_AllotListGroup.Find(WorkTypeIndexToId(workerType, index));
}

void AllotData::GetAllAllotList(std::vector<std::int64_t>& workerIds) const
{
    workerIds.clear();
    for (const auto& [key, list] : m_AllotListGroup) {
        // The lists are joined as they are: a worker who stands in two of them appears twice, and
        // GetAllotCount counts him twice as well.
        workerIds.insert(workerIds.end(), list.begin(), list.end());
    }
}

bool AllotData::AllAllotListContains(std::int64_t workerId) const
{
    return std::ranges::any_of(m_AllotListGroup, [&](const auto& entry) {
        return std::ranges::find(entry.second, workerId) != entry.second.end();
    });
}

std::size_t AllotData::GetAllotCount() const
{
    std::size_t count = 0;
    for (const auto& [key, list] : m_AllotListGroup) {
        count += list.size();
    }
    return count;
}

void AllotData::AddAllotList(std::int32_t workerType, std::int32_t index, std::vector<std::int64_t> workerList)
{
    // Replaces the list as a whole; workers of the old one are not merged in.
    m_AllotListGroup.insert_or_assign(WorkTypeIndexToId(workerType, index), std::move(workerList));
}

void AllotData::RemoveAllotList(std::int32_t workerType, std::int32_t index)
{
    m_AllotListGroup.erase(WorkTypeIndexToId(workerType, index));
}

void LUnitAllotMgr::Init(const Ptr<cspb::WorkerAssignedNtf>& ntf)
{
    MessageMgr::UnregisterMsg(this);
    // Both maps start empty, so units of an earlier session do not survive a second Init.
    m_AllotData.clear();
    m_AllotPreviewData.clear();
    m_AllotReq = New<cspb::WorkerAssignToBuildingReq>();
    m_OneKeyAllotGlobalPreviewReq = New<cspb::GetAllOneClickAssignedWorkersReq>();
    m_OneKeyAllotGlobalReq = New<cspb::DoAllWorkersOneClickAssignedReq>();
    // Without a notice the mirror simply starts empty. The first state is stored without raising
    // TEventOnAllotDataChange.
    if (ntf) {
        for (const Ptr<cspb::WorkerAssignedInfo>& info : ntf->info) {
            if (const auto resolved = ResolveData(*info)) {
                AddData(resolved->first, resolved->second, *info);
            }
        }
    }
    // The handlers come last, so that changes are applied on top of the state stored above.
    MessageMgr::RegisterMsg(this, &LUnitAllotMgr::OnOneKeyAllotGlobalPreviewData);
    MessageMgr::RegisterMsg(this, &LUnitAllotMgr::OnAllotDataChange);
}

void LUnitAllotMgr::DeInit()
{
    MessageMgr::UnregisterMsg(this);
    m_AllotReq = nullptr;
    m_OneKeyAllotGlobalPreviewReq = nullptr;
    m_OneKeyAllotGlobalReq = nullptr;
    m_AllotData.clear();
    m_AllotPreviewData.clear();
}

std::optional<std::pair<std::int64_t, std::int32_t>> LUnitAllotMgr::ResolveData(const cspb::WorkerAssignedInfo& info)
{
    // For other work the unit id is the key and the only index is 0. For exploration the same
    // field carries the team's number, so team 2 becomes the hut's id with index 2.
    if (info.workType != XCfg::WorkerWorkType::I().Explore()) {
        return std::pair{info.unitID, 0};
    }
    // Every exploration team's list lies under the explore hut, by the team's number.
    const std::optional<CityBuildingInfo> hut = CityQuery::FirstOfType(XCfg::BuildingIDType::ExploreHut);
    // Only this info is dropped; the callers go on with the rest of the notice.
    if (!hut) {
        D::I().Warning("An exploration allotment for team {0} came without an explore hut; it is skipped", info.unitID);
        return std::nullopt;
    }
    return std::pair{hut->Id, static_cast<std::int32_t>(info.unitID)};
}

void LUnitAllotMgr::AddData(std::int64_t unit, std::int32_t index, const cspb::WorkerAssignedInfo& info)
{
    // A reference into the map, so the object created below is stored for a unit seen for the
    // first time.
    Ptr<AllotData>& data = m_AllotData[unit];
    if (!data) {
        data = New<AllotData>();
    }
    data->AddAllotList(info.workType, index, info.workerIDs);
    // The flag belongs to the unit, not to the list, so the info stored last decides it.
    data->IsWorking = info.isDoing;
}

void LUnitAllotMgr::OnAllotDataChange(const cspb::WorkerAssignedNtf& ntf)
{
    TEventOnAllotDataChange event;
    for (const Ptr<cspb::WorkerAssignedInfo>& info : ntf.info) {
        const auto resolved = ResolveData(*info);
        if (!resolved) {
            continue;
        }
        const auto [unit, index] = *resolved;
        // Recorded before the lists are touched, so the unit is reported even when there was no
        // list to remove.
        event.UnitIds.insert(unit);
        if (!info->workerIDs.empty()) {
            // An empty worker list means that the list is taken off. Find is used here so that an
            // unknown unit does not gain an entry.
            AddData(unit, index, *info);
        } else if (const Ptr<AllotData>* data = m_AllotData.Find(unit)) {
            (*data)->RemoveAllotList(info->workType, index);
        }
    }
    // Raised once, after the whole notice is applied, so listeners never see half of it.
    EventMgr::I().FireEvent({}, event);
}

void LUnitAllotMgr::OnOneKeyAllotGlobalPreviewData(const cspb::AllWorkersOneClickAssignedNtf& ntf)
{
    // The confirming request carries the proposal as the server sent it, including exploration
    // infos that the loop below skips for want of a hut.
    m_OneKeyAllotGlobalReq->info = ntf.info;
    for (const auto& [unit, data] : m_AllotPreviewData) {
        // The objects stay and only their lists go, so a unit missing from the new proposal reads
        // as empty instead of showing the old one.
        data->Clear();
    }
    for (const Ptr<cspb::WorkerAssignedInfo>& info : ntf.info) {
        const auto resolved = ResolveData(*info);
        if (!resolved) {
            continue;
        }
        Ptr<AllotData>& data = m_AllotPreviewData[resolved->first];
        if (!data) {
            data = New<AllotData>();
        }
        data->AddAllotList(info->workType, resolved->second, info->workerIDs);
    }
    EventMgr::I().FireEvent({}, TEventOnAllotGlobalPreviewChange{});
}

void LUnitAllotMgr::RequestAllotByBuild(std::int64_t buildId, std::span<const std::int64_t> workerIds)
{
    m_AllotReq->buildingID = buildId;
    // Overwrites the ids left in the reused message by the previous request.
    m_AllotReq->workerIDs.assign(workerIds.begin(), workerIds.end());
    MessageMgr::Send(*m_AllotReq);
}

void LUnitAllotMgr::RequestGlobalOneKeyAllotPreview()
{
    MessageMgr::Send(*m_OneKeyAllotGlobalPreviewReq);
}

void LUnitAllotMgr::RequestGlobalOneKeyAllot()
{
    MessageMgr::Send(*m_OneKeyAllotGlobalReq);
}

const AllotData* LUnitAllotMgr::Find(std::int64_t unitId) const
{
    const Ptr<AllotData>* data = m_AllotData.Find(unitId);
    return data ? data->Get() : nullptr;
}

bool LUnitAllotMgr::GetUnitIsWorking(std::int64_t unitId) const
{
    const AllotData* data = Find(unitId);
    return data && data->IsWorking;
}

void LUnitAllotMgr::GetAllotListByDeltaPara(std::int64_t unitId, std::int32_t workType, std::int32_t index,
                                            std::vector<std::int64_t>& workerIds) const
{
    // Cleared before the lookup, so a reused vector does not keep old ids when the unit or the
    // list is unknown.
    workerIds.clear();
    if (const AllotData* data = Find(unitId)) {
        if (const std::vector<std::int64_t>* list = data->GetAllotListByPara(workType, index)) {
            workerIds = *list;
        }
    }
}

void LUnitAllotMgr::GetAllotListByUnitId(std::int64_t unitId, std::vector<std::int64_t>& workerIds) const
{
    workerIds.clear();
    if (const AllotData* data = Find(unitId)) {
        data->GetAllAllotList(workerIds);
    }
}

bool LUnitAllotMgr::AllotListContainsWorkerId(std::int64_t unitId, std::int64_t workerId) const
{
    const AllotData* data = Find(unitId);
    return data && data->AllAllotListContains(workerId);
}

std::size_t LUnitAllotMgr::GetAllotNum(std::int64_t unitId) const
{
    const AllotData* data = Find(unitId);
    return data ? data->GetAllotCount() : 0;
}

void LUnitAllotMgr::GetAllAllotUnitIdList(std::vector<std::int64_t>& list) const
{
    list.clear();
    for (const auto& [unit, data] : m_AllotData) {
        list.push_back(unit);
    }
}

void LUnitAllotMgr::GetAllotListPreviewByUnitId(std::int64_t unitId, std::vector<std::int64_t>& workerIds) const
{
    workerIds.clear();
    if (const Ptr<AllotData>* data = m_AllotPreviewData.Find(unitId)) {
        (*data)->GetAllAllotList(workerIds);
    }
}

std::int64_t LUnitAllotMgr::GetBuildIdByAllotLessBuildType(std::int32_t buildTypeId) const
{
    std::int64_t best = 0;
    // Below any real count, so that a building with no workers yet can still be chosen.
    std::int64_t bestCount = -1;
    for (const CityBuildingInfo& building : CityQuery::Get().BuildingsOfType(buildTypeId)) {
        const auto count = static_cast<std::int64_t>(GetAllotNum(building.Id));
        const Ptr<XCfg::BuildingLevel> level = BuildingUtils::GetCurrentLevelCfg(building);
        // A building without a level row has a capacity of 0 and is therefore passed over as full.
        const std::int64_t cap = level ? level->WorkerNum : 0;
        if (count >= cap) {
            continue;
        }
        // With room for 5 in each and 2, 4 and 5 workers, the third is full and the second wins
        // with 4. On a tie the earlier building stays, as the comparison is strict.
        if (count > bestCount) {
            best = building.Id;
            bestCount = count;
        }
    }
    return best;
}

} // namespace Q7::ScriptGame
