/*
 * Keeps one list entry per taken bed and recounts the free beds from it after each request or
 * release.
 */
#include "game/city/building/LHouse.h"

#include <algorithm>

namespace Q7::ScriptGame::City {

void LHouse::OnCreate(Ptr<cspb::CityUnitInfo> unitInfo)
{
    m_BedWorkerIds.clear();
    m_LeftBed = BedMax;
    LBuilding::OnCreate(std::move(unitInfo));
}

bool LHouse::RequestBed(int64_t workerId)
{
    if (std::cmp_greater_equal(m_BedWorkerIds.size(), BedMax)) {
        return false;
    }
    m_BedWorkerIds.push_back(workerId);
    CountBeds();
    return true;
}

void LHouse::RemoveBed(int64_t workerId)
{
    // Erases one entry: if worker 7 holds both beds, {7, 7} becomes {7} and one bed is free.
    const auto found = std::ranges::find(m_BedWorkerIds, workerId);
    if (found != m_BedWorkerIds.end()) {
        m_BedWorkerIds.erase(found);
    }
    CountBeds();
}

void LHouse::OnDestroy()
{
    m_BedWorkerIds.clear();
    LBuilding::OnDestroy();
}

} // namespace Q7::ScriptGame::City
