#pragma once

#include "game/city/building/LBuilding.h"

#include <vector>

namespace Q7::ScriptGame::City {

/// A house: a building with two beds, which sleeping workers take and give back. Main thread only.
class LHouse : public LBuilding
{
public:
    static constexpr int BedMax = 2;

    /// Empty beds, then the building's own start.
    void OnCreate(Ptr<cspb::CityUnitInfo> unitInfo) override;
    /// False when both beds are taken; the same worker may take both.
    bool RequestBed(int64_t workerId);
    /// Frees the first bed of that worker; nothing when it has none.
    void RemoveBed(int64_t workerId);

    int LeftBed() const { return m_LeftBed; }
    void SetLeftBed(int leftBed) { m_LeftBed = leftBed; }
    const std::vector<int64_t>& BedWorkerIds() const { return m_BedWorkerIds; }

protected:
    void OnDestroy() override;

private:
    void CountBeds() { m_LeftBed = BedMax - static_cast<int>(m_BedWorkerIds.size()); }

    std::vector<int64_t> m_BedWorkerIds;
    int m_LeftBed = BedMax;
};

} // namespace Q7::ScriptGame::City
